/*
 * Looks up a chord type code in a fixed table of semitones above the root, symbol suffixes and
 * harmony kinds. The reference returned points into that table, so it stays valid for the whole
 * run.
 */
#include "music/ChordShapes.h"

#include <array>

namespace orvanel {

namespace {

// Every code the generator writes.
constexpr std::array<ChordShape, 16> kShapes = {{
    {1, 4, 7, 0, "", "major"},
    {3, 4, 6, 0, "(b5)", "major"},
    {4, 4, 8, 0, "+", "augmented"},
    {6, 4, 7, 11, "maj7", "major-seventh"},
    {13, 4, 8, 11, "maj7#5", "major-seventh"},
    {16, 3, 7, 0, "m", "minor"},
    {17, 3, 8, 0, "m#5", "minor"},
    {18, 3, 7, 11, "m(maj7)", "major-minor"},
    {19, 3, 7, 10, "m7", "minor-seventh"},
    {25, 3, 8, 10, "m7#5", "minor-seventh"},
    {29, 4, 6, 11, "maj7b5", "major-seventh"},
    {32, 3, 6, 10, "m7b5", "half-diminished"},
    {33, 3, 6, 0, "dim", "diminished"},
    {64, 4, 7, 10, "7", "dominant"},
    {88, 4, 6, 10, "7b5", "dominant"},
    {99, 4, 8, 10, "7#5", "augmented-seventh"},
}};

} // namespace

// The fallback is the first row, so the major triad must stay there when rows are added.
const ChordShape& ChordShapeOf(std::uint8_t code) {
    for (const ChordShape& s : kShapes)
        if (s.Code == code)
            return s;
    return kShapes[0];
}

} // namespace orvanel
