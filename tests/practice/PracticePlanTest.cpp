/*
 * Checks the plan made for a whole performance: a tempo for each chorus, the muted bars counted
 * across all choruses, and the length in seconds.
 */
#include "practice/PracticePlan.h"

#include "practice/PracticeError.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(PracticePlan, TempoOfEachChorusFromTheLadderOrTheTempoBox) {
    PracticeSettings s;
    // With the ladder off, each chorus takes the 90 passed in; with it on, that 90 is ignored.
    EXPECT_EQ(PlanPractice(s, 90, 3, 4, 0).ChorusTempi, (std::vector<int>{90, 90, 90}));
    s.LadderOn = true;
    s.Ladder = {60, 80, 10, 2};
    EXPECT_EQ(PlanPractice(s, 90, 6, 4, 0).ChorusTempi, (std::vector<int>{60, 60, 70, 70, 80, 80}));
    // The plan refuses a ladder with a bad step instead of planning with it.
    s.Ladder.Step = 0;
    EXPECT_THROW(PlanPractice(s, 90, 6, 4, 0), PracticeError);
}

TEST(PracticePlan, MutedBarsRunOnAcrossTheChoruses) {
    PracticeSettings s;
    EXPECT_EQ(PlanPractice(s, 90, 2, 3, 0).MutedBars, std::vector<bool>(6, false));
    s.Muted = {MutedBarsKind::EveryN, 4, 0, 0};
    // Three bars a chorus: the fourth bar is the first of the second chorus.
    const PracticePlan plan = PlanPractice(s, 90, 3, 3, 0);
    // Indexes 3 and 7 of the nine bars are muted, counted from 0; one count-in bar moves them to 4
    // and 8.
    EXPECT_EQ(plan.MutedBars,
              (std::vector<bool>{false, false, false, true, false, false, false, true, false}));
    // Numbered over the whole performance, after a count-in bar.
    EXPECT_EQ(MutedBarNumbers(plan, 1), (std::vector<long>{4, 8}));
    s.Muted = {MutedBarsKind::RandomShare, 4, 50, 0};
    const std::vector<bool> drawn = PlanPractice(s, 90, 4, 5, 11).MutedBars;
    // Half of 4 times 5 bars.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 10);
    EXPECT_EQ(PlanPractice(s, 90, 4, 5, 11).MutedBars, drawn);
}

TEST(PracticePlan, LengthIsTheSumOfTheChorusesAtTheirTempi) {
    struct Case {
        std::vector<int> tempi;
        int bars, beats, countIn;
        double seconds;
    };
    // The count-in runs at the first chorus's tempo: 4 beats at 60 last 4 s, then 16 beats take 16
    // s at 60 and 8 s at 120, 28 s in all. Without choruses the count-in is dropped too.
    const std::vector<Case> cases = {
        {{60, 120}, 4, 4, 1, 4.0 + 16.0 + 8.0},
        {{90, 90, 90}, 2, 3, 1, 2.0 + 3 * 4.0},
        {{120}, 5, 4, 0, 10.0},
        {{}, 5, 4, 1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PerformanceSeconds(c.tempi, c.bars, c.beats, c.countIn), c.seconds);
}

} // namespace
} // namespace orvanel
