#include "generator/SongAssembly.h"

#include "biabfiles/BiabEncoder.h"
#include "biabfiles/BiabFile.h"
#include "biabfiles/FileBytes.h"
#include "generator/Schema.h"
#include "music/Pitch.h"
#include "store/LibraryStore.h"

#include <numeric>

namespace orvanel {

namespace {

constexpr int kNoteVelocity = 90;
constexpr int kSlotsPerBar = 4; // chord slots per bar, in every metre

void AddSilence(std::vector<BiabEvent>& events, std::int32_t ticks) {
    TBiabEncoder::AddEvent(events, kControlStatus, 86, 37, 0, ticks);
}

void CheckParams(const SongInputs& in, const GenerationParams& p) {
    const int stepSum = std::accumulate(in.Steps.begin(), in.Steps.end(), 0);
    if (in.Steps.empty() || in.Steps.size() > 127 || stepSum <= 0)
        throw GenerationError("the mode's step list must hold 1 to 127 steps adding up to a "
                              "positive number of semitones");
    if (!HasSoundingValue(in.Rhythm))
        throw GenerationError("the pattern has no sounding note value");
    if (p.Tonics.empty())
        throw GenerationError("no tonic to generate");
    for (int t : p.Tonics) {
        if (t < 0 || t >= kPitchClasses)
            throw GenerationError("tonic " + std::to_string(t) + " is not a pitch class 0..11");
    }
    if (p.BeatsPerBar < 1 || p.BeatsPerBar > 255)
        throw GenerationError("the beats per bar must be 1 to 255, not " +
                              std::to_string(p.BeatsPerBar));
    if (p.SilenceBars < 0)
        throw GenerationError("the silent bars between scales cannot be negative");
}

// One scale's timed list as events from startTick on; with degreeChords, a chord on every bar
// line where an element starts (a rest carries the pitch and degree of the note after it).
void LayScale(const NoteList& timed, const std::vector<std::uint8_t>* degreeChords, long startTick,
              int barTicks, std::vector<BiabEvent>& events, std::vector<BiabChord>& chords) {
    long tick = startTick;
    for (const ScaleNote& e : timed) {
        if (degreeChords && tick % barTicks == 0)
            chords.push_back({(*degreeChords)[e.Degree],
                              static_cast<std::uint8_t>(e.Pitch % 12 + 1),
                              static_cast<std::int32_t>(kSlotsPerBar * (tick / barTicks))});
        if (e.IsRest)
            AddSilence(events, e.Advance);
        else
            TBiabEncoder::AddEvent(events, kNoteStatus, e.Pitch, kNoteVelocity, e.Duration,
                                   e.Advance);
        tick += e.Advance;
    }
}

// Events that one chorus may still take before it passes what a song file holds.
std::size_t EventRoom(const std::vector<BiabEvent>& events) {
    const auto held = static_cast<long>(events.size());
    return held >= kMaxSongEvents ? 0 : static_cast<std::size_t>(kMaxSongEvents - held);
}

std::string TooManyEvents() {
    return "one chorus of the song holds more than " + std::to_string(kMaxSongEvents) +
           " events; a song file holds at most " + std::to_string(kMaxSongEvents);
}

void CheckBars(long bars) {
    if (bars > kMaxSongBars)
        throw GenerationError("the song would take " + std::to_string(bars) +
                              " bars; a song file holds at most " + std::to_string(kMaxSongBars));
}

SongInputs LookUpSongInputs(TdmDB& db, const GenerationParams& params) {
    SongInputs in;
    if (params.InstrumentID >= 0) {
        if (auto row = db.Instruments().Find(params.InstrumentID)) {
            in.MinRange = row->MinRange;
            in.MaxRange = row->MaxRange;
            in.Transpose = row->Transpose;
        }
    }
    auto mode = db.Modes().Find(params.ModeID);
    if (!mode)
        throw GenerationError("no mode with ID " + std::to_string(params.ModeID));
    in.Steps = StepsFromBlob(mode->Data);
    auto schema = db.Schemas().Find(params.SchemaID);
    if (!schema)
        throw GenerationError("no schema with ID " + std::to_string(params.SchemaID));
    in.Schema = *schema;
    auto pattern = db.Rhythms().Find(params.PatternID);
    if (!pattern)
        throw GenerationError("no pattern with ID " + std::to_string(params.PatternID));
    in.Rhythm = PatternFromBlob(pattern->Data);
    return in;
}

} // namespace

SongInputs LoadSongInputs(TdmDB& db, const GenerationParams& params) {
    SongInputs in;
    db.Reading([&] { in = LookUpSongInputs(db, params); });
    return in;
}

BuiltSong BuildSong(const SongInputs& in, const GenerationParams& p) {
    CheckParams(in, p);
    const std::vector<std::uint8_t> degreeChords = DegreeChords(in.Steps);
    const TSchema schema(in.Schema, !p.DownFirst);
    const int transpose = WrapPitchClass(in.Transpose);

    TBiabEncoder encoder;
    encoder.Title = kSongTitle;
    encoder.StyleFile = p.StyleFile;
    encoder.SetChorus(p.Choruses);
    encoder.Tempo = p.Tempo;
    encoder.SetKey(std::string(KeyNames[transpose]));
    encoder.BeatsPerBar = static_cast<std::uint8_t>(p.BeatsPerBar);
    const int barTicks = p.BeatsPerBar * kTicksPerBeat;

    std::vector<BiabEvent> events;
    BuiltSong song;
    int firstScaleBars = 0;
    NoteList walk;
    for (std::size_t i = 0; i < p.Tonics.size(); ++i) {
        const int tonic = p.Tonics[i];
        const int root = WrapPitchClass(tonic + transpose);
        walk.clear();
        // Every note and rest is at least one event: the walk and its rhythm stop as soon as
        // the scale cannot fit the song file, however long the library's figure or pattern.
        const std::size_t room = EventRoom(events);
        const bool walked = schema.Walk(BuildScalePitches(in.Steps, root, in.MinRange, in.MaxRange),
                                        walk, in.MinRange, in.MaxRange, room);
        // A scale without notes takes no bars: it gets no chord and no marker either.
        if (walked && walk.empty())
            continue;
        const auto timed = walked ? ApplyPatternWithin(walk, in.Rhythm, room) : std::nullopt;
        if (!timed) {
            // As for bars below: a later scale ends the circle, a first one cannot be written.
            if (song.Scales == 0)
                throw GenerationError(TooManyEvents());
            break;
        }
        const long notes = static_cast<long>(walk.size());
        const std::size_t firstEvent = events.size();
        std::vector<BiabChord> chords;
        if (!p.ChordPerBar)
            chords.push_back(
                {degreeChords[0], static_cast<std::uint8_t>(root + 1), kSlotsPerBar * song.Bars});
        LayScale(*timed, p.ChordPerBar ? &degreeChords : nullptr,
                 static_cast<long>(song.Bars) * barTicks, barTicks, events, chords);
        const int bars = song.Bars + encoder.PadToBar(events, firstEvent);
        if (bars > kMaxSongBars) {
            // The circle ends before a later scale that no longer fits the song file; a first
            // scale that does not fit cannot be written at all.
            if (song.Scales == 0)
                CheckBars(bars);
            events.resize(firstEvent);
            song.FileFull = true;
            break;
        }
        for (const BiabChord& c : chords)
            encoder.AddChord(c.ChordType, c.Root, c.Position);
        if (p.Tonics.size() > 1)
            encoder.AddMarker(static_cast<std::uint8_t>(song.Bars + 4),
                              static_cast<std::uint8_t>(tonic + 1));
        song.Sections.push_back({tonic, root, song.Bars, bars - song.Bars});
        song.Bars = bars;
        song.Notes += notes;
        if (i + 1 < p.Tonics.size()) {
            // Cut where the song file ends: nothing could follow them anyway.
            const int silence = std::min(p.SilenceBars, kMaxSongBars - song.Bars);
            for (int s = 0; s < silence; ++s)
                AddSilence(events, barTicks);
            song.Bars += silence;
        }
        ++song.Scales;
        song.TonicsPlayed.push_back(tonic);
        if (firstScaleBars == 0)
            firstScaleBars = song.Bars;
        // Another scale only while one as long as the first still ends within the limit.
        if (song.Bars + firstScaleBars > kCircleBarLimit)
            break;
    }

    if (song.Scales == 0)
        throw GenerationError("no scale produced a note: no group of the schema fits the "
                              "instrument's range");
    const long eventCount = static_cast<long>(events.size());
    const long choruses = encoder.ChorusCount;
    if (choruses * eventCount > kMaxSongEvents) {
        const long fit = kMaxSongEvents / eventCount;
        if (fit == 0)
            throw GenerationError("one chorus of the song holds " + std::to_string(eventCount) +
                                  " events; a song file holds at most " +
                                  std::to_string(kMaxSongEvents));
        throw GenerationError("the song holds " + std::to_string(eventCount) +
                              " events per chorus: at most " + std::to_string(fit) +
                              " choruses fit in a song file, not " + std::to_string(choruses));
    }
    encoder.Write(song.Bytes, events, song.Bars);
    song.Events = std::move(events);
    song.Chords = encoder.Chords();
    song.Markers = encoder.Markers();
    return song;
}

std::filesystem::path WriteSong(const std::filesystem::path& biabFolder, const BuiltSong& song,
                                const std::optional<MetronomeSettings>& style) {
    const std::filesystem::path file = biabFolder / kSongFileName;
    std::vector<FileReplacement> files;
    std::string styleBytes;
    if (style) {
        styleBytes = MetronomeStyleBytes(*style);
        files.push_back({biabFolder / kMetronomeStyleName, styleBytes});
    }
    files.push_back({file, song.Bytes});
    try {
        ReplaceFilesTogether(files);
    } catch (const std::exception&) {
        // A missing folder is told as such; it is looked for only then, not at every "Go !".
        if (!std::filesystem::is_directory(biabFolder))
            throw GenerationError("the Band-in-a-Box folder " + biabFolder.string() +
                                  " does not exist");
        throw;
    }
    return file;
}

GenerationResult GenerateSong(TdmDB& db, const GenerationParams& params) {
    const BuiltSong song = BuildSong(LoadSongInputs(db, params), params);
    const std::filesystem::path file = WriteSong(params.BiabFolder, song, params.MetronomeStyle);
    return {file, song.Bars, song.Scales, song.Notes, song.TonicsPlayed, song.FileFull};
}

} // namespace orvanel
