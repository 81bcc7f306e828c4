#pragma once
// Standard MIDI Files (type 1, 120 ticks to the quarter note) of a performance: a conductor
// track with tempo, time and key signatures and markers, then one track per part.

#include "performance/Performance.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orvanel {

inline constexpr int kMidiTicksPerQuarter = 120;

// The file's bytes; title names the conductor track.
std::string MidiFileBytes(const Performance& performance, std::string_view title);

// Writes the file whole, through a temporary file beside it, or throws and leaves it as it was.
void WriteMidiFile(const std::filesystem::path& file, const Performance& performance,
                   std::string_view title);

} // namespace orvanel
