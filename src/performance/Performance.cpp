#include "performance/Performance.h"

#include "music/ChordShapes.h"
#include "music/Pitch.h"
#include "notation/Spelling.h"

#include <algorithm>
#include <array>
#include <optional>

namespace orvanel {

namespace {

constexpr int kClickTicks = kTicksPerBeat / 4;
constexpr int kChordBass = 48; // the pad's roots lie in the octave below middle C
constexpr int kChordSlotsPerBar = 4;

bool Earlier(const PerformanceEvent& a, const PerformanceEvent& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Kind < b.Kind;
}

// Order of the whole performance: on equal ticks and kinds the tracks keep their order
// (conductor first), and each track the order its events came in.
bool Before(const PerformanceEvent& a, const PerformanceEvent& b) {
    if (a.Tick != b.Tick)
        return a.Tick < b.Tick;
    return a.Kind != b.Kind ? a.Kind < b.Kind : a.Track < b.Track;
}

// Collects each track's events, which mostly come in order, and merges them at the end: a
// sort of the whole performance would cost more than everything else. The melody, the
// longest track, is collected in the performance's own list, reserved for all events; the
// other, short tracks are merged together, then into the melody's list from the back, so no
// event list of the whole performance is built twice.
class Builder {
public:
    explicit Builder(const Performance& shape) : perf_(shape) {}

    void Reserve(PerformanceTrack track, std::size_t events) { Events(track).reserve(events); }
    void Add(long tick, PerformanceTrack track, PerformanceKind kind, std::uint8_t channel,
             int value, int velocity = 0) {
        PerformanceEvent e;
        e.Tick = static_cast<std::int32_t>(tick);
        e.Track = track;
        e.Kind = kind;
        e.Channel = channel & 0x0F;
        e.Velocity = std::clamp(velocity, 0, 127); // a MIDI data byte
        e.Value = static_cast<std::int16_t>(value);
        Events(track).push_back(e);
    }
    void Note(long tick, long length, PerformanceTrack track, std::uint8_t channel, int key,
              int velocity) {
        Add(tick, track, PerformanceKind::NoteOn, channel, key, velocity);
        Add(tick + length, track, PerformanceKind::NoteOff, channel, key);
    }
    void Conductor(long tick, PerformanceKind kind, int value) {
        Add(tick, PerformanceTrack::Conductor, kind, 0, value);
    }
    void Marker(long tick, std::string text) {
        Conductor(tick, PerformanceKind::Marker, static_cast<int>(perf_.Texts.size()));
        perf_.Texts.push_back(std::move(text));
    }

    Performance Finish() {
        std::vector<PerformanceEvent>& melody = perf_.Events;
        for (int t = 0; t < kTracks; ++t) {
            std::vector<PerformanceEvent>& track = Events(static_cast<PerformanceTrack>(t));
            if (!std::is_sorted(track.begin(), track.end(), Earlier))
                std::stable_sort(track.begin(), track.end(), Earlier);
        }
        std::vector<PerformanceEvent> others = Merged(Merged(others_[0], others_[2]), others_[3]);
        std::size_t left = melody.size(), at = left + others.size();
        melody.resize(at); // nothing to allocate when the melody's reserve was right
        // The latest event first; the melody's own events are read before they are
        // overwritten since the write position never falls below theirs.
        for (std::size_t next = others.size(); next > 0;)
            melody[--at] = left > 0 && Before(others[next - 1], melody[left - 1]) ? melody[--left]
                                                                                  : others[--next];
        return std::move(perf_);
    }

private:
    static constexpr int kTracks = 4;

    std::vector<PerformanceEvent>& Events(PerformanceTrack track) {
        return track == PerformanceTrack::Melody ? perf_.Events : others_[static_cast<int>(track)];
    }
    static std::vector<PerformanceEvent> Merged(const std::vector<PerformanceEvent>& a,
                                                const std::vector<PerformanceEvent>& b) {
        std::vector<PerformanceEvent> both(a.size() + b.size());
        std::merge(a.begin(), a.end(), b.begin(), b.end(), both.begin(), Before);
        return both;
    }

    Performance perf_;
    std::array<std::vector<PerformanceEvent>, kTracks> others_; // the melody's stays empty
};

// Not the tempo box's bounds: only a guard so that every tempo stays within what a MIDI file
// can state (a quarter note of at most 2^24 microseconds).
constexpr int kSlowestMidiTempo = 4, kFastestMidiTempo = 1000;

int ChorusTempo(const PerformanceOptions& o, int songTempo, int chorus) {
    const int tempo =
        o.ChorusTempos.empty()
            ? songTempo
            : o.ChorusTempos[std::min<std::size_t>(chorus, o.ChorusTempos.size() - 1)];
    return std::clamp(tempo, kSlowestMidiTempo, kFastestMidiTempo);
}

void AddMelody(Builder& b, const BuiltSong& song, long start) {
    long tick = start;
    for (const BiabEvent& e : song.Events) {
        if (e.Status == kNoteStatus && e.Duration > 0)
            b.Note(tick, e.Duration, PerformanceTrack::Melody, kMelodyChannel, e.Data1, e.Data2);
        tick += e.Advance;
    }
}

// Each chord holds until the next one, the last one to the end of the chorus.
void AddChords(Builder& b, const BuiltSong& song, long start, long barTicks,
               const PerformanceOptions& o) {
    const long chorusEnd = start + song.Bars * barTicks;
    for (std::size_t i = 0; i < song.Chords.size(); ++i) {
        const long from = start + song.Chords[i].Position * barTicks / kChordSlotsPerBar;
        const long to = i + 1 < song.Chords.size()
                            ? start + song.Chords[i + 1].Position * barTicks / kChordSlotsPerBar
                            : chorusEnd;
        if (from >= to)
            continue;
        const ChordShape& shape = ChordShapeOf(song.Chords[i].ChordType);
        const int root = kChordBass + (song.Chords[i].Root + kPitchClasses - 1) % kPitchClasses;
        const int keys[] = {root, root + shape.Third, root + shape.Fifth,
                            shape.Seventh > 0 ? root + shape.Seventh : -1};
        // All starts, then all ends, so the track comes in order.
        for (int key : keys)
            if (key >= 0)
                b.Add(from, PerformanceTrack::Chords, PerformanceKind::NoteOn, kChordChannel, key,
                      o.ChordVelocity);
        for (int key : keys)
            if (key >= 0)
                b.Add(to, PerformanceTrack::Chords, PerformanceKind::NoteOff, kChordChannel, key);
    }
}

void AddMetronome(Builder& b, long bars, int beatsPerBar, const PerformanceOptions& o) {
    const long barTicks = static_cast<long>(beatsPerBar) * kTicksPerBeat;
    std::vector<long> muted = o.MutedMetronomeBars;
    std::sort(muted.begin(), muted.end());
    for (long bar = 0; bar < bars; ++bar) {
        if (std::binary_search(muted.begin(), muted.end(), bar))
            continue;
        for (int beat = 0; beat < beatsPerBar; ++beat)
            b.Note(bar * barTicks + beat * kTicksPerBeat, kClickTicks, PerformanceTrack::Metronome,
                   kMetronomeChannel, beat == 0 ? kAccentClick : kBeatClick,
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
    const long bars = countIn + static_cast<long>(shape.Choruses) * song.Bars;
    shape.EndTick = bars * barTicks;

    Builder b(shape);
    // Two events a note, a chord or a click; the conductor's few: a key, a marker a section.
    const std::size_t chords = 8 * shape.Choruses * song.Chords.size() + 1;
    const std::size_t clicks = 2 * static_cast<std::size_t>(bars) * params.BeatsPerBar;
    const std::size_t conductor = 2 + 2 * shape.Choruses * (song.Sections.size() + 1);
    b.Reserve(PerformanceTrack::Chords, chords);
    b.Reserve(PerformanceTrack::Metronome, clicks);
    b.Reserve(PerformanceTrack::Conductor, conductor);
    // The melody's list becomes the whole performance's.
    b.Reserve(PerformanceTrack::Melody, 2 * shape.Choruses * static_cast<std::size_t>(song.Notes) +
                                            1 + chords + clicks + conductor);
    b.Conductor(0, PerformanceKind::TimeSignature, params.BeatsPerBar);
    b.Add(0, PerformanceTrack::Melody, PerformanceKind::Program, kMelodyChannel, o.MelodyProgram);
    if (o.ChordPad)
        b.Add(0, PerformanceTrack::Chords, PerformanceKind::Program, kChordChannel, o.ChordProgram);
    int tempo = 0;
    std::optional<int> fifths;
    for (int chorus = 0; chorus < shape.Choruses; ++chorus) {
        const long start = (countIn + static_cast<long>(chorus) * song.Bars) * barTicks;
        if (int t = ChorusTempo(o, params.Tempo, chorus); t != tempo)
            b.Conductor(chorus == 0 ? 0 : start, PerformanceKind::Tempo, tempo = t);
        for (const SongSection& s : song.Sections) {
            const long at = start + s.FirstBar * barTicks;
            const int f = SpellScale(inputs.Steps, s.Root).Fifths;
            if (f != fifths) {
                // The first key is set from the count-in on.
                b.Conductor(fifths ? at : 0, PerformanceKind::KeySignature, f);
                fifths = f;
            }
            b.Marker(at, std::string(TonicNames[s.Tonic]));
        }
        AddMelody(b, song, start);
        if (o.ChordPad)
            AddChords(b, song, start, barTicks, o);
    }
    if (o.Metronome)
        AddMetronome(b, bars, params.BeatsPerBar, o);
    return b.Finish();
}

} // namespace orvanel
