#pragma once
// Plays a performance through a synthesiser block by block, each event on its own sample
// frame: the offline renderer and the live preview both pull sound from here.

#include "audio/Synth.h"
#include "performance/Performance.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace orvanel {

// Frames from the start to the tick at the performance's own tempos.
std::int64_t FrameAt(const Performance& performance, long tick);

class PerformanceCursor {
public:
    PerformanceCursor(Performance performance, Synth& synth);

    // Up to frames of sound into left/right; fewer once the performance ends (0 after).
    int Render(int frames, float* left, float* right);
    bool Finished() const { return finished_; }
    // Frames the whole performance lasts at its own tempos.
    std::int64_t TotalFrames() const { return FrameAt(performance_, performance_.EndTick); }

    // Goes without a sound to the synthesiser cycle (kSynthCycleFrames) in which the tick
    // lies: the tempos and programs before the tick take effect, its notes before it are left
    // out. From the tick on, once the notes before it have died away, the sound is that of a
    // render from the start. Returns the frame rendering resumes at.
    std::int64_t SkipTo(long tick);

    // Plays every tempo this many times faster from the next block on (the Tempo box moved
    // while the preview plays); any thread may call it.
    void SetTempoScale(double scale) { requestedScale_.store(scale); }
    // Ends every voice at the start of the next block and renders nothing more; any thread
    // may call it.
    void RequestStop() { stopRequested_.store(true); }
    // Tick reached, to the block rendered, read from another thread: a progress display, and
    // the clock listening times what it hears by.
    long Tick() const { return tick_.load(); }
    const Performance& Played() const { return performance_; }

private:
    std::int64_t FrameOf(long tick) const;
    void Anchor(long tick, std::int64_t frame, double tempo);

    Performance performance_;
    Synth& synth_;
    std::size_t next_ = 0;
    std::int64_t frame_ = 0;
    // Time runs from this tick at this frame at framesPerTick_ until the tempo changes.
    double anchorTick_ = 0, anchorFrame_ = 0, framesPerTick_ = 0, tempo_ = 120, scale_ = 1;
    std::atomic<bool> finished_{false};
    std::atomic<double> requestedScale_{1};
    std::atomic<bool> stopRequested_{false};
    std::atomic<long> tick_{0};
};

// Where a tick of the performance lies, for the user.
struct PlaybackPlace {
    std::string Key; // the marker's text of the key played ("" in the count-in)
    int Bar = 0;     // 1-based within the choruses; 0 in the count-in
    int Chorus = 0;  // 1-based; 0 in the count-in
    int Tempo = 0;   // quarter notes per minute there, at the performance's own tempos
};

PlaybackPlace PlaceAt(const Performance& performance, long tick);

} // namespace orvanel
