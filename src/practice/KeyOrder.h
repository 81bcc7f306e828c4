#pragma once
// The order in which a "Go !", a preview or an export plays its keys: the circle as stored,
// drawn anew in random order, and/or starting from the weakest key of the practice log.

#include "practice/KeyTempi.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanel {

struct KeyOrderChoice {
    bool RandomOrder = false;
    std::uint64_t Seed = 0;          // the draw of the random order
    std::optional<KeyTempi> Weakest; // when set: start from the weakest key of these tempi
};

// The keys in a random order: a permutation of tonics, the same for the same seed.
std::vector<int> ShuffledKeys(const std::vector<int>& tonics, std::uint64_t seed);

// The key of tonics with the lowest best tempo; a key never played counts as the weakest.
// Ties go to the earliest key of tonics. Nothing for an empty list.
std::optional<int> WeakestKey(const std::vector<int>& tonics, const KeyTempi& best);

// The circle's keys as they will be played. Weakest first turns a fixed circle so that it
// starts at the weakest key; with random order too, the weakest key comes first and the
// others follow in the drawn order.
std::vector<int> PlayingOrder(const std::vector<int>& tonics, const KeyOrderChoice& choice);

// The keys one "Go !" plays: a circle in its playing order; a single key as chosen, or the
// weakest of all twelve keys when weakest first is asked for.
std::vector<int> KeysToPlay(const std::vector<int>& chosen, bool circle,
                            const KeyOrderChoice& choice);

} // namespace orvanel
