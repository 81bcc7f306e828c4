/*
 * Renders short exercises with the default sound font, reads the sound files back and measures
 * them. The fixture's Render builds a song and its performance, writes the file and returns the
 * samples; it leaves the performance in perf, from which the tests work out when bars and beats
 * should fall. Length, onsets and energy are then compared with those times, with tolerances
 * because the sound is synthesised. The last tests need no finished sound: they build performances
 * by hand to find quiet ticks, or check the errors for bad sound fonts.
 */
#include "audio/AudioRender.h"

#include "audio/SoundFont.h"
#include "practice/PracticePlan.h"
#include "support/SongFixtures.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace orvanel {
namespace {

using namespace test;

// Mono holds the sum of the two channels, not their mean, so a sample may go beyond 1. Seconds
// needs a Rate other than zero.
struct Sound {
    int Rate = 0;
    std::vector<float> Mono;
    double Seconds() const { return static_cast<double>(Mono.size()) / Rate; }
};

Sound ReadSound(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    // libsndfile counts a frame as one sample for each channel, so the buffer needs frames times
    // channels.
    std::vector<float> all(static_cast<std::size_t>(info.frames) * info.channels);
    sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    Sound s;
    s.Rate = info.samplerate;
    // Frames are interleaved, left beside right, so the file must have at least two channels.
    for (std::size_t i = 0; i < all.size(); i += info.channels)
        s.Mono.push_back(all[i] + all[i + 1]);
    return s;
}

// Times where the energy of 2 ms windows jumps well above the 20 ms before it (silence before
// the start).
std::vector<double> Onsets(const Sound& s) {
    // At 44100 Hz this is 88 samples, a little under 2 ms; a remainder shorter than one window is
    // dropped.
    const int hop = s.Rate / 500;
    std::vector<double> energy;
    for (std::size_t i = 0; i + hop <= s.Mono.size(); i += hop) {
        double e = 0;
        for (int k = 0; k < hop; ++k)
            e += s.Mono[i + k] * s.Mono[i + k];
        energy.push_back(e / hop);
    }
    std::vector<double> onsets;
    for (std::size_t i = 0; i < energy.size(); ++i) {
        double before = 0;
        // The sum is divided by 10 even when fewer windows come before, so the missing ones count
        // as silence and a sound at the very start is still a rise.
        for (std::size_t k = i < 10 ? 0 : i - 10; k < i; ++k)
            before += energy[k] / 10;
        // The small constant keeps faint noise after silence from counting: with before at 0, a
        // window still needs a mean energy above 1e-6.
        const bool rise = energy[i] > 4 * before + 1e-6;
        if (rise && (onsets.empty() || i * 0.002 - onsets.back() > 0.03))
            onsets.push_back(static_cast<double>(i * hop) / s.Rate);
    }
    return onsets;
}

class RenderedExercise : public ::testing::Test {
protected:
    // metronomeOnly: the melody left out too, so that what sounds is the metronome alone.
    Sound Render(const GenerationParams& params, const PerformanceOptions& options,
                 AudioFileFormat format = AudioFileFormat::Wav, bool metronomeOnly = false) {
        // song and perf are members so that a test can read ChorusBars, BarTicks and EndTick after
        // the call. Each call replaces them, so expected times must be worked out after rendering.
        song = BuildSong(in, params);
        perf = BuildPerformance(in, params, song, options);
        // Only events are removed. EndTick and ChorusBars stay as they were, so the bars keep
        // their places.
        if (metronomeOnly)
            std::erase_if(perf.Events, [](const PerformanceEvent& e) {
                return e.Track == PerformanceTrack::Melody || e.Track == PerformanceTrack::Chords;
            });
        const auto file = dir / (format == AudioFileFormat::Wav ? "out.wav" : "out.flac");
        RenderPerformance(perf, kDefaultSoundFont, file, format);
        return ReadSound(file);
    }
    TempDir dir;
    const SongInputs in = Inputs(kMajorSteps, {kQuarter, kEighth, kEighth, kTriplet}, 60, 72);
    BuiltSong song;
    Performance perf;
};

// The file lasts the count-in and every chorus at its tempo, and is not silent.
TEST_F(RenderedExercise, LastsTheCountInAndTheChorusesAtTheirTempos) {
    struct Case {
        int beats, choruses, tempo;
        std::vector<int> chorusTempos;
        AudioFileFormat format;
    };
    for (const Case& c : std::vector<Case>{{4, 1, 120, {}, AudioFileFormat::Wav},
                                           {3, 2, 90, {}, AudioFileFormat::Flac},
                                           {4, 2, 100, {140, 70}, AudioFileFormat::Wav}}) {
        SCOPED_TRACE(testing::Message() << c.beats << "/4, " << c.choruses << " choruses");
        GenerationParams params = Params({0}, c.beats, c.choruses);
        params.Tempo = c.tempo;
        PerformanceOptions options;
        options.ChorusTempos = c.chorusTempos;
        const Sound s = Render(params, options, c.format);
        ASSERT_EQ(s.Rate, 44100);
        // Seconds in a bar at one beat a minute; dividing by a tempo gives the real length, so 4
        // beats at 120 last 240 / 120 = 2 s.
        const double bar = c.beats * 60.0;
        // The count-in is one bar at the first chorus's tempo. With tempos 140 and 70 the sum is
        // 240 / 140 for it, then ChorusBars times 240 / 140 and ChorusBars times 240 / 70.
        double expected = bar / (c.chorusTempos.empty() ? c.tempo : c.chorusTempos[0]);
        for (int chorus = 0; chorus < c.choruses; ++chorus)
            expected +=
                perf.ChorusBars * bar / (c.chorusTempos.empty() ? c.tempo : c.chorusTempos[chorus]);
        EXPECT_NEAR(s.Seconds(), expected, 0.05);
        // Compares sizes without sign, since the loudest sample may be a negative one.
        const float peak = *std::max_element(s.Mono.begin(), s.Mono.end(), [](float a, float b) {
            return std::fabs(a) < std::fabs(b);
        });
        EXPECT_GT(std::fabs(peak), 0.1f);
    }
}

// Every beat's click is heard where the performance puts it, in the count-in and across the
// keys' tempo changes.
TEST_F(RenderedExercise, NotesStartOnTheirBeats) {
    GenerationParams params = Params({0, 7}, 4, 2);
    params.Tempo = 100;
    PerformanceOptions options;
    options.ChordPad = false; // a pad swells in slowly and hides the onsets under it
    options.ChorusTempos = {100, 150};
    const Sound s = Render(params, options);
    const std::vector<double> found = Onsets(s);
    // The tick where the second chorus, and with it the second tempo, begins: one bar of count-in
    // and the first chorus lie before it.
    const long chorusStart = perf.BarTicks() * (1 + perf.ChorusBars);
    int beats = 0;
    // A quarter note has 120 ticks. At tempo 100 a beat lasts 120 * 60 / (120 * 100) = 0.6 s, and
    // past chorusStart, at 150, it lasts 0.4 s. Onsets between the beats are allowed, as the
    // melody has eighths and triplets.
    for (long tick = 0; tick < perf.EndTick; tick += 120, ++beats) {
        const double t = tick < chorusStart ? tick * 60.0 / (120 * 100)
                                            : chorusStart * 60.0 / (120 * 100) +
                                                  (tick - chorusStart) * 60.0 / (120 * 150);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](double x) { return std::fabs(x - t) <= 0.02; }))
            << "no onset on the beat at " << t << " s";
    }
    // Guards against a performance so short that the loop checks almost nothing.
    EXPECT_GT(beats, 16);
}

// The bars of the practice settings' muted-bar rules are silent in the sound file, through a
// tempo ladder; every other bar is heard. A bar is measured after its first quarter note, by
// when the previous bar's last click has died away.
TEST_F(RenderedExercise, MutedBarsAreSilentAndTheOthersHeard) {
    struct Case {
        MutedBarsKind kind;
        int every, share;
    };
    for (const Case& c :
         {Case{MutedBarsKind::EveryN, 3, 25}, Case{MutedBarsKind::RandomShare, 4, 40}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GenerationParams params = Params({0, 7}, 4, 2);
        PracticeSettings settings;
        settings.LadderOn = true;
        settings.Ladder = {100, 140, 40, 1};
        settings.Muted = {c.kind, c.every, c.share, 0};
        // The plan needs the number of bars before the options can be made, so the song is built
        // once here and again by Render.
        const PracticePlan plan =
            PlanPractice(settings, params.Tempo, params.Choruses, BuildSong(in, params).Bars, 7);
        PerformanceOptions options;
        options.ChorusTempos = plan.ChorusTempi;
        options.MutedMetronomeBars = MutedBarNumbers(plan, options.CountInBars);
        // The melody is left out, or it would fill the muted bars and hide whether the metronome
        // is silent.
        const Sound s = Render(params, options, AudioFileFormat::Wav, true);
        ASSERT_EQ(plan.MutedBars.size(), static_cast<std::size_t>(2 * perf.ChorusBars));
        // Without muted bars the silent branch below would never be tested.
        ASSERT_GT(options.MutedMetronomeBars.size(), 1u);

        double start = 0; // of the bar, in seconds
        for (long bar = 0; bar < 1 + 2L * perf.ChorusBars; ++bar) {
            // Bar 0 is the count-in and shares the first tempo with bars 1 to ChorusBars; the
            // second chorus follows.
            const int tempo = plan.ChorusTempi[bar <= perf.ChorusBars ? 0 : 1];
            const double beat = 60.0 / tempo, end = start + 4 * beat;
            double energy = 0;
            const auto from = static_cast<std::size_t>((start + beat) * s.Rate);
            // The last bar's computed end may lie a little past the last sample, so it is cut
            // there.
            const auto to = std::min(static_cast<std::size_t>(end * s.Rate), s.Mono.size());
            for (std::size_t i = from; i < to; ++i)
                energy += s.Mono[i] * s.Mono[i];
            // A mean per sample, so that bars of different lengths can be held to the same limits.
            // The two limits lie a factor of 20 apart, which leaves room between silence and a
            // click.
            energy /= static_cast<double>(to - from);
            // The plan has no entry for the count-in, so bar 1 is entry 0, and the count-in is
            // always expected to sound.
            const bool muted = bar > 0 && plan.MutedBars[static_cast<std::size_t>(bar - 1)];
            if (muted)
                EXPECT_LT(energy, 1e-6) << "bar " << bar;
            else
                EXPECT_GT(energy, 2e-5) << "bar " << bar;
            // Bar lengths change with the tempo, so the start is carried along and not computed
            // from the bar number.
            start = end;
        }
    }
}

// Two synthesisers side by side give the file one synthesiser gives: as long to the sample,
// and what differs lies far below the music, through a key circle and a tempo ladder.
TEST_F(RenderedExercise, TwoSynthesisersSoundAsOne) {
    struct Case {
        int beats, tempo;
        std::vector<int> chorusTempos;
        AudioFileFormat format;
    };
    for (const Case& c : std::vector<Case>{{4, 100, {}, AudioFileFormat::Wav},
                                           {3, 150, {150, 90}, AudioFileFormat::Flac}}) {
        SCOPED_TRACE(testing::Message() << c.beats << "/4 at " << c.tempo);
        GenerationParams params = Params({0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5}, c.beats,
                                         std::max<int>(3, c.chorusTempos.size()));
        params.Tempo = c.tempo;
        params.ChordPerBar = true;
        PerformanceOptions options;
        options.ChorusTempos = c.chorusTempos;
        // Built once, so both renderings play the very same events and any difference comes from
        // the synthesisers.
        song = BuildSong(in, params);
        perf = BuildPerformance(in, params, song, options);
        // Both names end in .wav even for Flac: libsndfile recognises the format by the file's
        // content when reading.
        const auto one = dir / "one.wav", two = dir / "two.wav";
        RenderPerformance(perf, kDefaultSoundFont, one, c.format, 1);
        RenderPerformance(perf, kDefaultSoundFont, two, c.format, 2);
        const Sound a = ReadSound(one), b = ReadSound(two);
        // Stops the test here if the lengths differ, because the loop indexes both by the length
        // of one.
        ASSERT_EQ(a.Mono.size(), b.Mono.size());
        double signal = 0, difference = 0;
        for (std::size_t i = 0; i < a.Mono.size(); ++i) {
            signal += a.Mono[i] * a.Mono[i];
            difference += (a.Mono[i] - b.Mono[i]) * (a.Mono[i] - b.Mono[i]);
        }
        ASSERT_GT(signal, 0);
        // A ratio of energies, so -80 dB means the difference holds less than a hundred-millionth
        // of the music's energy. The tiny constant keeps the logarithm finite when both files are
        // identical.
        EXPECT_LT(10 * std::log10(difference / signal + 1e-30), -80) << "dB below the music";
    }
}

// Where a second synthesiser may take over: no note sounds across the tick.
TEST(QuietTick, NoNoteIsHeldAcrossIt) {
    // Notes as (start, end) ticks; the performance ends at 960.
    struct Case {
        std::vector<std::pair<int, int>> notes;
        long near;
        std::optional<long> quiet;
    };
    // A tick where one note ends and the next begins counts as quiet. In the fourth row 240 is
    // nearest to 250 but lies inside the note from 120 to 360, so the answer is 480. Neither the
    // start nor the end of the performance counts: near 0 gives 120, and a note held from 0 to 960
    // leaves no answer.
    for (const Case& c : std::vector<Case>{
             {{{0, 120}, {120, 240}, {240, 360}}, 130, 120}, // one ends where the next starts
             {{{0, 120}, {120, 240}, {240, 360}}, 500, 500}, // silence after the notes
             {{{0, 480}, {0, 120}, {120, 240}}, 130, 480},   // a held pad chord
             {{{0, 240}, {120, 360}, {240, 480}}, 250, 480}, // overlapping notes
             {{{0, 120}, {240, 360}}, 0, 120},               // the nearest after the start
             {{{0, 960}, {100, 200}}, 480, std::nullopt},    // one note holds throughout
         }) {
        SCOPED_TRACE(c.near);
        Performance p;
        p.EndTick = 960;
        for (auto [on, off] : c.notes)
            for (auto [tick, kind] : {std::pair{on, PerformanceKind::NoteOn},
                                      std::pair{off, PerformanceKind::NoteOff}}) {
                PerformanceEvent& e = p.Events.emplace_back();
                e.Tick = tick;
                e.Kind = kind;
                // All notes share one value. In the third row a mere on or off mark for that value
                // would call tick 120 quiet while the note from 0 to 480 still sounds, so held
                // notes have to be counted.
                e.Value = 60;
            }
        // The loop adds each note's start and end together, so the events are out of time order
        // until sorted here.
        std::stable_sort(p.Events.begin(), p.Events.end(), [](const auto& x, const auto& y) {
            return x.Tick != y.Tick ? x.Tick < y.Tick : x.Kind < y.Kind;
        });
        EXPECT_EQ(QuietTickNear(p, c.near), c.quiet);
    }
}

TEST(AudioErrors, MissingOrUnreadableSoundFontSaysWhich) {
    TempDir dir;
    const auto missing = dir / "none.sf2", junk = dir / "junk.sf2";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the font is read.
    std::ofstream(junk) << "not a sound font";
    const Performance perf;
    for (const auto& [font, words] : {std::pair{missing, "sound font not found: "},
                                      std::pair{junk, "cannot read the sound font "}}) {
        // Caught by hand because the message matters, not just the type of the error.
        try {
            RenderPerformance(perf, font, dir / "out.wav", AudioFileFormat::Wav);
            ADD_FAILURE() << "no error for " << font;
        } catch (const std::runtime_error& e) {
            // rfind from position 0 can only match at the start, so the message must begin with
            // these words and the full path; more text may follow.
            EXPECT_EQ(std::string(e.what()).rfind(words + font.string(), 0), 0u) << e.what();
        }
        // A failed rendering must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
    }
}

} // namespace
} // namespace orvanel
