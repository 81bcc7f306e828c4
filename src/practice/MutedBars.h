#pragma once
// Bars in which the metronome drops out, so the player keeps the time alone: one bar every
// N bars, or a given share of the bars drawn at random.

#include <cstdint>
#include <vector>

namespace orvanel {

enum class MutedBarsKind { None = 0, EveryN = 1, RandomShare = 2 };

struct MutedBarsRule {
    MutedBarsKind Kind = MutedBarsKind::None;
    int Every = 4;          // EveryN: the last bar of every group of Every bars
    int SharePercent = 25;  // RandomShare: this share of the bars, rounded to whole bars
    std::uint64_t Seed = 0; // RandomShare: which bars
};

// Throws PracticeError: Every from 2 to 64, SharePercent from 1 to 100.
void CheckMutedBars(const MutedBarsRule& rule);

// For each of the bars (counted from 0, the count-in left out), whether it is muted.
std::vector<bool> MutedBars(const MutedBarsRule& rule, int bars);

} // namespace orvanel
