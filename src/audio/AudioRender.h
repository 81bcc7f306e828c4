#pragma once
// The performance rendered offline to a sound file, as fast as the synthesiser goes.

#include "performance/Performance.h"

#include <filesystem>
#include <optional>

namespace orvanel {

enum class AudioFileFormat { Wav, Flac };

// Throws, saying so, where this build cannot render sound files (the Windows build, which has no
// FluidSynth); call it before anything else of a render.
void CheckRenderAvailable();

// 16-bit stereo at kSampleRate, exactly as long as the performance; the file is written
// under a temporary name and put in place whole. A long performance is rendered in two
// halves side by side, each by its own synthesiser (see QuietTickNear); sides = 1 renders it
// in one piece.
void RenderPerformance(const Performance& performance, const std::filesystem::path& soundFont,
                       const std::filesystem::path& file, AudioFileFormat format, int sides = 2);

// The tick nearest to `near` at which no note is held: every note has ended by it or starts
// there or later. A second synthesiser can take the performance up from there without a note
// cut off; nothing when there is no such tick after the start and before the end.
std::optional<long> QuietTickNear(const Performance& performance, long near);

} // namespace orvanel
