#pragma once
// The performance rendered offline to a sound file, as fast as the synthesiser goes.

#include "export/Performance.h"

#include <filesystem>

namespace orvanel {

enum class AudioFileFormat { Wav, Flac };

// Throws, saying so, where this build cannot render sound files (the Windows build, which has no
// FluidSynth); call it before anything else of a render.
void CheckRenderAvailable();

// 16-bit stereo at kSampleRate, exactly as long as the performance; the file is written
// under a temporary name and put in place whole.
void RenderPerformance(const Performance& performance, const std::filesystem::path& soundFont,
                       const std::filesystem::path& file, AudioFileFormat format);

} // namespace orvanel
