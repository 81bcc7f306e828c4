#pragma once
// What the practice choices make of one performance of the song: the tempo of each chorus
// (the tempo ladder, or the tempo box throughout) and the bars in which the metronome drops
// out. The MIDI export, the preview and the audio render all take their tempo map and their
// silent metronome bars from here.

#include "practice/PracticeSettings.h"

#include <cstdint>
#include <vector>

namespace orvanel {

// The practice of one performance: the settings it follows and the draw of its randomly muted
// bars.
struct PracticeRun {
    PracticeSettings Settings;
    std::uint64_t Seed = 0;
};

struct PracticePlan {
    std::vector<int> ChorusTempi; // one tempo per chorus
    std::vector<bool> MutedBars;  // one flag per bar of all the choruses, the count-in left out
};

// tempo: the tempo box; seed: the draw of the muted bars when they are drawn at random.
// Throws PracticeError for a ladder or muted-bars rule out of bounds.
PracticePlan PlanPractice(const PracticeSettings& s, int tempo, int choruses, int barsPerChorus,
                          std::uint64_t seed);

// The muted bars as bar numbers of the whole performance, the count-in bars counted first.
std::vector<long> MutedBarNumbers(const PracticePlan& plan, int countInBars);

// How long the performance lasts: the count-in at the first chorus's tempo, then each chorus
// at its own tempo.
double PerformanceSeconds(const std::vector<int>& chorusTempi, int barsPerChorus, int beatsPerBar,
                          int countInBars);

} // namespace orvanel
