/*
 * Checks which bars a muting rule silences, for a fixed pattern and for a seeded random share, and
 * which rules are refused. The cases go through a helper that turns the flags, one for each bar,
 * into the indexes of the muted bars, counted from 0.
 */
#include "practice/MutedBars.h"

#include "practice/PracticeError.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

std::vector<int> Muted(const MutedBarsRule& rule, int bars) {
    const std::vector<bool> muted = MutedBars(rule, bars);
    // A negative number of bars counts as none, so the flags must be empty then too.
    EXPECT_EQ(muted.size(), static_cast<std::size_t>(std::max(0, bars)));
    std::vector<int> which;
    for (std::size_t i = 0; i < muted.size(); ++i)
        if (muted[i])
            which.push_back(static_cast<int>(i));
    return which;
}

TEST(MutedBars, EveryNMutesTheLastBarOfEachGroup) {
    struct Case {
        int every, bars;
        std::vector<int> muted;
    };
    // Every 4 of 10 bars mutes indexes 3 and 7; bars 8 and 9 begin a group that never reaches its
    // last bar, so they sound.
    const std::vector<Case> cases = {
        {4, 10, {3, 7}}, {2, 5, {1, 3}}, {4, 3, {}}, {4, 4, {3}}, {4, 0, {}}, {4, -2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Muted({MutedBarsKind::EveryN, c.every, 0, 0}, c.bars), c.muted)
            << "every " << c.every << " of " << c.bars;
    EXPECT_TRUE(Muted({MutedBarsKind::None, 2, 50, 0}, 8).empty());
}

TEST(MutedBars, RandomShareMutesThatShareAndRepeatsWithItsSeed) {
    const auto rule = [](int share, std::uint64_t seed) {
        return MutedBarsRule{MutedBarsKind::RandomShare, 4, share, seed};
    };
    // A quarter of 16 bars is exactly 4, so no rounding is involved here.
    EXPECT_EQ(Muted(rule(25, 1), 16).size(), 4u);
    EXPECT_EQ(Muted(rule(10, 1), 13).size(), 1u); // 1.3 bars: rounded
    EXPECT_EQ(Muted(rule(100, 1), 9).size(), 9u);
    EXPECT_EQ(Muted(rule(50, 3), 40), Muted(rule(50, 3), 40));
    EXPECT_NE(Muted(rule(50, 3), 40), Muted(rule(50, 4), 40));
}

TEST(MutedBars, RulesOutOfBoundsAreRefused) {
    for (const MutedBarsRule& bad : {MutedBarsRule{MutedBarsKind::EveryN, 1, 25, 0},
                                     MutedBarsRule{MutedBarsKind::EveryN, 65, 25, 0},
                                     MutedBarsRule{MutedBarsKind::RandomShare, 4, 0, 0},
                                     MutedBarsRule{MutedBarsKind::RandomShare, 4, 101, 0}})
        EXPECT_THROW(CheckMutedBars(bad), PracticeError);
    // Fields that the chosen kind does not use are not checked: EveryN accepts a share of 0,
    // RandomShare an Every of 0, and None accepts both.
    EXPECT_NO_THROW(CheckMutedBars({MutedBarsKind::None, 0, 0, 0}));
    EXPECT_NO_THROW(CheckMutedBars({MutedBarsKind::EveryN, 2, 0, 0}));
    EXPECT_NO_THROW(CheckMutedBars({MutedBarsKind::RandomShare, 0, 100, 0}));
}

} // namespace
} // namespace orvanel
