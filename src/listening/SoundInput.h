#pragma once
// A microphone or line input played into live (PortAudio): the audio thread only queues the
// samples; the listening thread hears the notes in them (SoundListener) when it takes them, and
// times them by the performance's clock as read when the first samples came. A feed can stand
// in for the device.

#include "listening/LiveInput.h"
#include "listening/SoundFeed.h"
#include "listening/SoundListener.h"

#include <mutex>
#include <optional>

namespace orvanel {

class SoundInput : public LiveInput {
public:
    // Throws ListeningError when no input has that name or it does not open.
    SoundInput(const std::string& name, const ExpectedPlay& play, PlayClock clock);
    // Samples from that feed instead of a device, started now.
    SoundInput(std::unique_ptr<SoundFeed> feed, const ExpectedPlay& play, PlayClock clock);
    ~SoundInput() override;
    std::vector<HeardNote> Take(double now) override;
    bool FromSound() const override { return true; }
    void KeepTake() override;
    std::filesystem::path SaveTake(const std::filesystem::path& folder, const std::string& playedAt,
                                   const std::vector<HeardNote>& heard) const override;

    // Samples as they come, on the audio thread.
    void Receive(const float* samples, unsigned long count);

private:
    void Hear(int rate, const ExpectedPlay& play);

    PlayClock clock_;
    void* stream_ = nullptr;
    std::unique_ptr<SoundFeed> feed_;
    std::unique_ptr<SoundListener> listener_;
    // The exercise's notes on the performance's clock, until the sound's clock is known.
    std::vector<ExpectedPitch> expected_;
    std::mutex mutex_;
    std::vector<float> queued_;
    std::optional<double> start_; // the clock at the first sample
    int rate_ = 0;
    bool keep_ = false;
    std::vector<float> kept_; // on the listening thread
};

} // namespace orvanel
