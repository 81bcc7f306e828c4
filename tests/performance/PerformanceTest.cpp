/*
 * Checks the event list that BuildPerformance makes from a built song: melody, chord pad and
 * metronome notes, and the conductor's tempos, keys, time signature and markers. Each test builds
 * a song, then its performance, and compares the events with values worked out by hand or from the
 * song. A quarter note is 120 ticks and one count-in bar comes first, so in four-four the song's
 * bar n, counted from 0, starts at (1 + n) * 480.
 */
#include "performance/Performance.h"

#include "support/SongFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace orvanel {
namespace {

using namespace test;
using K = PerformanceKind;
using T = PerformanceTrack;

// Keeps the order of p.Events, on which the comparisons of whole lists below depend.
std::vector<PerformanceEvent> Of(const Performance& p, T track, K kind) {
    std::vector<PerformanceEvent> out;
    for (const PerformanceEvent& e : p.Events)
        if (e.Track == track && e.Kind == kind)
            out.push_back(e);
    return out;
}

using Timed = std::pair<long, int>; // tick, value
// Value depends on the kind: the key number of a note, the tempo, or the sharps of a key
// signature, with flats negative.
std::vector<Timed> Ticks(const std::vector<PerformanceEvent>& events) {
    std::vector<Timed> out;
    for (const PerformanceEvent& e : events)
        out.emplace_back(e.Tick, e.Value);
    return out;
}

// Every chorus plays the song's notes at their ticks, after the count-in bar; notes held past
// the next ones, the last past its chorus's end, still come in time order.
TEST(Performance, MelodyFollowsTheSongEventsInEveryChorus) {
    for (const bool held : {false, true})
        for (int beats : {3, 4}) {
            SCOPED_TRACE(testing::Message() << beats << (held ? " held" : ""));
            const SongInputs in =
                Inputs(kMajorSteps, {kQuarter, kQuarterRest, kDottedQuarter, kEighth}, 60, 72);
            const GenerationParams params = Params({0}, beats, 3);
            BuiltSong song = BuildSong(in, params);
            // Three times the advance makes each note last beyond the start of the next event, so
            // that notes overlap; rests keep their duration.
            if (held)
                for (BiabEvent& e : song.Events)
                    if (e.Status == kNoteStatus)
                        e.Duration = 3 * e.Advance;
            const Performance perf = BuildPerformance(in, params, song);
            const long bar = beats * 120;

            std::vector<Timed> on, off;
            for (int chorus = 0; chorus < 3; ++chorus) {
                long tick = (1 + chorus * song.Bars) * bar;
                for (const BiabEvent& e : song.Events) {
                    if (e.Status == kNoteStatus) {
                        on.emplace_back(tick, e.Data1);
                        off.emplace_back(tick + e.Duration, e.Data1);
                    }
                    tick += e.Advance;
                }
            }
            // The ends were collected in the order of the starts, and a short note can end before
            // a longer one begun earlier. The sort must be stable: ends on the same tick keep the
            // song's order, which the performance is expected to have too.
            std::stable_sort(off.begin(), off.end(),
                             [](const Timed& a, const Timed& b) { return a.first < b.first; });
            EXPECT_EQ(Ticks(Of(perf, T::Melody, K::NoteOn)), on);
            EXPECT_EQ(Ticks(Of(perf, T::Melody, K::NoteOff)), off);
            EXPECT_EQ(on.size(), 3u * song.Notes);
            EXPECT_EQ(on.front(), Timed(bar, 60));
            // The end is counted in bars alone, so a held last note does not move it.
            EXPECT_EQ(perf.EndTick, (1 + 3 * song.Bars) * bar);
            for (const PerformanceEvent& e : Of(perf, T::Melody, K::NoteOn)) {
                EXPECT_EQ(e.Channel, kMelodyChannel);
                EXPECT_EQ(e.Velocity, 90);
            }
            for (std::size_t i = 1; i < perf.Events.size(); ++i) {
                const PerformanceEvent &a = perf.Events[i - 1], &b = perf.Events[i];
                // Events on one tick must follow the order of the PerformanceKind enumerators, so
                // reordering that enumeration changes what is accepted here.
                ASSERT_TRUE(a.Tick < b.Tick || (a.Tick == b.Tick && a.Kind <= b.Kind)) << i;
            }
        }
}

TEST(Performance, MetronomeClicksEveryBeatWithTheAccentOnTheFirst) {
    // Muted bars are counted with the count-in as bar 0. In the last row 0 and 2 silence two of
    // the five bars and 99 matches none; the 3 bars left, of 4 beats each, give 12 clicks.
    const struct {
        int beats;
        std::vector<long> muted;
        int clickedBars;
    } cases[] = {
        {4, {}, 1 + 4},
        {3, {}, 1 + 5},
        {4, {0, 2, 99}, 1 + 4 - 2}, // the count-in and a bar of the song; a bar past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beats);
        const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72);
        const GenerationParams params = Params({0}, c.beats);
        PerformanceOptions o;
        o.MutedMetronomeBars = c.muted;
        const Performance perf = BuildPerformance(in, params, BuildSong(in, params), o);
        const auto clicks = Of(perf, T::Metronome, K::NoteOn);
        ASSERT_EQ(clicks.size(), static_cast<std::size_t>(c.clickedBars * c.beats));
        for (const PerformanceEvent& e : clicks) {
            const long bar = e.Tick / perf.BarTicks();
            EXPECT_EQ(std::count(c.muted.begin(), c.muted.end(), bar), 0) << e.Tick;
            const bool first = e.Tick % perf.BarTicks() == 0;
            EXPECT_EQ(e.Tick % 120, 0);
            EXPECT_EQ(e.Channel, kMetronomeChannel);
            EXPECT_EQ(e.Value, first ? kAccentClick : kBeatClick);
            EXPECT_EQ(e.Velocity, first ? o.AccentVelocity : o.BeatVelocity);
        }
    }
}

// A MIDI velocity is one data byte: a velocity out of 0..127 must not spill into the status bit.
TEST(Performance, VelocitiesStayWithinWhatMidiHolds) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72);
    const GenerationParams params = Params({0}, 4);
    PerformanceOptions o;
    // The values are to be limited, not cut to their low seven bits, which would turn 300 into 44
    // and -5 into 123.
    o.AccentVelocity = 300;
    o.BeatVelocity = -5;
    const Performance perf = BuildPerformance(in, params, BuildSong(in, params), o);
    for (const PerformanceEvent& e : Of(perf, T::Metronome, K::NoteOn))
        EXPECT_EQ(e.Velocity, e.Tick % perf.BarTicks() == 0 ? 127 : 0) << e.Tick;
}

TEST(Performance, TempoOfEachChorus) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72); // 4 bars
    const GenerationParams params = Params({0}, 4, 4);
    const BuiltSong song = BuildSong(in, params);
    // The four choruses start at bars 1, 5, 9 and 13, after the count-in at bar 0. In the second
    // row the third chorus repeats 70 and adds no event, and 120 has no chorus left to go to. A
    // MIDI file stores microseconds per quarter note in three bytes, at most 16777215; 60000000 /
    // 16777215 is about 3.6, hence the 4 expected for 0.
    const struct {
        std::vector<int> ladder;
        std::vector<Timed> tempos;
    } cases[] = {
        {{}, {{0, 80}}},
        // The count-in takes the first chorus's tempo; the last one holds.
        {{60, 70, 70, 90, 120}, {{0, 60}, {5 * 480, 70}, {13 * 480, 90}}},
        {{100}, {{0, 100}}},
        // Beyond what a MIDI file can state.
        {{0, 5000}, {{0, 4}, {5 * 480, 1000}}},
    };
    for (const auto& c : cases) {
        PerformanceOptions o;
        o.ChorusTempos = c.ladder;
        EXPECT_EQ(Ticks(Of(BuildPerformance(in, params, song, o), T::Conductor, K::Tempo)),
                  c.tempos);
    }
}

// A circle on a B-flat instrument: the keys heard are a tone below the keys chosen; the
// markers name the keys chosen.
TEST(Performance, KeySignatureAndMarkerPerKey) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72, 10);
    GenerationParams params = Params({0, 5}, 4, 2);
    params.SilenceBars = 1;
    const BuiltSong song = BuildSong(in, params);
    ASSERT_EQ(song.Sections.size(), 2u);
    // FirstBar counts the song's bars from 0 without the count-in, hence the 1 added to it below.
    // The silent bar is not in the first section's Bars, so it moves the second section one bar
    // on.
    const long second = song.Sections[1].FirstBar;
    ASSERT_EQ(second, song.Sections[0].Bars + 1);
    const long chorus = song.Bars;
    const Performance perf = BuildPerformance(in, params, song);

    // The chosen C sounds as B flat, -2, and F as E flat, -3. The first signature stands at tick 0
    // and so covers the count-in, while the first marker waits for tick 480, where the song
    // starts.
    EXPECT_EQ(Ticks(Of(perf, T::Conductor, K::KeySignature)),
              (std::vector<Timed>{{0, -2},
                                  {(1 + second) * 480, -3},
                                  {(1 + chorus) * 480, -2},
                                  {(1 + chorus + second) * 480, -3}}));
    std::vector<std::pair<long, std::string>> markers;
    // A marker's Value is not the text itself but its place in perf.Texts.
    for (const PerformanceEvent& e : Of(perf, T::Conductor, K::Marker))
        markers.emplace_back(e.Tick, perf.Texts.at(e.Value));
    EXPECT_EQ(markers,
              (std::vector<std::pair<long, std::string>>{{480, "C"},
                                                         {(1 + second) * 480, "F"},
                                                         {(1 + chorus) * 480, "C"},
                                                         {(1 + chorus + second) * 480, "F"}}));
    EXPECT_EQ(Ticks(Of(perf, T::Conductor, K::TimeSignature)), (std::vector<Timed>{{0, 4}}));
}

// The worked example's chords per bar, each held until the next, the last to the chorus end.
TEST(Performance, ChordPadHoldsEachChordUntilTheNext) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72);
    GenerationParams params = Params({0});
    params.ChordPerBar = true;
    const Performance perf = BuildPerformance(in, params, BuildSong(in, params));
    std::map<long, std::vector<int>> on;
    std::vector<Timed> off;
    for (const PerformanceEvent& e : Of(perf, T::Chords, K::NoteOn)) {
        on[e.Tick].push_back(e.Value);
        EXPECT_EQ(e.Channel, kChordChannel);
        // The melody plays at 90, so the pad has to stay softer.
        EXPECT_LT(e.Velocity, 90);
    }
    EXPECT_EQ(on, (std::map<long, std::vector<int>>{{480, {48, 52, 55, 59}},     // Cmaj7
                                                    {960, {55, 59, 62, 65}},     // G7
                                                    {1440, {59, 62, 65, 69}},    // Bm7b5
                                                    {1920, {52, 55, 59, 62}}})); // Em7
    for (const PerformanceEvent& e : Of(perf, T::Chords, K::NoteOff))
        off.emplace_back(e.Tick, e.Value);
    // Four bars and the count-in end at 5 * 480 = 2400; 62 is the top note of Em7 and the last to
    // be ended.
    EXPECT_EQ(off.back(), Timed(2400, 62));

    PerformanceOptions quiet;
    quiet.ChordPad = false;
    quiet.Metronome = false;
    const Performance bare = BuildPerformance(in, params, BuildSong(in, params), quiet);
    for (const PerformanceEvent& e : bare.Events)
        EXPECT_TRUE(e.Track == T::Conductor || e.Track == T::Melody);
}

// Slurred notes end exactly where the next begins: a player must see the end first, or a
// repeated key would be cut off at once.
TEST(Performance, NoteEndsComeBeforeNoteStartsOfTheSameTick) {
    const SongInputs in = Inputs({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {kSlurQuarter}, 60, 62);
    const GenerationParams params = Params({0}, 4, 2);
    const Performance perf = BuildPerformance(in, params, BuildSong(in, params));
    // Holds starts less ends for each key on a channel. A key started again before its old note
    // has ended reaches 2, and an end with nothing sounding gives -1.
    std::map<std::pair<int, int>, int> sounding; // channel, key
    long last = 0;
    for (const PerformanceEvent& e : perf.Events) {
        ASSERT_GE(e.Tick, last);
        last = e.Tick;
        int& count = sounding[{e.Channel, e.Value}];
        if (e.Kind == K::NoteOn) {
            EXPECT_EQ(++count, 1) << e.Tick;
        } else if (e.Kind == K::NoteOff) {
            EXPECT_EQ(--count, 0) << e.Tick;
        }
    }
}

} // namespace
} // namespace orvanel
