#include "audio/PerformanceCursor.h"
#include "audio/PreviewPlayer.h"
#include "audio/SoundFont.h"
#include "support/SongFixtures.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using namespace test;

Performance Circle(std::vector<int> tonics, int choruses, std::vector<int> chorusTempos = {}) {
    const SongInputs in = Inputs(kMajorSteps, {kWhole}, 60, 72);
    const GenerationParams params = Params(std::move(tonics), 4, choruses);
    PerformanceOptions options;
    options.ChorusTempos = std::move(chorusTempos);
    return BuildPerformance(in, params, BuildSong(in, params), options);
}

// Stop comes from another thread while the audio output pulls small blocks; the voices
// must be gone within 100 ms of sound, not after their releases.
TEST(Preview, StopEndsEveryVoiceWithin100ms) {
    Synth synth(kDefaultSoundFont);
    PerformanceCursor cursor(Circle({0, 5}, 2), synth);
    constexpr int kBlock = 64;
    std::vector<float> left(kBlock), right(kBlock);
    for (int played = 0; played < kSampleRate * 3 / 2; played += kBlock)
        cursor.Render(kBlock, left.data(), right.data());
    ASSERT_GT(synth.ActiveVoices(), 0);
    cursor.RequestStop();
    int after = 0;
    while (synth.ActiveVoices() > 0 && after < kSampleRate) {
        cursor.Render(kBlock, left.data(), right.data());
        synth.Write(kBlock, left.data(), right.data()); // the output keeps pulling silence
        after += kBlock;
    }
    EXPECT_LE(after, kSampleRate / 10);
    EXPECT_EQ(cursor.Render(kBlock, left.data(), right.data()), 0);
}

// A faster tempo mid-way takes effect from there on: the rest lasts half as long.
TEST(Preview, TempoScaleShortensWhatIsLeft) {
    Synth synth(kDefaultSoundFont);
    PerformanceCursor cursor(Circle({0}, 1), synth);
    const std::int64_t total = cursor.TotalFrames();
    std::vector<float> left(total), right(total);
    std::int64_t played = cursor.Render(static_cast<int>(total / 2), left.data(), right.data());
    cursor.SetTempoScale(2);
    while (const int n = cursor.Render(4096, left.data(), right.data()))
        played += n;
    EXPECT_NEAR(static_cast<double>(played), total * 0.75, 2);
}

TEST(Preview, PlaceNamesTheKeyChorusBarAndTempo) {
    const Performance p = Circle({0, 7}, 2, {90, 120});
    const long bar = p.BarTicks();
    ASSERT_EQ(p.ChorusBars % 2, 0);
    const long half = p.ChorusBars / 2; // bars of one key
    struct Case {
        long tick;
        std::string key;
        int bar, chorus, tempo;
    };
    // The count-in goes at the first chorus's tempo; a chorus's tempo holds from its first tick.
    for (const Case& c : std::vector<Case>{
             {0, "", 0, 0, 90},
             {bar - 1, "", 0, 0, 90},
             {bar, "C", 1, 1, 90},
             {bar * (1 + half), "G", static_cast<int>(half) + 1, 1, 90},
             {bar * (1 + p.ChorusBars) - 1, "G", p.ChorusBars, 1, 90},
             {bar * (1 + p.ChorusBars), "C", 1, 2, 120},
             {p.EndTick, "G", p.ChorusBars, 2, 120},
         }) {
        SCOPED_TRACE(c.tick);
        const PlaybackPlace place = PlaceAt(p, c.tick);
        EXPECT_EQ(place.Key, c.key);
        EXPECT_EQ(place.Bar, c.bar);
        EXPECT_EQ(place.Chorus, c.chorus);
        EXPECT_EQ(place.Tempo, c.tempo);
    }
}

// No usable audio output: a clear error at once, and the player stays usable.
TEST(Preview, NoAudioOutputIsAClearError) {
    PreviewPlayer player(kDefaultSoundFont, "file"); // FluidSynth's file driver has no callback
    EXPECT_THROW(
        {
            try {
                player.Start(Circle({0}, 1));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "no audio output could be opened for the preview");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_FALSE(player.Playing());
    player.Stop();
}

} // namespace
} // namespace orvanel
