#include "export/MidiFile.h"

#include "biabfiles/FileBytes.h"

#include <array>

namespace orvanel {

namespace {

constexpr std::array<std::string_view, 4> kTrackNames = {"", "Melody", "Chords", "Metronome"};
constexpr long kMicrosecondsPerMinute = 60'000'000;

void PutBigEndian(std::string& out, unsigned long value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes a variable-length quantity at `at`; returns the end.
char* PutVariable(char* at, unsigned long value) {
    char bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value > 0);
    while (n > 1)
        *at++ = static_cast<char>(bytes[--n] | 0x80);
    *at++ = bytes[0];
    return at;
}

void PutVariable(std::string& out, unsigned long value) {
    char bytes[5];
    out.append(bytes, PutVariable(bytes, value));
}

void PutMeta(std::string& out, std::uint8_t type, std::string_view data) {
    out.push_back(static_cast<char>(0xFF));
    out.push_back(static_cast<char>(type));
    PutVariable(out, data.size());
    out.append(data);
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

void PutBytes(std::string& out, std::initializer_list<int> values) {
    for (int v : values)
        out.push_back(static_cast<char>(v));
}

// One event with its delta time. Channel messages, nearly all of a file, go through a small
// buffer in one append.
void PutEvent(std::string& out, const Performance& p, const PerformanceEvent& e, long delta) {
    char message[8];
    char* end = PutVariable(message, static_cast<unsigned long>(delta));
    const auto put = [&](std::initializer_list<int> values) {
        for (int v : values)
            *end++ = static_cast<char>(v);
        out.append(message, end);
    };
    switch (e.Kind) {
    case PerformanceKind::Program:
        return put({0xC0 | e.Channel, e.Value});
    case PerformanceKind::NoteOff:
        return put({0x80 | e.Channel, e.Value, 0});
    case PerformanceKind::NoteOn:
        return put({0x90 | e.Channel, e.Value, e.Velocity});
    default:
        break;
    }
    out.append(message, end);
    switch (e.Kind) {
    case PerformanceKind::Tempo: {
        std::string data;
        PutBigEndian(data, static_cast<unsigned long>(kMicrosecondsPerMinute / e.Value), 3);
        PutMeta(out, 0x51, data);
        break;
    }
    case PerformanceKind::TimeSignature: {
        std::string data;
        PutBytes(data, {e.Value, 2, 24, 8}); // quarter-note beats, 24 clocks a click
        PutMeta(out, 0x58, data);
        break;
    }
    case PerformanceKind::KeySignature: {
        std::string data;
        PutBytes(data, {e.Value, 0});
        PutMeta(out, 0x59, data);
        break;
    }
    case PerformanceKind::Marker:
        PutMeta(out, 0x06, Latin1(p.Texts.at(static_cast<std::size_t>(e.Value))));
        break;
    default:
        break;
    }
}

// Appends one track chunk: its name, its events, the end of track at the performance's end.
void PutTrack(std::string& out, const Performance& p, PerformanceTrack track,
              std::string_view name) {
    out += "MTrk";
    const std::size_t lengthAt = out.size();
    PutBigEndian(out, 0, 4); // the length, filled in below
    PutVariable(out, 0);
    PutMeta(out, 0x03, Latin1(name));
    long last = 0;
    for (const PerformanceEvent& e : p.Events) {
        if (e.Track != track)
            continue;
        PutEvent(out, p, e, e.Tick - last);
        last = e.Tick;
    }
    PutVariable(out, static_cast<unsigned long>(std::max(p.EndTick - last, 0L)));
    PutMeta(out, 0x2F, {});
    std::string length;
    PutBigEndian(length, out.size() - lengthAt - 4, 4);
    out.replace(lengthAt, 4, length);
}

bool HasEvents(const Performance& p, PerformanceTrack track) {
    for (const PerformanceEvent& e : p.Events)
        if (e.Track == track)
            return true;
    return false;
}

} // namespace

std::string MidiFileBytes(const Performance& performance, std::string_view title) {
    std::vector<PerformanceTrack> parts;
    for (auto track :
         {PerformanceTrack::Melody, PerformanceTrack::Chords, PerformanceTrack::Metronome})
        if (HasEvents(performance, track))
            parts.push_back(track);
    std::string out = "MThd";
    out.reserve(5 * performance.Events.size() + 256); // about a note's bytes an event
    PutBigEndian(out, 6, 4);
    PutBigEndian(out, 1, 2);
    PutBigEndian(out, 1 + parts.size(), 2);
    PutBigEndian(out, kMidiTicksPerQuarter, 2);
    PutTrack(out, performance, PerformanceTrack::Conductor, title);
    for (PerformanceTrack track : parts)
        PutTrack(out, performance, track, kTrackNames[static_cast<int>(track)]);
    return out;
}

void WriteMidiFile(const std::filesystem::path& file, const Performance& performance,
                   std::string_view title) {
    ReplaceFileBytes(file, MidiFileBytes(performance, title));
}

} // namespace orvanel
