/*
 * Turns the bytes of a MIDI file, held in a string, into a format, a division and a list of tracks
 * with their events. One cursor moves through the whole input, and small reading lambdas advance
 * it after checking the remaining length, so the order of the calls is the order of the fields.
 * Input that breaks the expected layout ends in a std::runtime_error, not in a partial result.
 */
#pragma once
// A small reader of Standard MIDI Files for the tests: the header and every track's events
// with absolute ticks, independent of the writer's code.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel::test {

struct MidiEvent {
    long Tick = 0;
    int Status = 0;   // 0xFF for meta events
    int Type = 0;     // meta type
    std::string Data; // the data bytes after the status (and meta type and length)
};

struct MidiTrack {
    std::vector<MidiEvent> Events;
};

struct MidiRead {
    int Format = -1;
    int Division = 0;
    std::vector<MidiTrack> Tracks;
};

inline MidiRead ReadMidi(const std::string& bytes) {
    std::size_t at = 0;
    auto need = [&](std::size_t n) {
        if (at + n > bytes.size())
            throw std::runtime_error("MIDI file cut short");
    };
    auto byte = [&]() {
        need(1);
        return static_cast<int>(static_cast<unsigned char>(bytes[at++]));
    };
    // Big-endian, the first byte highest: 01 E0 gives 1 * 256 + 224 = 480.
    auto big = [&](int n) {
        long v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | byte();
        return v;
    };
    // Seven bits per byte, and a set top bit means that another byte follows: 81 48 gives 1 * 128
    // + 72 = 200. Four bytes without a last one are refused.
    auto variable = [&]() {
        long v = 0;
        for (int i = 0; i < 4; ++i) {
            const int b = byte();
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        throw std::runtime_error("variable-length number too long");
    };
    MidiRead r;
    need(14);
    if (bytes.compare(0, 4, "MThd") != 0)
        throw std::runtime_error("no MThd");
    at = 4;
    if (big(4) != 6)
        throw std::runtime_error("header length");
    r.Format = static_cast<int>(big(2));
    const long tracks = big(2);
    r.Division = static_cast<int>(big(2));
    for (long t = 0; t < tracks; ++t) {
        need(8);
        if (bytes.compare(at, 4, "MTrk") != 0)
            throw std::runtime_error("no MTrk");
        at += 4;
        const std::size_t end = at + static_cast<std::size_t>(big(4)) + 0;
        if (end > bytes.size())
            throw std::runtime_error("track past the end");
        MidiTrack track;
        long tick = 0;
        bool ended = false;
        while (at < end) {
            if (ended)
                throw std::runtime_error("events after the end of track");
            tick += variable();
            MidiEvent e;
            e.Tick = tick;
            e.Status = byte();
            if (e.Status == 0xFF) {
                e.Type = byte();
                const long n = variable();
                // This checks against the end of the file, not of the track. An event that runs
                // into the next track leaves the cursor past the track's end, and the check after
                // the loop refuses it.
                need(static_cast<std::size_t>(n));
                e.Data = bytes.substr(at, static_cast<std::size_t>(n));
                at += static_cast<std::size_t>(n);
                ended = e.Type == 0x2F;
            } else if (e.Status >= 0x80) {
                // Program change (0xC0) and channel pressure (0xD0) have one data byte; two are
                // read for the other statuses.
                const int n = (e.Status & 0xF0) == 0xC0 || (e.Status & 0xF0) == 0xD0 ? 1 : 2;
                for (int i = 0; i < n; ++i)
                    e.Data.push_back(static_cast<char>(byte()));
            } else {
                throw std::runtime_error("running status is not written");
            }
            track.Events.push_back(e);
        }
        if (at != end || !ended)
            throw std::runtime_error("track does not end with its end-of-track event");
        r.Tracks.push_back(track);
    }
    if (at != bytes.size())
        throw std::runtime_error("bytes after the last track");
    return r;
}

} // namespace orvanel::test
