#pragma once
// One synthesiser fed performance events: FluidSynth with a sound font loaded, or on Windows the
// system's own MIDI synthesizer (the default MIDI output), which has its own sounds.

#include "performance/Performance.h"

#include <filesystem>

// FluidSynth's own types, kept out of every including file.
struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace orvanel {

inline constexpr int kSampleRate = 44100;
// FluidSynth renders 64 frames at a time, and an event takes effect at the start of the next
// block. Its reverberation (1 Hz, stepped every 50 frames) and chorus (0.3 Hz) modulate their
// delays from the synthesiser's first frame on: after this many frames, 80 seconds, both are
// back where they started, on a block boundary. A synthesiser that starts at a multiple of it
// sounds as one that has rendered from the start.
inline constexpr int kSynthCycleFrames = 80 * kSampleRate;
#ifdef _WIN32
// Given as the sound font on Windows: a synthesiser that sends its events nowhere.
inline constexpr const char* kNoMidiOutput = "null";
#endif

class Synth {
public:
    // Throws when the sound font is missing or FluidSynth cannot read it. samplesOnDemand:
    // only the samples of the programs chosen are read, when they are chosen (a render reads
    // a few of the font's many megabytes; a live player keeps them all ready).
    explicit Synth(const std::filesystem::path& soundFont, bool samplesOnDemand = false);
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
#ifdef _WIN32
    void* midiOut_ = nullptr; // the MIDI output's handle; null when none could be opened
#endif
};

} // namespace orvanel
