#pragma once
// The built-in metronome style "scales.sty": a fixed Band-in-a-Box style whose only variable
// contents are the beats per bar, a timebase and the click velocity of each beat.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orvanel {

inline constexpr const char* kMetronomeStyleName = "scales.sty";
inline constexpr std::size_t kMetronomeStyleSize = 196;

struct MetronomeSettings {
    std::array<std::uint8_t, 4> Accents = {80, 80, 80, 80}; // velocity of beats 1..4
    std::uint8_t BeatsPerBar = 4;
    std::uint8_t Timebase = 16;
    bool operator==(const MetronomeSettings&) const = default;
};

// The 196 bytes of the style file.
std::string MetronomeStyleBytes(const MetronomeSettings& m);

// Replaces fileName with the style file. Throws when it cannot be written.
void WriteMetronomeStyle(const std::filesystem::path& fileName, const MetronomeSettings& m);

} // namespace orvanel
