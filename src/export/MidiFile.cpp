#include "export/MidiFile.h"

#include "biabfiles/FileBytes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace orvanel {

namespace {

constexpr std::array<std::string_view, 4> kTrackNames = {"", "Melody", "Chords", "Metronome"};
constexpr long kMicrosecondsPerMinute = 60'000'000;

// Bytes of a variable-length quantity.
int VariableSize(unsigned long value) {
    if (value < 0x80) // nearly every delta time
        return 1;
    int n = 1;
    while (value >>= 7)
        ++n;
    return n;
}

// Writes a variable-length quantity of more than one byte at `at`; returns the end.
char* PutLongVariable(char* at, unsigned long value) {
    for (int shift = 7 * (VariableSize(value) - 1); shift > 0; shift -= 7)
        *at++ = static_cast<char>((value >> shift & 0x7F) | 0x80);
    *at++ = static_cast<char>(value & 0x7F);
    return at;
}

// Writes a variable-length quantity at `at`; returns the end.
inline char* PutVariable(char* at, unsigned long value) {
    if (value >= 0x80)
        return PutLongVariable(at, value);
    *at = static_cast<char>(value); // nearly every delta time
    return at + 1;
}

char* PutBigEndian(char* at, unsigned long value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        *at++ = static_cast<char>((value >> (8 * i)) & 0xFF);
    return at;
}

// MIDI texts are single bytes: Latin-1 where the character has one, a dash for dashes and a
// question mark for the rest.
std::string Latin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        unsigned long code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        out.push_back(code < 0x100                       ? static_cast<char>(code)
                      : code == 0x2013 || code == 0x2014 ? '-'
                                                         : '?');
    }
    return out;
}

// A meta event after its delta time: FF, the type, the length and the data.
std::string MetaEvent(std::uint8_t type, std::string_view data) {
    std::string out = {static_cast<char>(0xFF), static_cast<char>(type)};
    out.resize(2 + static_cast<std::size_t>(VariableSize(data.size())));
    PutVariable(out.data() + 2, data.size());
    return out.append(data);
}

bool IsChannelMessage(PerformanceKind kind) {
    return kind >= PerformanceKind::Program;
}

// The few settings and markers of a performance.
std::string MetaEventOf(const Performance& p, const PerformanceEvent& e) {
    const auto bytes = [](std::initializer_list<int> values) {
        std::string data;
        for (int v : values)
            data += static_cast<char>(v);
        return data;
    };
    switch (e.Kind) {
    case PerformanceKind::Tempo: {
        const long micros = kMicrosecondsPerMinute / e.Value;
        return MetaEvent(
            0x51, bytes({static_cast<int>(micros >> 16 & 0xFF),
                         static_cast<int>(micros >> 8 & 0xFF), static_cast<int>(micros & 0xFF)}));
    }
    case PerformanceKind::TimeSignature: // quarter-note beats, 24 clocks a click
        return MetaEvent(0x58, bytes({e.Value, 2, 24, 8}));
    case PerformanceKind::KeySignature:
        return MetaEvent(0x59, bytes({e.Value, 0}));
    case PerformanceKind::Marker:
        return MetaEvent(0x06, Latin1(p.Texts.at(static_cast<std::size_t>(e.Value))));
    default:
        return {};
    }
}

// A channel message, nearly all of a file: a program change has one data byte, a note two.
int ChannelMessageSize(PerformanceKind kind) {
    return kind == PerformanceKind::Program ? 2 : 3;
}

// Without a branch on the kind: notes on and off alternate with no pattern a processor could
// foresee, and a branch that it foresees wrong costs more than writing the message. A program
// change writes a third byte too, taken by what follows it: every track ends with more bytes.
inline char* PutChannelMessage(char* at, const PerformanceEvent& e) {
    const auto kind = static_cast<int>(e.Kind);
    const auto note = static_cast<int>(PerformanceKind::NoteOff);
    const bool program = e.Kind == PerformanceKind::Program;
    const bool on = e.Kind == PerformanceKind::NoteOn;
    static_assert(static_cast<int>(PerformanceKind::NoteOn) == note + 1 &&
                  static_cast<int>(PerformanceKind::Program) == note - 1);
    // Program 0xC0, note off 0x80, note on 0x90.
    static constexpr unsigned char kStatus[] = {0xC0, 0x80, 0x90};
    at[0] = static_cast<char>(kStatus[kind - note + 1] | e.Channel);
    at[1] = static_cast<char>(e.Value);
    at[2] = static_cast<char>(on ? e.Velocity : 0);
    return at + (program ? 2 : 3);
}

// One track chunk: "MTrk", its length, its name, its events, the end of track.
struct TrackLayout {
    std::size_t Events = 0; // of the performance on this track
    std::size_t Bytes = 0;  // of its events with their delta times
    long LastTick = 0;
    std::string Name;       // the name's meta event
    std::size_t Offset = 0; // of its events in the file
    bool Written = false;   // the conductor always, a part that plays
};

constexpr int kTracks = static_cast<int>(kTrackNames.size());
constexpr std::size_t kHeaderSize = 14;

unsigned long EndDelta(const TrackLayout& track, long endTick) {
    return static_cast<unsigned long>(std::max(endTick - track.LastTick, 0L));
}

// Calls visit(cursor, e) for every event, with the cursor of the event's track. The cursors are
// locals picked by a switch, so that each track's stays in registers: in an array indexed by
// the track, every event would wait for the one before it on its track to be stored and read
// back.
template <typename Cursor, typename Visit>
void ForEachEvent(const Performance& p, std::array<Cursor, kTracks>& cursors, Visit visit) {
    static_assert(kTracks == 4);
    Cursor conductor = cursors[0], melody = cursors[1], chords = cursors[2], metronome = cursors[3];
    for (const PerformanceEvent& e : p.Events) {
        switch (e.Track) {
        case PerformanceTrack::Conductor:
            visit(conductor, e);
            break;
        case PerformanceTrack::Melody:
            visit(melody, e);
            break;
        case PerformanceTrack::Chords:
            visit(chords, e);
            break;
        default:
            visit(metronome, e);
            break;
        }
    }
    cursors = {conductor, melody, chords, metronome};
}

// Where the next event of a track is written.
struct WriteCursor {
    char* End = nullptr;
    long LastTick = 0;
};

// Measures every track in one pass, so that the file is written in one buffer of its exact
// size through one pointer per track: appending piece by piece would cost more than the rest.
std::array<TrackLayout, kTracks> Measure(const Performance& p) {
    struct Measured {
        std::size_t Events = 0, Bytes = 0;
        long LastTick = 0;
    };
    std::array<Measured, kTracks> measured{};
    ForEachEvent(p, measured, [&](Measured& t, const PerformanceEvent& e) {
        ++t.Events;
        const auto delta = static_cast<unsigned long>(e.Tick - t.LastTick);
        t.LastTick = e.Tick;
        t.Bytes +=
            static_cast<std::size_t>(VariableSize(delta)) +
            (IsChannelMessage(e.Kind) ? ChannelMessageSize(e.Kind) : MetaEventOf(p, e).size());
    });
    std::array<TrackLayout, kTracks> tracks;
    for (int t = 0; t < kTracks; ++t) {
        tracks[t].Events = measured[t].Events;
        tracks[t].Bytes = measured[t].Bytes;
        tracks[t].LastTick = measured[t].LastTick;
        tracks[t].Written = t == 0 || tracks[t].Events > 0;
    }
    return tracks;
}

} // namespace

std::string MidiFileBytes(const Performance& performance, std::string_view title) {
    std::array<TrackLayout, kTracks> tracks = Measure(performance);
    std::size_t size = kHeaderSize;
    int written = 0;
    for (int t = 0; t < kTracks; ++t) {
        TrackLayout& track = tracks[t];
        if (!track.Written)
            continue;
        ++written;
        track.Name = MetaEvent(0x03, Latin1(t == 0 ? title : kTrackNames[t]));
        track.Offset = size + 8 + 1 + track.Name.size();
        size = track.Offset + track.Bytes +
               static_cast<std::size_t>(VariableSize(EndDelta(track, performance.EndTick))) + 3;
    }
    std::string file(size, '\0');
    char* at = file.data();
    at = std::copy_n("MThd", 4, at);
    at = PutBigEndian(at, 6, 4);
    at = PutBigEndian(at, 1, 2);
    at = PutBigEndian(at, static_cast<unsigned long>(written), 2);
    PutBigEndian(at, kMidiTicksPerQuarter, 2);

    std::array<WriteCursor, kTracks> cursors{};
    for (int t = 0; t < kTracks; ++t)
        if (tracks[t].Written)
            cursors[t].End = file.data() + tracks[t].Offset;
    ForEachEvent(performance, cursors, [&](WriteCursor& c, const PerformanceEvent& e) {
        char* out = PutVariable(c.End, static_cast<unsigned long>(e.Tick - c.LastTick));
        c.LastTick = e.Tick;
        if (IsChannelMessage(e.Kind)) {
            out = PutChannelMessage(out, e);
        } else {
            const std::string meta = MetaEventOf(performance, e);
            out = std::copy(meta.begin(), meta.end(), out);
        }
        c.End = out;
    });
    for (int t = 0; t < kTracks; ++t) {
        const TrackLayout& track = tracks[t];
        if (!track.Written)
            continue;
        char* chunk = file.data() + track.Offset - track.Name.size() - 1 - 8;
        if (cursors[t].End != file.data() + track.Offset + track.Bytes)
            throw std::logic_error("a MIDI track was measured wrong");
        char* end = PutVariable(cursors[t].End, EndDelta(track, performance.EndTick));
        end = std::copy_n("\xFF\x2F\x00", 3, end);
        std::copy_n("MTrk", 4, chunk);
        PutBigEndian(chunk + 4, static_cast<unsigned long>(end - chunk - 8), 4);
        chunk[8] = 0; // the name's delta time
        std::copy(track.Name.begin(), track.Name.end(), chunk + 9);
    }
    return file;
}

void WriteMidiFile(const std::filesystem::path& file, const Performance& performance,
                   std::string_view title) {
    ReplaceFileBytes(file, MidiFileBytes(performance, title));
}

} // namespace orvanel
