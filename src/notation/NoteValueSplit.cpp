/*
 * Breaks lengths in ticks into note values that can be written. TimeForBoundaries picks the tuplet
 * for a set of positions, and SplitLength then splits a length in that tuplet; SplitRest handles
 * plain rests, where the position in the bar matters as well as the length.
 */
#include "notation/NoteValueSplit.h"

#include <algorithm>

namespace orvanel {

namespace {

constexpr int kWholeTicks = 480;
constexpr int kShortestPlain = 15; // a thirty-second
// From plainest to finest, because TimeForBoundaries returns the first that fits.
constexpr Tuplet kTimes[] = {{1, 1}, {3, 2}, {6, 4}, {12, 8}};

} // namespace

int TupletUnit(const Tuplet& time) {
    // The tuplet's beat of 120 ticks holds Actual of its shortest notes: triplet eighths take
    // 40, sextuplet sixteenths 20, twelve-in-eight thirty-seconds 10.
    return time.Actual == 1 ? kShortestPlain : 120 / time.Actual;
}

std::optional<std::vector<WrittenValue>> SplitLength(int ticks, const Tuplet& time) {
    // Written length: the tuplet's notes look longer than they last.
    if (ticks <= 0 || (ticks * time.Actual) % time.Normal != 0)
        return std::nullopt;
    // A triplet eighth of 40 ticks is shown as 40 * 3 / 2 = 60, a plain eighth.
    int shown = ticks * time.Actual / time.Normal;
    if (shown % kShortestPlain != 0)
        return std::nullopt;
    std::vector<WrittenValue> values;
    // Takes the longest value that fits, dotted before plain, until nothing is left: 300 gives a
    // half of 240 and an eighth of 60.
    while (shown > 0) {
        WrittenValue best{NoteType::ThirtySecond, 0, kShortestPlain};
        for (int type = 0; type <= static_cast<int>(NoteType::ThirtySecond); ++type) {
            const int plain = kWholeTicks >> type;
            // A thirty-second gets no dot, since half of its 15 ticks is not a whole number.
            const int dotted = plain >= 2 * kShortestPlain ? plain * 3 / 2 : 0;
            if (dotted > 0 && dotted <= shown) {
                best = {static_cast<NoteType>(type), 1, dotted};
                break;
            }
            if (plain <= shown) {
                best = {static_cast<NoteType>(type), 0, plain};
                break;
            }
        }
        shown -= best.Ticks;
        // Back from the written length to the time really taken, so the 60 of a triplet eighth
        // becomes 40.
        best.Ticks = best.Ticks * time.Normal / time.Actual;
        values.push_back(best);
    }
    return values;
}

std::optional<std::vector<WrittenValue>> SplitRest(int start, int ticks) {
    if (ticks <= 0 || start % kShortestPlain != 0 || ticks % kShortestPlain != 0)
        return std::nullopt;
    std::vector<WrittenValue> values;
    for (int at = start, end = start + ticks; at < end;) {
        int type = 0;
        // From tick 60 for 180 ticks, a quarter fits but does not begin on a multiple of 120, so
        // an eighth comes first and then a quarter. Both ends being multiples of 15, the search
        // stops at the thirty-second at the latest.
        while ((kWholeTicks >> type) > end - at || at % (kWholeTicks >> type) != 0)
            ++type;
        values.push_back({static_cast<NoteType>(type), 0, kWholeTicks >> type});
        at += kWholeTicks >> type;
    }
    return values;
}

std::optional<Tuplet> TimeForBoundaries(const std::vector<int>& boundaries) {
    for (const Tuplet& t : kTimes) {
        const int unit = TupletUnit(t);
        // Starts at 0, 40 and 80 fail the plain unit of 15 and fit the triplet's 40. An empty list
        // counts as plain.
        if (std::all_of(boundaries.begin(), boundaries.end(), [&](int b) { return b % unit == 0; }))
            return t;
    }
    return std::nullopt;
}

} // namespace orvanel
