#include "audio/Synth.h"

#include "audio/SoundFont.h"

#include <fluidsynth.h>
#include <mutex>
#include <stdexcept>

namespace orvanel {

namespace {

// FluidSynth's messages would land on the terminal of orvanel-cli or the program; its failures
// reach the user as our own errors instead.
void QuietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

Synth::Synth(const std::filesystem::path& soundFont, bool samplesOnDemand) {
    QuietFluidSynth();
    CheckedSoundFont(soundFont);
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
    // Enough for a pad chord under a fast melody with long releases.
    fluid_settings_setint(settings_, "synth.polyphony", 256);
    // FluidSynth's default gain leaves a General MIDI piano far below full scale.
    fluid_settings_setnum(settings_, "synth.gain", 0.5);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", samplesOnDemand ? 1 : 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, soundFont.string().c_str(), 1) == FLUID_FAILED) {
        this->~Synth();
        throw std::runtime_error("cannot read the sound font " + soundFont.string());
    }
}

Synth::~Synth() {
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
}

void Synth::Apply(const PerformanceEvent& e) {
    switch (e.Kind) {
    case PerformanceKind::Program:
        fluid_synth_program_change(synth_, e.Channel, e.Value);
        break;
    case PerformanceKind::NoteOn:
        fluid_synth_noteon(synth_, e.Channel, e.Value, e.Velocity);
        break;
    case PerformanceKind::NoteOff:
        fluid_synth_noteoff(synth_, e.Channel, e.Value);
        break;
    default:
        break;
    }
}

void Synth::Write(int frames, float* left, float* right) {
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

void Synth::Silence() {
    fluid_synth_all_sounds_off(synth_, -1);
}

int Synth::ActiveVoices() const {
    return fluid_synth_get_active_voice_count(synth_);
}

} // namespace orvanel
