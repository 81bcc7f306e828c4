#pragma once
// Lengths in song ticks written as note values: the values tied to make one length, plain or
// inside a tuplet.

#include "notation/Score.h"

#include <optional>
#include <vector>

namespace orvanel {

struct WrittenValue {
    NoteType Type = NoteType::Quarter;
    int Dots = 0;
    int Ticks = 0; // time taken, in song ticks
};

// Ticks of one tuplet unit: the shortest note of the tuplet's grid ({1, 1}: a plain
// thirty-second).
int TupletUnit(const Tuplet& time);

// The values, longest first, that tied together take `ticks` in the given time; nothing when
// the length is not a whole number of the time's units.
std::optional<std::vector<WrittenValue>> SplitLength(int ticks, const Tuplet& time = {});

// Plain rests from `start` (ticks from the bar's start) for `ticks`, each the longest value
// that begins on a multiple of its own length, so rests show where the beats fall; nothing
// when the ends are off the thirty-second grid.
std::optional<std::vector<WrittenValue>> SplitRest(int start, int ticks);

// The plainest time in which every boundary (ticks from a beat's start) falls on the grid:
// plain, triplets, sextuplets, twelve in the time of eight; nothing when none fits.
std::optional<Tuplet> TimeForBoundaries(const std::vector<int>& boundaries);

} // namespace orvanel
