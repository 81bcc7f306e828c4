#include "export/MidiFile.h"

#include "biabfiles/FileBytes.h"

#include <algorithm>
#include <array>

namespace orvanel {

namespace {

constexpr std::array<std::string_view, 4> kTrackNames = {"", "Melody", "Chords", "Metronome"};
constexpr long kMicrosecondsPerMinute = 60'000'000;

// The file's bytes, written through a pointer into room made ahead: appending to a string
// piece by piece costs more than everything else in a MIDI export.
class MidiBytes {
public:
    explicit MidiBytes(std::size_t expected) { buffer_.resize(expected); }
    // Room for at least n more bytes; Advance(end) keeps what was written up to end.
    char* Room(std::size_t n) {
        if (at_ + n > buffer_.size())
            buffer_.resize(std::max(2 * buffer_.size(), at_ + n));
        return buffer_.data() + at_;
    }
    void Advance(const char* end) { at_ = static_cast<std::size_t>(end - buffer_.data()); }
    std::size_t Size() const { return at_; }
    char* At(std::size_t offset) { return buffer_.data() + offset; }
    std::string Take() {
        buffer_.resize(at_);
        return std::move(buffer_);
    }

private:
    std::string buffer_;
    std::size_t at_ = 0;
};

char* PutBigEndian(char* at, unsigned long value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        *at++ = static_cast<char>((value >> (8 * i)) & 0xFF);
    return at;
}

// Writes a variable-length quantity at `at`; returns the end.
char* PutVariable(char* at, unsigned long value) {
    if (value < 0x80) { // nearly every delta time
        *at = static_cast<char>(value);
        return at + 1;
    }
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

// A delta time, then a meta event with its data.
void PutMeta(MidiBytes& out, unsigned long delta, std::uint8_t type, std::string_view data) {
    char* at = PutVariable(out.Room(data.size() + 16), delta);
    *at++ = static_cast<char>(0xFF);
    *at++ = static_cast<char>(type);
    at = PutVariable(at, data.size());
    out.Advance(std::copy(data.begin(), data.end(), at));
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

// A channel message, nearly all of a file: one data byte, or two.
void PutChannel(MidiBytes& out, long delta, int status, int data1, int data2 = -1) {
    char* at = PutVariable(out.Room(8), static_cast<unsigned long>(delta));
    *at++ = static_cast<char>(status);
    *at++ = static_cast<char>(data1);
    if (data2 >= 0)
        *at++ = static_cast<char>(data2);
    out.Advance(at);
}

// One event with its delta time.
void PutEvent(MidiBytes& out, const Performance& p, const PerformanceEvent& e, long delta) {
    const auto meta = [&](std::uint8_t type, std::initializer_list<int> values) {
        char data[4];
        char* end = data;
        for (int v : values)
            *end++ = static_cast<char>(v);
        PutMeta(out, static_cast<unsigned long>(delta), type, {data, end});
    };
    switch (e.Kind) {
    case PerformanceKind::Program:
        return PutChannel(out, delta, 0xC0 | e.Channel, e.Value);
    case PerformanceKind::NoteOff:
        return PutChannel(out, delta, 0x80 | e.Channel, e.Value, 0);
    case PerformanceKind::NoteOn:
        return PutChannel(out, delta, 0x90 | e.Channel, e.Value, e.Velocity);
    case PerformanceKind::Tempo: {
        const long micros = kMicrosecondsPerMinute / e.Value;
        return meta(0x51, {static_cast<int>(micros >> 16 & 0xFF),
                           static_cast<int>(micros >> 8 & 0xFF), static_cast<int>(micros & 0xFF)});
    }
    case PerformanceKind::TimeSignature:
        return meta(0x58, {e.Value, 2, 24, 8}); // quarter-note beats, 24 clocks a click
    case PerformanceKind::KeySignature:
        return meta(0x59, {e.Value, 0});
    case PerformanceKind::Marker:
        return PutMeta(out, static_cast<unsigned long>(delta), 0x06,
                       Latin1(p.Texts.at(static_cast<std::size_t>(e.Value))));
    }
}

// One track chunk: its name, its events, the end of track at the performance's end.
class TrackChunk {
public:
    TrackChunk(std::size_t expected, std::string_view name) : bytes_(expected) {
        bytes_.Advance(bytes_.Room(8) + 8); // "MTrk" and the length, filled in at the end
        PutMeta(bytes_, 0, 0x03, Latin1(name));
    }
    void Add(const Performance& p, const PerformanceEvent& e) {
        PutEvent(bytes_, p, e, e.Tick - last_);
        last_ = e.Tick;
    }
    std::string Finish(long endTick) {
        PutMeta(bytes_, static_cast<unsigned long>(std::max(endTick - last_, 0L)), 0x2F, {});
        std::copy_n("MTrk", 4, bytes_.At(0));
        PutBigEndian(bytes_.At(4), bytes_.Size() - 8, 4);
        return bytes_.Take();
    }

private:
    MidiBytes bytes_;
    long last_ = 0;
};

} // namespace

std::string MidiFileBytes(const Performance& performance, std::string_view title) {
    // Every track's events in one pass over the performance.
    constexpr int kTracks = static_cast<int>(kTrackNames.size());
    std::array<std::size_t, kTracks> counts{};
    for (const PerformanceEvent& e : performance.Events)
        ++counts[static_cast<int>(e.Track)];
    std::vector<TrackChunk> chunks;
    for (int t = 0; t < kTracks; ++t)
        chunks.emplace_back(5 * counts[t] + 64, // about a note's bytes an event
                            t == 0 ? title : kTrackNames[t]);
    for (const PerformanceEvent& e : performance.Events)
        chunks[static_cast<int>(e.Track)].Add(performance, e);
    // The conductor, then each part that plays.
    std::vector<std::string> tracks;
    std::size_t size = 14;
    for (int t = 0; t < kTracks; ++t)
        if (t == 0 || counts[t] > 0)
            size += tracks.emplace_back(chunks[t].Finish(performance.EndTick)).size();
    MidiBytes out(size);
    char* at = out.Room(14);
    at = std::copy_n("MThd", 4, at);
    at = PutBigEndian(at, 6, 4);
    at = PutBigEndian(at, 1, 2);
    at = PutBigEndian(at, tracks.size(), 2);
    at = PutBigEndian(at, kMidiTicksPerQuarter, 2);
    for (const std::string& track : tracks)
        at = std::copy(track.begin(), track.end(), at);
    out.Advance(at);
    return out.Take();
}

void WriteMidiFile(const std::filesystem::path& file, const Performance& performance,
                   std::string_view title) {
    ReplaceFileBytes(file, MidiFileBytes(performance, title));
}

} // namespace orvanel
