#pragma once
// The performance rendered offline to a sound file, as fast as the synthesiser goes.

#include "performance/Performance.h"

#include <filesystem>

namespace orvanel {

enum class AudioFileFormat { Wav, Flac };

// 16-bit stereo at kSampleRate, exactly as long as the performance; the file is written
// under a temporary name and put in place whole.
void RenderPerformance(const Performance& performance, const std::filesystem::path& soundFont,
                       const std::filesystem::path& file, AudioFileFormat format);

} // namespace orvanel
