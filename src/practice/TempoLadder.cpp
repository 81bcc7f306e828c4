/*
 * Computes the tempo of any chorus directly from its number, so no state is carried from one
 * chorus to the next. The list of tempi and the check for a ladder that ends early both go through
 * that one calculation and cannot disagree with it.
 */
#include "practice/TempoLadder.h"

#include "practice/PracticeError.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orvanel {
namespace {

void CheckWithin(const char* what, int value, int low, int high) {
    if (value < low || value > high)
        throw PracticeError(std::string("The tempo ladder's ") + what + " must lie between " +
                            std::to_string(low) + " and " + std::to_string(high) + ", not " +
                            std::to_string(value));
}

} // namespace

void CheckTempoLadder(const TempoLadder& ladder) {
    CheckWithin("start tempo", ladder.Start, kSlowestTempo, kFastestTempo);
    CheckWithin("target tempo", ladder.Target, kSlowestTempo, kFastestTempo);
    CheckWithin("step", ladder.Step, 1, kFastestTempo - kSlowestTempo);
    CheckWithin("choruses per tempo", ladder.ChorusesPerStep, 1, 999);
}

int LadderTempo(const TempoLadder& ladder, int chorus) {
    // A ladder that was not checked may hold 0 here, which would divide by zero.
    const int per = std::max(1, ladder.ChorusesPerStep);
    const long steps = std::max(0, chorus) / per;
    const long distance = std::abs(ladder.Target - ladder.Start);
    // Capped at the distance, so an uneven step cannot overshoot: 80 to 100 by 7 gives 80, 87, 94,
    // 100.
    const long moved = std::min(distance, steps * std::max(1, ladder.Step));
    return static_cast<int>(ladder.Target >= ladder.Start ? ladder.Start + moved
                                                          : ladder.Start - moved);
}

std::vector<int> LadderTempi(const TempoLadder& ladder, int choruses) {
    std::vector<int> tempi;
    for (int c = 0; c < choruses; ++c)
        tempi.push_back(LadderTempo(ladder, c));
    return tempi;
}

std::optional<int> LadderStopsShortAt(const TempoLadder& ladder, int choruses) {
    if (choruses <= 0)
        return std::nullopt;
    // With the defaults, 8 choruses end at 80 + 7 * 5 = 115, which is returned; a ninth reaches
    // 120 and gives nothing.
    const int last = LadderTempo(ladder, choruses - 1);
    if (last == ladder.Target)
        return std::nullopt;
    return last;
}

} // namespace orvanel
