/*
 * Lays a repeating pattern of note values over a walk of pitches. The blob's values become lengths
 * first, then a loop steps through pattern and walk together, giving sounding values to notes and
 * putting rests between them.
 */
#include "generator/Rhythm.h"

#include <algorithm>
#include <stdexcept>

namespace orvanel {

Pattern PatternFromBlob(const std::vector<std::uint8_t>& blob) {
    Pattern pattern;
    for (std::uint8_t value : blob) {
        if (auto lengths = NoteTicks(value))
            pattern.push_back(*lengths);
    }
    return pattern;
}

bool HasSoundingValue(const Pattern& pattern) {
    return std::any_of(pattern.begin(), pattern.end(),
                       [](const NoteLengths& n) { return !n.IsRest; });
}

std::optional<NoteList> ApplyPatternWithin(const NoteList& walk, const Pattern& pattern,
                                           std::size_t maxElements) {
    // An empty pattern would divide by zero below, and one of rests alone would not move on in the
    // walk.
    if (!HasSoundingValue(pattern))
        throw std::invalid_argument("the pattern has no sounding note value");
    NoteList timed;
    timed.reserve(std::min(walk.size(), maxElements));
    std::size_t j = 0;
    // The pattern index moves on with every element, the walk index only after a sounding one.
    // Note, rest, note over A B C gives A, rest, B, C.
    for (std::size_t k = 0; k < walk.size(); j = (j + 1) % pattern.size()) {
        if (timed.size() == maxElements)
            return std::nullopt;
        const ScaleNote& q = walk[k];
        const NoteLengths& t = pattern[j];
        timed.push_back(ScaleNote{q.Pitch, q.Degree, t.Duration, t.Advance, t.IsRest});
        if (!t.IsRest)
            ++k;
    }
    return timed;
}

NoteList ApplyPattern(const NoteList& walk, const Pattern& pattern) {
    // No list can reach this limit, so the result holds a value and may be dereferenced.
    return *ApplyPatternWithin(walk, pattern, static_cast<std::size_t>(-1));
}

} // namespace orvanel
