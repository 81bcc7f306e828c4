#pragma once
// Songs built in memory for the notation and export tests.

#include "generator/SongAssembly.h"

#include <cstdint>
#include <vector>

namespace orvanel::test {

inline const StepList kMajorSteps = {2, 2, 1, 2, 2, 2, 1};
inline constexpr std::uint8_t kQuarter = 2, kEighth = 3, kTriplet = 5, kDottedQuarter = 8,
                              kSlurQuarter = 20, kQuarterRest = 26, kStaccatoQuarter = 14,
                              kDottedHalf = 7, kWhole = 0;

// A plain schema (steps of one, no figure) over a scale, with a rhythm pattern.
inline SongInputs Inputs(StepList steps, std::vector<std::uint8_t> pattern, int min, int max,
                         int transpose = 0) {
    SongInputs in;
    in.Steps = std::move(steps);
    in.Schema.StepUp = 1;
    in.Schema.StepDown = 1;
    in.Rhythm = PatternFromBlob(pattern);
    in.MinRange = min;
    in.MaxRange = max;
    in.Transpose = transpose;
    return in;
}

inline GenerationParams Params(std::vector<int> tonics, int beatsPerBar = 4, int choruses = 1) {
    GenerationParams p;
    p.Tonics = std::move(tonics);
    p.BeatsPerBar = beatsPerBar;
    p.Choruses = choruses;
    return p;
}

} // namespace orvanel::test
