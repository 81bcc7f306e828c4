// The ladder that steps up only after a clean chorus: tempo per chorus for scripted choruses.

#include "practice/CleanChorusLadder.h"

#include "practice/PracticeError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanel {
namespace {

// c: clean, f: too few notes right, l: too late, e: too early.
ChorusFigures Played(char c) {
    // Each result is the percentage of right notes and the offset in milliseconds, positive when
    // late and negative when early. Every letter but c breaks just one of the default limits, 95 %
    // and 30 ms, so a failing script points to one cause.
    switch (c) {
    case 'c':
        return {98, 10};
    case 'f':
        return {90, 10};
    case 'l':
        return {100, 45};
    default:
        return {96, -31};
    }
}

std::vector<int> TempoPerChorus(const TempoLadder& ladder, const std::string& script) {
    CleanChorusLadder closed(ladder, {});
    // The first chorus has its tempo before anything is played, so the result is one longer than
    // the script.
    std::vector<int> tempi = {closed.Tempo()};
    for (char c : script)
        tempi.push_back(closed.AfterChorus(Played(c)).Tempo);
    return tempi;
}

// A ladder is given as start, target, step and the clean choruses needed per step. With two
// needed, "cccfcc" climbs to 85 on the second c, the third c starts a new run, f breaks it, and
// the last two reach 90. A single chorus that is not clean holds the tempo; a second in a row
// takes it one step back towards the start, which on the falling ladder means from 100 up to 110.
TEST(CleanChorusLadder, TempoOfEachChorusForScriptedChoruses) {
    const struct {
        const char* Name;
        TempoLadder Ladder;
        std::string Script;
        std::vector<int> Tempi; // of each chorus, the one after the script's last included
    } cases[] = {
        {"up on clean, stays, back after two not clean",
         {80, 100, 5, 1},
         "cclcffcccff",
         {80, 85, 90, 90, 95, 95, 90, 95, 100, 100, 100, 95}},
        {"two clean in a row per step", {80, 100, 5, 2}, "cccfcc", {80, 80, 85, 85, 85, 85, 90}},
        {"never back below the start", {80, 100, 5, 1}, "ffff", {80, 80, 80, 80, 80}},
        {"early counts as off the beat", {80, 100, 5, 1}, "cece", {80, 85, 85, 90, 90}},
        {"last step stops at the target", {80, 92, 5, 1}, "cccc", {80, 85, 90, 92, 92}},
        {"a falling ladder", {120, 100, 10, 1}, "ccffc", {120, 110, 100, 100, 110, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TempoPerChorus(c.Ladder, c.Script), c.Tempi) << c.Name;
}

TEST(CleanChorusLadder, ThresholdsAreInclusiveAndSettable) {
    const CleanChorusLadder standard({80, 100, 5, 1}, {});
    EXPECT_TRUE(standard.IsClean({95, 30}));
    EXPECT_TRUE(standard.IsClean({95, -30}));
    // The percentage is compared unrounded, so 94.9 does not pass as 95.
    EXPECT_FALSE(standard.IsClean({94.9, 0}));
    EXPECT_FALSE(standard.IsClean({100, 30.5}));
    // These figures would fail both default limits.
    const CleanChorusLadder lenient({80, 100, 5, 1}, {80, 60});
    EXPECT_TRUE(lenient.IsClean({85, -55}));
    EXPECT_THROW(CheckCleanChorusRule({0, 30}), PracticeError);
    EXPECT_THROW(CheckCleanChorusRule({101, 30}), PracticeError);
    EXPECT_THROW(CheckCleanChorusRule({95, 0}), PracticeError);
    EXPECT_NO_THROW(CheckCleanChorusRule({95, 30}));
}

TEST(CleanChorusLadder, StatusSaysWhyTheTempoChangedOrNot) {
    // All steps share this ladder, so their order matters: f holds 85, and e, as the second miss
    // in a row, brings back 80.
    CleanChorusLadder closed({80, 90, 5, 1}, {});
    // The text takes its limits from this rule, which must match the ladder's own default.
    const CleanChorusRule rule;
    const struct {
        char Played;
        const char* Text;
    } steps[] = {
        {'c', "Clean chorus (98 % right, 10 ms late): tempo up to 85"},
        {'f', "Not clean (90 % right, 10 ms late: fewer than 95 % right): tempo stays at 85"},
        {'e', "Second chorus in a row not clean (96 % right, 31 ms early: more than 30 ms off "
              "the beat): tempo back to 80"},
        {'c', "Clean chorus (98 % right, 10 ms late): tempo up to 85"},
        {'c', "Clean chorus (98 % right, 10 ms late): tempo up to 90"},
        {'c', "Clean chorus (98 % right, 10 ms late): the target tempo 90 is reached"},
    };
    for (const auto& s : steps)
        EXPECT_EQ(LadderStatusText(closed.AfterChorus(Played(s.Played)), rule, 1), s.Text);
    // A fresh ladder makes this the first miss, so the tempo stays at 80, and breaking both limits
    // must name both reasons.
    const LadderDecision both = CleanChorusLadder({80, 90, 5, 2}, {}).AfterChorus({50, 80});
    EXPECT_EQ(LadderStatusText(both, rule, 2),
              "Not clean (50 % right, 80 ms late: fewer than 95 % right and more than 30 ms off "
              "the beat): tempo stays at 80");
}

} // namespace
} // namespace orvanel
