/*
 * Works out which keys a practice run plays and in what order. KeysToPlay sends a circle through
 * PlayingOrder, which shuffles first if asked and then brings the weakest key to the front; a
 * single key may instead give way to the weakest of all. Nothing is kept between calls.
 */
#include "practice/KeyOrder.h"

#include "practice/SeededDraw.h"

#include <algorithm>
#include <numeric>

namespace orvanel {

std::vector<int> ShuffledKeys(const std::vector<int>& tonics, std::uint64_t seed) {
    std::vector<int> keys = tonics;
    SeededDraw(seed).Shuffle(keys);
    return keys;
}

std::optional<int> WeakestKey(const std::vector<int>& tonics, const KeyTempi& best) {
    std::optional<int> weakest;
    int lowest = 0;
    for (int tonic : tonics) {
        if (tonic < 0 || tonic >= static_cast<int>(best.size()))
            continue;
        // With best tempi of 90, none, 80 and none for keys 0 to 3, key 1 wins: a missing tempo
        // reads as 0, and the strict comparison stops key 3 from replacing it.
        const int tempo = best[static_cast<std::size_t>(tonic)].value_or(0);
        if (!weakest || tempo < lowest) {
            weakest = tonic;
            lowest = tempo;
        }
    }
    return weakest;
}

std::vector<int> PlayingOrder(const std::vector<int>& tonics, const KeyOrderChoice& choice) {
    std::vector<int> keys = choice.RandomOrder ? ShuffledKeys(tonics, choice.Seed) : tonics;
    if (choice.Weakest) {
        // The weakest key comes from tonics, and keys holds the same values, so find succeeds and
        // at + 1 is a valid end. With 10 weakest in 0 5 10 3, a fixed circle becomes 10 3 0 5 and
        // a drawn order 10 0 5 3.
        if (const auto weakest = WeakestKey(tonics, *choice.Weakest)) {
            const auto at = std::find(keys.begin(), keys.end(), *weakest);
            // A fixed circle keeps its succession and starts at the weakest key; a drawn
            // order just brings that key to the front.
            std::rotate(keys.begin(), at, choice.RandomOrder ? at + 1 : keys.end());
        }
    }
    return keys;
}

std::vector<int> KeysToPlay(const std::vector<int>& chosen, bool circle,
                            const KeyOrderChoice& choice) {
    if (circle)
        return PlayingOrder(chosen, choice);
    if (choice.Weakest) {
        std::vector<int> all(choice.Weakest->size());
        std::iota(all.begin(), all.end(), 0);
        if (const auto weakest = WeakestKey(all, *choice.Weakest))
            return {*weakest};
    }
    return chosen;
}

} // namespace orvanel
