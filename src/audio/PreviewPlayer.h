#pragma once
// Live preview: a performance played through the system's audio output by FluidSynth, or on
// Windows through the Windows MIDI synthesizer, paced by a clock thread.

#include "audio/PerformanceCursor.h"
#include "audio/Synth.h"
#include "performance/Performance.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#ifdef _WIN32
#include <thread>
#endif

struct _fluid_audio_driver_t;

namespace orvanel {

class PreviewPlayer {
public:
    // driver: a FluidSynth audio driver name; empty for the one FluidSynth finds. On Windows
    // the sound font is unused, and the driver "null" plays without opening a MIDI output.
    explicit PreviewPlayer(std::filesystem::path soundFont, std::string driver = {});
    ~PreviewPlayer();
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    // Stops what plays and starts this performance. Throws when the sound font is missing or
    // no audio output opens.
    void Start(Performance performance);
    // Silent when it returns.
    void Stop();
    // False once stopped or played to the end.
    bool Playing() const;
    void SetTempoScale(double scale);
    // The tick reached and the performance playing (nothing before the first Start).
    long Tick() const;
    const Performance* Played() const;

private:
    static int Pull(void* self, int frames, int fxCount, float* fx[], int outCount, float* out[]);

    std::filesystem::path soundFont_;
    std::string driverName_;
    std::unique_ptr<Synth> synth_; // loaded once: a sound font takes a moment to read
    std::unique_ptr<PerformanceCursor> cursor_;
    _fluid_audio_driver_t* driver_ = nullptr;
#ifdef _WIN32
    void Clock();
    std::thread clock_;
#endif
};

} // namespace orvanel
