#pragma once
// One FluidSynth synthesiser with a sound font loaded, fed performance events.

#include "performance/Performance.h"

#include <filesystem>

// FluidSynth's own types, kept out of every including file.
struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace orvanel {

inline constexpr int kSampleRate = 44100;

class Synth {
public:
    // Throws when the sound font is missing or FluidSynth cannot read it.
    explicit Synth(const std::filesystem::path& soundFont);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // Programs and notes sound; the conductor's events are the caller's business.
    void Apply(const PerformanceEvent& event);
    // frames of stereo sound into two separate channels.
    void Write(int frames, float* left, float* right);
    // Every voice ends now, without its release.
    void Silence();
    int ActiveVoices() const;

    _fluid_hashtable_t* Settings() const { return settings_; }
    _fluid_synth_t* Handle() const { return synth_; }

private:
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
};

} // namespace orvanel
