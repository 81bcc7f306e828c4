#include "listening/SoundFeed.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace orvanel {
namespace {

// The block a capture device hands over at a time (as the sound input asks of PortAudio).
constexpr std::size_t kBlockFrames = 256;

} // namespace

SoundPlayedIn::SoundPlayedIn(Sound sound, PlayClock clock)
    : sound_(std::move(sound)), clock_(std::move(clock)) {}

SoundPlayedIn::~SoundPlayedIn() {
    Stop();
}

void SoundPlayedIn::Start(Sink sink) {
    Stop();
    stop_ = false;
    thread_ = std::thread([this, sink = std::move(sink)] { Run(sink); });
}

void SoundPlayedIn::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SoundPlayedIn::Run(Sink sink) {
    const double rate = sound_.SampleRate;
    // The musician plays along from where the performance is now; the sound then keeps pace
    // with the performance's clock, which is the output's (real time on a sound card).
    std::size_t next = static_cast<std::size_t>(std::max(0.0, clock_()) * rate);
    std::vector<float> block(kBlockFrames);
    const auto period = std::chrono::duration<double>(kBlockFrames / rate);
    while (!stop_) {
        const auto due = static_cast<std::size_t>(std::max(0.0, clock_()) * rate);
        for (; next + kBlockFrames <= due && !stop_; next += kBlockFrames) {
            const std::size_t from = std::min(next, sound_.Samples.size());
            const std::size_t to = std::min(from + kBlockFrames, sound_.Samples.size());
            std::fill(std::copy(sound_.Samples.begin() + static_cast<std::ptrdiff_t>(from),
                                sound_.Samples.begin() + static_cast<std::ptrdiff_t>(to),
                                block.begin()),
                      block.end(), 0.0f);
            sink(block.data(), kBlockFrames);
        }
        std::this_thread::sleep_for(period);
    }
}

} // namespace orvanel
