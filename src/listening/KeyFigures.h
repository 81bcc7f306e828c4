#pragma once
// The figures of each key played in each chorus: notes right, timing, evenness and the drift
// after muted bars; what the live view shows at the end of a key and the practice log keeps.

#include "listening/Assessment.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanel {

struct KeyFigures {
    std::string Key;
    int Chorus = 1;
    int Tempo = 0;
    int Notes = 0;                       // expected
    int Right = 0;                       // right pitch, on time
    int Extras = 0;                      // heard notes that were not expected
    double MedianOffsetMs = 0;           // of the notes heard at their pitch (late above 0)
    double TimingSpreadMs = 0;           // standard deviation of those offsets
    std::optional<double> LevelSpreadDb; // of the loudness, when heard from sound
    std::optional<double> DriftMs;       // after the muted bars within it, when there are some
    double RightPercent() const { return Notes > 0 ? 100.0 * Right / Notes : 0; }
};

// How far the player was off the beat at the end of each muted stretch (median offset of the
// notes heard there), in the stretches' order; none where nothing was heard.
std::vector<std::optional<double>> MutedDrifts(const ExpectedPlay& play, const Assessment& a);

// levels: the loudness of the heard notes (the take's Level), empty when it means nothing.
std::vector<KeyFigures> FiguresPerKey(const ExpectedPlay& play, const Assessment& a,
                                      const std::vector<double>& levels = {});

double Median(std::vector<double> values); // 0 for none

} // namespace orvanel
