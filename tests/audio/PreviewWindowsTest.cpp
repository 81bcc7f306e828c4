// The preview of the Windows build: the performance paced by the clock and sent to the MIDI
// output (here none: "null"), with the same ticks, places and tempo changes as on Linux; and
// rendering refused, saying why.

#include "audio/AudioRender.h"
#include "audio/PerformanceCursor.h"
#include "audio/PreviewPlayer.h"
#include "support/SongFixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace orvanel {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

Performance Scale(int tempo) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72);
    GenerationParams params = Params({0});
    params.Tempo = tempo;
    return BuildPerformance(in, params, BuildSong(in, params), {});
}

double Seconds(const Performance& p) {
    Synth none(kNoMidiOutput);
    return static_cast<double>(PerformanceCursor(p, none).TotalFrames()) / kSampleRate;
}

bool WaitUntilEnded(const PreviewPlayer& player, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (player.Playing() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !player.Playing();
}

// Played at its own pace, not as fast as the machine goes: a faster tempo scale shortens it,
// and the tick reached ends at the performance's end.
TEST(WindowsPreview, PlaysAtThePaceOfItsTemposToTheEnd) {
    const Performance p = Scale(240);
    const double length = Seconds(p);
    ASSERT_GT(length, 1.0);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        PreviewPlayer player("", kNoMidiOutput);
        const auto start = Clock::now();
        player.Start(p);
        player.SetTempoScale(scale);
        EXPECT_TRUE(player.Playing());
        ASSERT_TRUE(WaitUntilEnded(player, 60 * length));
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_GE(took, 0.9 * length / scale);
        EXPECT_EQ(player.Tick(), p.EndTick);
        ASSERT_NE(player.Played(), nullptr);
        EXPECT_EQ(PlaceAt(*player.Played(), player.Tick()).Tempo, 240);
    }
}

TEST(WindowsPreview, StopEndsItAtOnceAndItStartsAgain) {
    PreviewPlayer player("", kNoMidiOutput);
    player.Start(Scale(60));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    player.Stop();
    EXPECT_FALSE(player.Playing());
    const long reached = player.Tick();
    EXPECT_LT(reached, player.Played()->EndTick);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(player.Tick(), reached);
    player.Start(Scale(60));
    EXPECT_TRUE(player.Playing());
    EXPECT_EQ(player.Tick(), 0);
}

TEST(WindowsPreview, RefusalsSayWhy) {
    PreviewPlayer unknown("", "alsa");
    try {
        unknown.Start(Scale(120));
        FAIL() << "an unknown output played";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("no audio output could be opened for the preview", 0),
                  0u)
            << e.what();
    }
    EXPECT_FALSE(unknown.Playing());
    try {
        CheckRenderAvailable();
        FAIL() << "rendering claims to be available";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not available in the Windows build"),
                  std::string::npos);
    }
}

} // namespace
} // namespace orvanel
