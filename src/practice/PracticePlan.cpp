/*
 * Turns the practice settings into a tempo per chorus and a mute flag per bar, and derives bar
 * numbers and a duration from such data. PlanPractice runs each check before its rule is expanded.
 */
#include "practice/PracticePlan.h"

#include <algorithm>

namespace orvanel {

PracticePlan PlanPractice(const PracticeSettings& s, int tempo, int choruses, int barsPerChorus,
                          std::uint64_t seed) {
    PracticePlan plan;
    const int count = std::max(0, choruses);
    if (s.LadderOn) {
        CheckTempoLadder(s.Ladder);
        plan.ChorusTempi = LadderTempi(s.Ladder, count);
    } else {
        plan.ChorusTempi.assign(static_cast<std::size_t>(count), tempo);
    }
    CheckMutedBars(s.Muted);
    MutedBarsRule rule = s.Muted;
    // The seed passed in replaces the one stored in the settings, so the caller decides the draw.
    rule.Seed = seed;
    plan.MutedBars = MutedBars(rule, count * std::max(0, barsPerChorus));
    return plan;
}

std::vector<long> MutedBarNumbers(const PracticePlan& plan, int countInBars) {
    std::vector<long> bars;
    // With two count-in bars, flag 3 becomes bar number 5.
    for (std::size_t bar = 0; bar < plan.MutedBars.size(); ++bar)
        if (plan.MutedBars[bar])
            bars.push_back(static_cast<long>(bar) + countInBars);
    return bars;
}

double PerformanceSeconds(const std::vector<int>& chorusTempi, int barsPerChorus, int beatsPerBar,
                          int countInBars) {
    if (chorusTempi.empty())
        return 0.0;
    const double beatsPerChorus = double(barsPerChorus) * beatsPerBar;
    // Two count-in bars of four beats at 120 last 60 * 2 * 4 / 120 = 4 seconds; a 12-bar chorus at
    // that tempo adds 24.
    double seconds = 60.0 * countInBars * beatsPerBar / chorusTempi.front();
    for (int tempo : chorusTempi)
        seconds += 60.0 * beatsPerChorus / tempo;
    return seconds;
}

} // namespace orvanel
