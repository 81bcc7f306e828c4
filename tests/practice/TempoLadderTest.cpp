/*
 * Checks the tempo ladder, which moves from a start tempo to a target by a fixed step after a
 * given number of choruses. The tests cover the tempo of each chorus, the warning when the
 * choruses run out before the target, and the bounds of the four values. A ladder is written as
 * start, target, step and choruses per step.
 */
#include "practice/TempoLadder.h"

#include "practice/PracticeError.h"

#include <gtest/gtest.h>
#include <optional>

namespace orvanel {
namespace {

TEST(TempoLadder, TempoOfEachChorus) {
    struct Case {
        const char* what;
        TempoLadder ladder;
        std::vector<int> tempi;
    };
    // The step is positive in both directions, and the target is never passed: 90, 97 and then 104
    // is held at 100, and falling from 120 by 15 gives 105 and then 90, again held at 100.
    const std::vector<Case> cases = {
        {"climbs one step a chorus and stays at the target",
         {80, 100, 5, 1},
         {80, 85, 90, 95, 100, 100, 100}},
        {"two choruses at each tempo", {80, 95, 5, 2}, {80, 80, 85, 85, 90, 90, 95, 95}},
        {"a step past the target stops at the target", {90, 100, 7, 1}, {90, 97, 100, 100}},
        {"falls when the target is slower", {120, 100, 15, 1}, {120, 105, 100, 100}},
        {"start equal to target stays", {60, 60, 10, 1}, {60, 60, 60}},
        {"at the box's bounds", {30, 500, 470, 3}, {30, 30, 30, 500, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LadderTempi(c.ladder, static_cast<int>(c.tempi.size())), c.tempi) << c.what;
    // A chorus number below zero plays the start tempo instead of going down the ladder.
    EXPECT_EQ(LadderTempo({80, 100, 5, 1}, -3), 80);
    EXPECT_TRUE(LadderTempi({80, 100, 5, 1}, 0).empty());
}

TEST(TempoLadder, SaysWhenTheChorusesEndBeforeTheTarget) {
    struct Case {
        const char* what;
        TempoLadder ladder;
        int choruses;
        std::optional<int> stopsAt;
    };
    // The result is the tempo of the last chorus if that is not yet the target. Eight choruses in
    // pairs play 80, 85, 90 and 95, so the ladder stops at 95; a ninth would reach 100.
    const std::vector<Case> cases = {
        {"target reached at the last chorus", {80, 100, 5, 1}, 5, std::nullopt},
        {"one chorus short", {80, 100, 5, 1}, 4, 95},
        {"two choruses per tempo", {80, 100, 5, 2}, 8, 95},
        {"falling ladder short", {120, 100, 10, 1}, 2, 110},
        {"falling ladder reached", {120, 100, 10, 1}, 3, std::nullopt},
        {"step past the target lands on it", {80, 100, 30, 1}, 2, std::nullopt},
        {"a single chorus plays the start", {80, 100, 5, 1}, 1, 80},
        {"start equals target", {90, 90, 5, 3}, 1, std::nullopt},
        {"no chorus, nothing to say", {80, 100, 5, 1}, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LadderStopsShortAt(c.ladder, c.choruses), c.stopsAt) << c.what;
}

TEST(TempoLadder, ValuesAreCheckedAsTheTempoBoxIs) {
    EXPECT_NO_THROW(CheckTempoLadder({30, 500, 1, 1}));
    // 470 is the whole way from 30 to 500, so no larger step could be of use.
    EXPECT_NO_THROW(CheckTempoLadder({500, 30, 470, 999}));
    // Each ladder has one bad value, so the message must come from the check of that value.
    const std::vector<std::pair<TempoLadder, const char*>> refused = {
        {{29, 100, 5, 1}, "start tempo must lie between 30 and 500, not 29"},
        {{80, 501, 5, 1}, "target tempo must lie between 30 and 500, not 501"},
        {{80, 100, 0, 1}, "step must lie between 1 and 470, not 0"},
        {{80, 100, -5, 1}, "step must lie between 1 and 470, not -5"},
        {{80, 100, 5, 0}, "choruses per tempo must lie between 1 and 999, not 0"},
    };
    for (const auto& [ladder, message] : refused) {
        try {
            CheckTempoLadder(ladder);
            // Reached only when nothing was thrown; it marks the test as failed and lets the
            // remaining ladders run.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const PracticeError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace orvanel
