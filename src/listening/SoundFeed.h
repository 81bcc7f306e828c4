#pragma once
// A sound input's samples from elsewhere than a capture device: a sound (a take made earlier)
// let into the input in blocks as the time passes, the way a device's callback delivers them,
// from the moment of the performance it is started at. Stands in for a microphone where there
// is none (the window's tests).

#include "listening/LiveInput.h"
#include "listening/SoundTake.h"

#include <atomic>
#include <functional>
#include <thread>

namespace orvanel {

class SoundFeed {
public:
    // Called with each block, on the feed's own thread.
    using Sink = std::function<void(const float* samples, unsigned long count)>;
    virtual ~SoundFeed() = default;
    virtual int SampleRate() const = 0;
    virtual void Start(Sink sink) = 0;
    // No block is being delivered when it returns.
    virtual void Stop() = 0;
};

// The sound's samples on the performance's clock (its first sample at the clock's 0), let in
// from where the clock is when it starts, block by block as the clock passes them; silence
// once the sound has ended.
class SoundPlayedIn : public SoundFeed {
public:
    SoundPlayedIn(Sound sound, PlayClock clock);
    ~SoundPlayedIn() override;
    int SampleRate() const override { return sound_.SampleRate; }
    void Start(Sink sink) override;
    void Stop() override;

private:
    void Run(Sink sink);

    Sound sound_;
    PlayClock clock_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace orvanel
