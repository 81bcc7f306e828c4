#include "notation/WrittenPart.h"

#include "generator/ScaleBuild.h"

namespace orvanel {

namespace {

// Centres (twice the mean of the range's ends, to stay in whole numbers) that divide the
// clefs: treble from G4 up, the treble octave clef from a quarter tone above G#3, bass below,
// and the bass octave clef under C3.
constexpr int kTrebleFrom = 124;
constexpr int kTreble8vbFrom = 113;
constexpr int kBassFrom = 96;
constexpr int kTransposedCentre = 132; // a transposing part is raised until centred here

// Letters spanned by an interval within the octave, as instruments name them (a B-flat
// instrument sounds a major second below: one letter).
constexpr int kIntervalLetters[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};

} // namespace

WrittenPart WrittenPartFor(int tone, int minRange, int maxRange) {
    WrittenPart part;
    const int centre = minRange + maxRange;
    const int interval = WrapPitchClass(-tone);
    if (interval == 0) {
        part.Clef = centre >= kTrebleFrom     ? ClefKind::Treble
                    : centre >= kTreble8vbFrom ? ClefKind::Treble8vb
                    : centre >= kBassFrom      ? ClefKind::Bass
                                               : ClefKind::Bass8vb;
        return part;
    }
    part.Offset = interval;
    part.Diatonic = kIntervalLetters[interval];
    while (centre + 2 * part.Offset < kTransposedCentre)
        part.Offset += 12;
    return part;
}

} // namespace orvanel
