/*
 * Lays a built song out in time as a list of events, from the count-in through every chorus.
 * BuildPerformance works out the bar length and the end, then goes through the choruses, adding
 * tempo, keys, markers, melody and chords at each one's start tick, and lays the metronome over
 * the whole length. The helpers add to one shared Builder in whatever order suits them; Finish
 * puts the events in order of time and must come last.
 */
#include "export/Performance.h"

#include "music/ChordShapes.h"
#include "music/Pitch.h"
#include "notation/Spelling.h"

#include <algorithm>
#include <optional>

namespace orvanel {

namespace {

constexpr int kClickTicks = kTicksPerBeat / 4;
constexpr int kChordBass = 48; // the pad's roots lie in the octave below middle C
// Chord positions count quarters of a bar, whatever its number of beats.
constexpr int kChordSlotsPerBar = 4;

class Builder {
public:
    explicit Builder(const Performance& shape) : perf_(shape) {}

    void Add(long tick, PerformanceTrack track, PerformanceKind kind, std::uint8_t channel,
             int value, int velocity = 0, std::string text = {}) {
        perf_.Events.push_back({tick, track, kind, channel, value, velocity, std::move(text)});
    }
    // The end of a note is an event of its own, added at once although it lies later; Finish moves
    // it to its place.
    void Note(long tick, long length, PerformanceTrack track, std::uint8_t channel, int key,
              int velocity) {
        Add(tick, track, PerformanceKind::NoteOn, channel, key, velocity);
        Add(tick + length, track, PerformanceKind::NoteOff, channel, key);
    }
    void Conductor(long tick, PerformanceKind kind, int value, std::string text = {}) {
        Add(tick, PerformanceTrack::Conductor, kind, 0, value, 0, std::move(text));
    }

    // Events on one tick are ordered by Kind, where a program change comes before a note off and a
    // note off before a note on: a key struck again just as it ends is released first and not cut
    // off. The stable sort keeps events equal in both as they were added. The list is moved out,
    // so this is called once.
    Performance Finish() {
        std::stable_sort(perf_.Events.begin(), perf_.Events.end(),
                         [](const PerformanceEvent& a, const PerformanceEvent& b) {
                             return a.Tick != b.Tick ? a.Tick < b.Tick : a.Kind < b.Kind;
                         });
        return std::move(perf_);
    }

private:
    Performance perf_;
};

// Choruses beyond the list keep its last tempo: with 120 and 140 given, the third chorus and those
// after it play at 140.
int ChorusTempo(const PerformanceOptions& o, int songTempo, int chorus) {
    if (o.ChorusTempos.empty())
        return songTempo;
    return o.ChorusTempos[std::min<std::size_t>(chorus, o.ChorusTempos.size() - 1)];
}

void AddMelody(Builder& b, const BuiltSong& song, long start) {
    long tick = start;
    for (const BiabEvent& e : song.Events) {
        if (e.Status == kNoteStatus && e.Duration > 0)
            b.Note(tick, e.Duration, PerformanceTrack::Melody, kMelodyChannel, e.Data1, e.Data2);
        // Time moves on for every event, also for those that do not sound; skipping this for them
        // would pull the later notes forward. Duration has no part in it, so notes may overlap or
        // leave gaps.
        tick += e.Advance;
    }
}

// Each chord holds until the next one, the last one to the end of the chorus.
void AddChords(Builder& b, const BuiltSong& song, long start, long barTicks,
               const PerformanceOptions& o) {
    const long chorusEnd = start + song.Bars * barTicks;
    for (std::size_t i = 0; i < song.Chords.size(); ++i) {
        // Multiplied before dividing, to keep the part of a bar: with 480 ticks a bar, position 6
        // falls at 720, the middle of the second bar.
        const long from = start + song.Chords[i].Position * barTicks / kChordSlotsPerBar;
        const long to = i + 1 < song.Chords.size()
                            ? start + song.Chords[i + 1].Position * barTicks / kChordSlotsPerBar
                            : chorusEnd;
        // Of two chords at one position the first has no length and is dropped, as is a chord at
        // or past the chorus end.
        if (from >= to)
            continue;
        const ChordShape& shape = ChordShapeOf(song.Chords[i].ChordType);
        // Roots count from 1: a Root of 1 gives key 48 and 8 gives 55, and the remainder keeps the
        // result within one octave.
        const int root = kChordBass + (song.Chords[i].Root + kPitchClasses - 1) % kPitchClasses;
        b.Note(from, to - from, PerformanceTrack::Chords, kChordChannel, root, o.ChordVelocity);
        for (int interval : {shape.Third, shape.Fifth, shape.Seventh})
            if (interval > 0)
                b.Note(from, to - from, PerformanceTrack::Chords, kChordChannel, root + interval,
                       o.ChordVelocity);
    }
}

// Bars are numbered from 0 at the start of the performance, count-in included, and the muted bars
// are matched against those numbers.
void AddMetronome(Builder& b, long bars, int beatsPerBar, const PerformanceOptions& o) {
    const long barTicks = static_cast<long>(beatsPerBar) * kTicksPerBeat;
    for (long bar = 0; bar < bars; ++bar) {
        if (std::find(o.MutedMetronomeBars.begin(), o.MutedMetronomeBars.end(), bar) !=
            o.MutedMetronomeBars.end())
            continue;
        for (int beat = 0; beat < beatsPerBar; ++beat)
            b.Note(bar * barTicks + beat * kTicksPerBeat, kClickTicks,
                   PerformanceTrack::Metronome, kMetronomeChannel,
                   beat == 0 ? kAccentClick : kBeatClick,
                   beat == 0 ? o.AccentVelocity : o.BeatVelocity);
    }
}

} // namespace

Performance BuildPerformance(const SongInputs& inputs, const GenerationParams& params,
                             const BuiltSong& song, const PerformanceOptions& o) {
    Performance shape;
    shape.BeatsPerBar = params.BeatsPerBar;
    shape.Choruses = std::clamp(params.Choruses, 1, kMaxChoruses);
    shape.ChorusBars = song.Bars;
    const long barTicks = shape.BarTicks();
    const int countIn = std::max(o.CountInBars, 0);
    // A count-in of 2 bars and 3 choruses of 32 make 98 bars.
    const long bars = countIn + static_cast<long>(shape.Choruses) * song.Bars;
    shape.EndTick = bars * barTicks;

    Builder b(shape);
    b.Conductor(0, PerformanceKind::TimeSignature, params.BeatsPerBar);
    b.Add(0, PerformanceTrack::Melody, PerformanceKind::Program, kMelodyChannel, o.MelodyProgram);
    if (o.ChordPad)
        b.Add(0, PerformanceTrack::Chords, PerformanceKind::Program, kChordChannel,
              o.ChordProgram);
    int tempo = 0;
    std::optional<int> fifths;
    for (int chorus = 0; chorus < shape.Choruses; ++chorus) {
        const long start = (countIn + static_cast<long>(chorus) * song.Bars) * barTicks;
        // A tempo is added only where it changes. The first goes to tick 0, so that the count-in
        // already runs at it.
        if (int t = ChorusTempo(o, params.Tempo, chorus); t != tempo)
            b.Conductor(chorus == 0 ? 0 : start, PerformanceKind::Tempo, tempo = t);
        for (const SongSection& s : song.Sections) {
            const long at = start + s.FirstBar * barTicks;
            // The key is compared across sections and choruses alike, so a chorus that begins in
            // the key the last one ended in adds no signature; the marker is added each time.
            const int f = SpellScale(inputs.Steps, s.Root).Fifths;
            if (f != fifths) {
                // The first key is set from the count-in on.
                b.Conductor(fifths ? at : 0, PerformanceKind::KeySignature, f);
                fifths = f;
            }
            b.Conductor(at, PerformanceKind::Marker, 0, std::string(TonicNames[s.Tonic]));
        }
        AddMelody(b, song, start);
        if (o.ChordPad)
            AddChords(b, song, start, barTicks, o);
    }
    // Added once for all bars and outside the chorus loop, so that it sounds in the count-in too.
    if (o.Metronome)
        AddMetronome(b, bars, params.BeatsPerBar, o);
    return b.Finish();
}

} // namespace orvanel
