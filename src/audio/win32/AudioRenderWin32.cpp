// The Windows build has no FluidSynth (it needs GLib, which has no Windows build here), so it
// plays the preview through the Windows MIDI synthesizer and cannot render sound files.

#include "audio/AudioRender.h"

#include <stdexcept>

namespace orvanel {

void CheckRenderAvailable() {
    throw std::runtime_error("rendering to WAV or FLAC is not available in the Windows build; "
                             "export a MIDI file (export --midi FILE) and play or record that "
                             "instead");
}

void RenderPerformance(const Performance&, const std::filesystem::path&,
                       const std::filesystem::path&, AudioFileFormat, int) {
    CheckRenderAvailable();
}

} // namespace orvanel
