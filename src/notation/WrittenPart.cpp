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

// The staff's lowest and highest lines as diatonic steps (octave * 7 + letter): E4 and F5 under
// the treble clef, G2 and A3 under the bass clef; the octave clefs read an octave lower (or
// higher).
struct StaffLines {
    int Bottom;
    int Top;
};
StaffLines LinesOf(ClefKind clef) {
    switch (clef) {
    case ClefKind::Treble8vb:
        return {23, 31};
    case ClefKind::Bass:
        return {18, 26};
    case ClefKind::Bass8vb:
        return {11, 19};
    case ClefKind::Treble8va:
        return {37, 45};
    case ClefKind::Treble:
        break;
    }
    return {30, 38};
}

} // namespace

int LedgerLines(ClefKind clef, int letter, int octave) {
    const StaffLines lines = LinesOf(clef);
    const int step = octave * 7 + letter;
    // Every second step past the staff is a line: the first ledger line is two steps out.
    if (step > lines.Top)
        return (step - lines.Top) / 2;
    if (step < lines.Bottom)
        return (lines.Bottom - step) / 2;
    return 0;
}

ClefKind ClefForNote(ClefKind partClef, ClefKind current, int letter, int octave) {
    for (ClefKind clef : {current, partClef})
        if (LedgerLines(clef, letter, octave) <= kMostLedgerLines)
            return clef;
    ClefKind best = partClef;
    for (ClefKind clef : {ClefKind::Treble, ClefKind::Bass, ClefKind::Bass8vb, ClefKind::Treble8va})
        if (LedgerLines(clef, letter, octave) < LedgerLines(best, letter, octave))
            best = clef;
    return best;
}

WrittenPart WrittenPartFor(int tone, int minRange, int maxRange) {
    WrittenPart part;
    const int centre = minRange + maxRange;
    const int interval = WrapPitchClass(-tone);
    if (interval == 0) {
        part.Clef = centre >= kTrebleFrom      ? ClefKind::Treble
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
