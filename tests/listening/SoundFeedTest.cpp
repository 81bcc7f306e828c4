// A sound let into a sound input as a capture device would: from where the performance's clock
// is when it starts, in whole blocks as the clock passes them, silence after the sound's end.

#include "listening/SoundFeed.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace orvanel::test {
namespace {

TEST(SoundFeed, LetsTheSoundInFromTheClockInBlocksThenSilence) {
    constexpr int kRate = 1000;
    Sound sound;
    sound.SampleRate = kRate;
    for (int i = 0; i < 2000; ++i)
        sound.Samples.push_back(static_cast<float>(i + 1)); // 2 s, each sample its own number
    std::atomic<double> now{0.5};
    std::atomic<int> reads{0};
    SoundPlayedIn feed(sound, [&] {
        ++reads;
        return now.load();
    });
    // The feed has looked at the clock again since.
    const auto settled = [&reads] {
        for (const int from = reads.load(); reads.load() < from + 2;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::mutex mutex;
    std::vector<unsigned long> blocks;
    std::vector<float> heard;
    feed.Start([&](const float* samples, unsigned long count) {
        const std::lock_guard lock(mutex);
        blocks.push_back(count);
        heard.insert(heard.end(), samples, samples + count);
    });
    const auto received = [&] {
        const std::lock_guard lock(mutex);
        return heard.size();
    };
    const auto waitFor = [&](std::size_t n) {
        for (int i = 0; i < 2000 && received() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // Nothing before a whole block has passed.
    settled();
    now = 0.7;
    settled();
    EXPECT_EQ(received(), 0u);
    now = 1.5; // a second on: three whole blocks of 256
    waitFor(768);
    settled();
    EXPECT_EQ(received(), 768u);
    now = 4;
    waitFor(3328); // ten more
    feed.Stop();
    const std::lock_guard lock(mutex);
    for (unsigned long count : blocks)
        EXPECT_EQ(count, 256u);
    ASSERT_EQ(heard.size(), 3328u);
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 500 + i < 2000 ? static_cast<float>(500 + i + 1) : 0.0f) << i;
}

} // namespace
} // namespace orvanel::test
