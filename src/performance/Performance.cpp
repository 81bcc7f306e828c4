#include "performance/Performance.h"

#include "music/ChordShapes.h"
#include "music/Pitch.h"
#include "notation/Spelling.h"

#include <algorithm>
#include <array>
#include <iterator>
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

using EventList = std::vector<PerformanceEvent>;

PerformanceEvent Event(long tick, PerformanceTrack track, PerformanceKind kind,
                       std::uint8_t channel, int value, int velocity = 0) {
    PerformanceEvent e;
    e.Tick = static_cast<std::int32_t>(tick);
    e.Track = track;
    e.Kind = kind;
    e.Channel = channel & 0x0F;
    e.Velocity = std::clamp(velocity, 0, 127); // a MIDI data byte
    e.Value = static_cast<std::int16_t>(value);
    return e;
}

void AddNote(EventList& events, long tick, long length, PerformanceTrack track,
             std::uint8_t channel, int key, int velocity) {
    events.push_back(Event(tick, track, PerformanceKind::NoteOn, channel, key, velocity));
    events.push_back(Event(tick + length, track, PerformanceKind::NoteOff, channel, key));
}

// Collects each track's events, which mostly come in order, and merges them at the end: a
// sort of the whole performance would cost more than everything else. The melody, the
// longest track, is collected in the performance's own list, reserved for all events; the
// other, short tracks are merged together, then into the melody's list from the back, so no
// event list of the whole performance is built twice. A track is known to be in order while
// each event or part added starts no earlier than the track's last event; only a track that
// is not is sorted at the end.
class Builder {
public:
    explicit Builder(const Performance& shape) : perf_(shape) {}

    void Reserve(PerformanceTrack track, std::size_t events) { Events(track).reserve(events); }
    void Add(long tick, PerformanceTrack track, PerformanceKind kind, std::uint8_t channel,
             int value, int velocity = 0) {
        const PerformanceEvent e = Event(tick, track, kind, channel, value, velocity);
        Follow(track, e);
        Events(track).push_back(e);
    }
    // A part laid out once, from tick 0, in order (Ordered), moved to `offset`.
    void Append(PerformanceTrack track, const EventList& part, long offset) {
        if (part.empty())
            return;
        EventList& events = Events(track);
        const auto shift = static_cast<std::int32_t>(offset);
        PerformanceEvent first = part.front();
        first.Tick += shift;
        Follow(track, first);
        for (PerformanceEvent e : part) {
            e.Tick += shift;
            events.push_back(e);
        }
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
        for (int t = 0; t < kTracks; ++t)
            if (unordered_[t]) {
                std::vector<PerformanceEvent>& track = Events(static_cast<PerformanceTrack>(t));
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
    // Notes whether the track stays in order with `next` after its last event.
    void Follow(PerformanceTrack track, const PerformanceEvent& next) {
        const std::vector<PerformanceEvent>& events = Events(track);
        if (!events.empty() && Earlier(next, events.back()))
            unordered_[static_cast<int>(track)] = true;
    }
    static std::vector<PerformanceEvent> Merged(const std::vector<PerformanceEvent>& a,
                                                const std::vector<PerformanceEvent>& b) {
        std::vector<PerformanceEvent> both;
        both.reserve(a.size() + b.size());
        std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both), Before);
        return both;
    }

    Performance perf_;
    std::array<std::vector<PerformanceEvent>, kTracks> others_; // the melody's stays empty
    std::array<bool, kTracks> unordered_{};
};

// A part in the order of its track, sorted as the whole track would be: events of one tick
// and kind keep the order they came in.
EventList Ordered(EventList part) {
    if (!std::is_sorted(part.begin(), part.end(), Earlier))
        std::stable_sort(part.begin(), part.end(), Earlier);
    return part;
}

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

// Every chorus plays the same melody and chords: each part is laid out once, from tick 0, and
// appended moved to each chorus's start.
EventList MelodyOfAChorus(const BuiltSong& song) {
    EventList events;
    events.reserve(2 * static_cast<std::size_t>(song.Notes));
    long tick = 0;
    for (const BiabEvent& e : song.Events) {
        if (e.Status == kNoteStatus && e.Duration > 0)
            AddNote(events, tick, e.Duration, PerformanceTrack::Melody, kMelodyChannel, e.Data1,
                    e.Data2);
        tick += e.Advance;
    }
    return events;
}

// Each chord holds until the next one, the last one to the end of the chorus.
EventList ChordsOfAChorus(const BuiltSong& song, long barTicks, const PerformanceOptions& o) {
    EventList events;
    events.reserve(8 * song.Chords.size());
    const long chorusEnd = song.Bars * barTicks;
    const auto add = [&](long tick, PerformanceKind kind, int key, int velocity) {
        events.push_back(Event(tick, PerformanceTrack::Chords, kind, kChordChannel, key, velocity));
    };
    for (std::size_t i = 0; i < song.Chords.size(); ++i) {
        const long from = song.Chords[i].Position * barTicks / kChordSlotsPerBar;
        const long to = i + 1 < song.Chords.size()
                            ? song.Chords[i + 1].Position * barTicks / kChordSlotsPerBar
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
                add(from, PerformanceKind::NoteOn, key, o.ChordVelocity);
        for (int key : keys)
            if (key >= 0)
                add(to, PerformanceKind::NoteOff, key, 0);
    }
    return events;
}

void AddMetronome(Builder& b, long bars, int beatsPerBar, const PerformanceOptions& o) {
    const long barTicks = static_cast<long>(beatsPerBar) * kTicksPerBeat;
    EventList bar;
    for (int beat = 0; beat < beatsPerBar; ++beat)
        AddNote(bar, beat * kTicksPerBeat, kClickTicks, PerformanceTrack::Metronome,
                kMetronomeChannel, beat == 0 ? kAccentClick : kBeatClick,
                beat == 0 ? o.AccentVelocity : o.BeatVelocity);
    bar = Ordered(std::move(bar));
    std::vector<long> muted = o.MutedMetronomeBars;
    std::sort(muted.begin(), muted.end());
    for (long at = 0; at < bars; ++at)
        if (!std::binary_search(muted.begin(), muted.end(), at))
            b.Append(PerformanceTrack::Metronome, bar, at * barTicks);
}

// The key signature of each section, in fifths: the same in every chorus.
std::vector<int> SectionFifths(const SongInputs& inputs, const BuiltSong& song) {
    std::vector<int> fifths;
    for (const SongSection& s : song.Sections)
        fifths.push_back(SpellScale(inputs.Steps, s.Root).Fifths);
    return fifths;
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
    const EventList melody = Ordered(MelodyOfAChorus(song));
    const EventList chordPad =
        o.ChordPad ? Ordered(ChordsOfAChorus(song, barTicks, o)) : EventList();
    const std::vector<int> sectionFifths = SectionFifths(inputs, song);
    int tempo = 0;
    std::optional<int> fifths;
    for (int chorus = 0; chorus < shape.Choruses; ++chorus) {
        const long start = (countIn + static_cast<long>(chorus) * song.Bars) * barTicks;
        if (int t = ChorusTempo(o, params.Tempo, chorus); t != tempo)
            b.Conductor(chorus == 0 ? 0 : start, PerformanceKind::Tempo, tempo = t);
        for (std::size_t i = 0; i < song.Sections.size(); ++i) {
            const SongSection& s = song.Sections[i];
            const long at = start + s.FirstBar * barTicks;
            if (sectionFifths[i] != fifths) {
                // The first key is set from the count-in on.
                b.Conductor(fifths ? at : 0, PerformanceKind::KeySignature, sectionFifths[i]);
                fifths = sectionFifths[i];
            }
            b.Marker(at, std::string(TonicNames[s.Tonic]));
        }
        b.Append(PerformanceTrack::Melody, melody, start);
        b.Append(PerformanceTrack::Chords, chordPad, start);
    }
    if (o.Metronome)
        AddMetronome(b, bars, params.BeatsPerBar, o);
    return b.Finish();
}

} // namespace orvanel
