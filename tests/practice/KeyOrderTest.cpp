/*
 * Checks how the keys of a practice round are put in order: by a seeded draw, by the choice of the
 * weakest key, and by the playing order that combines the two. Keys are the numbers 0 to 11 and
 * index a KeyTempi, where a key without a tempo counts as never played. Exact orders are compared
 * where the rule fixes them; elsewhere both sides are sorted, so that just the set of keys has to
 * agree.
 */
#include "practice/KeyOrder.h"

#include "store/RememberedSettings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace orvanel {
namespace {

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(ShuffledKeys, IsAPermutationOfTheCircleAndRepeatsWithItsSeed) {
    // The circles of two, one and no keys are the edges of the draw, where there is little or
    // nothing to exchange; the empty one must come back empty.
    const std::vector<std::vector<int>> circles = {
        CircleOfFifths(), CircleOfFourths(), {7, 2}, {4}, {}};
    for (const auto& circle : circles) {
        for (std::uint64_t seed : {0ULL, 1ULL, 42ULL, 0xFFFFFFFFFFFFFFFFULL}) {
            const std::vector<int> drawn = ShuffledKeys(circle, seed);
            EXPECT_EQ(Sorted(drawn), Sorted(circle)) << "seed " << seed;
            EXPECT_EQ(ShuffledKeys(circle, seed), drawn) << "seed " << seed;
        }
    }
}

TEST(ShuffledKeys, DifferentSeedsGiveDifferentOrders) {
    // The set keeps equal orders once, so its size is the number of different draws.
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
        orders.insert(ShuffledKeys(CircleOfFifths(), seed));
    // Twelve keys have 479 001 600 orders; twenty draws that met would mean no draw at all.
    EXPECT_GT(orders.size(), 15u);
    // None of the twenty seeds may hand the circle back undrawn.
    EXPECT_EQ(orders.count(CircleOfFifths()), 0u);
}

TEST(ShuffledKeys, TheSameSeedGivesTheSameOrderInEveryBuild) {
    // A seed written down (orvanel-cli --seed) must give the same order after an update or on
    // another system: the draw may not depend on the standard library's shuffle.
    EXPECT_EQ(ShuffledKeys({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2026),
              (std::vector<int>{3, 10, 4, 6, 7, 0, 11, 2, 8, 1, 9, 5}));
}

KeyTempi Tempi(std::initializer_list<std::pair<int, int>> played) {
    KeyTempi t;
    // The key is the index, so a key named twice would keep its later tempo, and keys left out
    // stay without one.
    for (auto [key, tempo] : played)
        t[static_cast<std::size_t>(key)] = tempo;
    return t;
}

TEST(WeakestKey, LowestTempoOrNeverPlayedAndEarliestOnTies) {
    struct Case {
        const char* what;
        std::vector<int> tonics;
        KeyTempi best;
        std::optional<int> weakest;
    };
    // In the first case 90 is the lowest of 120, 90 and 100, so key 5 wins. In the second, key 10
    // has no tempo and goes before key 0 with its 40. In the fourth, the 30 of key 3 is passed
    // over because 3 is not among the tonics.
    const std::vector<Case> cases = {
        {"lowest tempo", {0, 5, 10}, Tempi({{0, 120}, {5, 90}, {10, 100}}), 5},
        {"never played beats any tempo", {0, 5, 10}, Tempi({{0, 40}, {5, 90}}), 10},
        {"tie: earliest in the circle", {7, 2, 9}, Tempi({{7, 100}, {2, 80}, {9, 80}}), 2},
        {"keys outside the circle do not count", {0, 7}, Tempi({{0, 100}, {7, 110}, {3, 30}}), 0},
        {"nothing played: the first key", {4, 9}, Tempi({}), 4},
        {"no keys", {}, Tempi({{0, 100}}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeakestKey(c.tonics, c.best), c.weakest) << c.what;
}

TEST(PlayingOrder, WeakestFirstTurnsAFixedCircleAndLeadsADrawnOne) {
    // Key 3 alone is slower than the rest, so the expected first key does not hang on the rule for
    // ties.
    const KeyTempi best = Tempi({{0, 120},
                                 {5, 120},
                                 {10, 120},
                                 {3, 60},
                                 {8, 120},
                                 {1, 120},
                                 {6, 120},
                                 {11, 120},
                                 {4, 120},
                                 {9, 120},
                                 {2, 120},
                                 {7, 120}});
    KeyOrderChoice fixed;
    fixed.Weakest = best;
    // Each key is five above the one before, modulo 12, and 10 leads back to 3: the turn moves the
    // starting point and keeps all neighbours together.
    EXPECT_EQ(PlayingOrder(CircleOfFifths(), fixed),
              (std::vector<int>{3, 8, 1, 6, 11, 4, 9, 2, 7, 0, 5, 10}));

    KeyOrderChoice drawn = fixed;
    drawn.RandomOrder = true;
    drawn.Seed = 99;
    const std::vector<int> order = PlayingOrder(CircleOfFifths(), drawn);
    // For a drawn order the weakest key must still lead; the others just have to be present, in an
    // order that repeats with the seed.
    EXPECT_EQ(order.front(), 3);
    EXPECT_EQ(Sorted(order), Sorted(CircleOfFifths()));
    EXPECT_EQ(PlayingOrder(CircleOfFifths(), drawn), order);

    EXPECT_EQ(PlayingOrder(CircleOfFourths(), {}), CircleOfFourths());
}

} // namespace
} // namespace orvanel
