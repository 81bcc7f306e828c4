/*
 * Reads a Standard MIDI File held in memory into the player's notes, in seconds. MidiTakeNotes
 * checks the header, then has ReadTrack gather the note-ons and tempo changes of the tracks, still
 * in ticks. Only after the last track is the busiest channel chosen and a TickClock built, because
 * a tempo in one track times the notes of the others. Reader checks each read against the end of
 * the bytes, so a cut file ends in a ListeningError.
 */
#include "listening/MidiTake.h"

#include "listening/ListeningError.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

namespace orvanel {

namespace {

// Channels are counted from 0 in the status byte, so channel 10 is 9 here.
constexpr int kDrumChannel = 9;
// MIDI's tempo until a file sets one: 500000 microseconds a quarter note, 120 quarters a minute.
constexpr long kDefaultQuarterMicros = 500000;

struct RawNote {
    long Tick;
    int Channel, Key, Velocity;
};

// Walks the bytes from front to back. at_ never passes the size, which keeps the subtraction in
// Need from wrapping round. It holds a reference, so the string must outlive it.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }
    std::size_t Where() const { return at_; }
    void Need(std::size_t n) const {
        if (n > bytes_.size() - at_)
            throw ListeningError("the MIDI file is cut short");
    }
    int Byte() {
        Need(1);
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    // An n-byte number, highest byte first: 01 E0 gives 1 * 256 + 224 = 480.
    long Big(int n) {
        long v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | Byte();
        return v;
    }
    // Seven bits a byte, highest first, with the top bit set while more follow: 81 48 gives 1 *
    // 128 + 72 = 200. A fourth byte that still asks for more is refused.
    long Variable() {
        long v = 0;
        for (int i = 0; i < 4; ++i) {
            const int b = Byte();
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        throw ListeningError("the MIDI file holds a number too long");
    }
    // Moves past the four letters whether they match or not, so the length of an unknown chunk can
    // be read next.
    bool Tag(const char* tag) {
        Need(4);
        const bool same = bytes_.compare(at_, 4, tag) == 0;
        at_ += 4;
        return same;
    }
    void Skip(std::size_t n) {
        Need(n);
        at_ += n;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// Adds one track's note-ons and tempo changes to the lists shared by the tracks. It stops at the
// end-of-track event or at `end`, and may leave bytes unread for the caller to skip.
void ReadTrack(Reader& r, std::size_t end, std::vector<RawNote>& notes,
               std::map<long, long>& tempi) {
    long tick = 0;
    int status = 0;
    while (r.Where() < end) {
        // Each event gives its distance from the one before, so the ticks add up, also over events
        // that are passed over.
        tick += r.Variable();
        int b = r.Byte();
        if (b == 0xFF) {
            const int type = r.Byte();
            const long length = r.Variable();
            // A tempo is three bytes of microseconds a quarter note. A later one at the same tick
            // replaces the earlier, and 0 is raised to 1.
            if (type == 0x51 && length == 3)
                tempi[tick] = std::max(1L, r.Big(3));
            else
                r.Skip(static_cast<std::size_t>(length));
            if (type == 0x2F)
                return;
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            r.Skip(static_cast<std::size_t>(r.Variable()));
            continue;
        }
        int first;
        if (b & 0x80) {
            status = b;
            first = r.Byte();
        } else if (status) {
            // The status byte is left out when it repeats, so the byte just read is already the
            // first data byte.
            first = b; // running status
        } else {
            throw ListeningError("the MIDI file has data without a status");
        }
        const int kind = status & 0xF0;
        // Program change and channel pressure carry one data byte; reading two would lose step
        // with the events after them.
        const bool oneByte = kind == 0xC0 || kind == 0xD0;
        const int second = oneByte ? 0 : r.Byte();
        if (kind == 0x90 && second > 0)
            notes.push_back({tick, status & 0x0F, first & 0x7F, second & 0x7F});
    }
}

// Seconds of a tick under the tempo changes (microseconds a quarter note from each tick on).
class TickClock {
public:
    // The map gives the changes in tick order, so each one is timed by the points before it. With
    // 480 ticks a quarter, a change to 600000 at tick 960 falls at 1.0 s, and tick 1440 then at
    // 1.0 + 0.6 = 1.6 s.
    TickClock(const std::map<long, long>& tempi, int division) : division_(division) {
        points_.push_back({0, 0, kDefaultQuarterMicros});
        for (const auto& [tick, micros] : tempi) {
            const double at = Seconds(tick);
            if (tick == 0)
                points_.front().Micros = micros;
            else
                points_.push_back({tick, at, micros});
        }
    }
    double Seconds(long tick) const {
        // The last point at or before the tick. There is one, since the first point stands at tick
        // 0 and ticks do not go below it.
        auto p = std::prev(std::upper_bound(points_.begin(), points_.end(), tick,
                                            [](long t, const Point& q) { return t < q.Tick; }));
        return p->Seconds + static_cast<double>(tick - p->Tick) * static_cast<double>(p->Micros) *
                                1e-6 / division_;
    }

private:
    struct Point {
        long Tick;
        double Seconds;
        long Micros;
    };
    std::vector<Point> points_;
    int division_;
};

} // namespace

std::vector<HeardNote> MidiTakeNotes(const std::string& bytes) {
    Reader r(bytes);
    if (bytes.size() < 14 || !r.Tag("MThd"))
        throw ListeningError("not a MIDI file");
    const long header = r.Big(4);
    if (header < 6)
        throw ListeningError("not a MIDI file");
    r.Big(2); // format: every track is read alike
    const long tracks = r.Big(2);
    const long division = r.Big(2);
    r.Skip(static_cast<std::size_t>(header - 6));
    // With the top bit set the division counts frames of a second, not ticks of a quarter note,
    // and TickClock could not use it.
    if (division & 0x8000)
        throw ListeningError("MIDI files timed in SMPTE frames are not read");
    if (division == 0)
        throw ListeningError("the MIDI file has no ticks per quarter note");
    std::vector<RawNote> notes;
    std::map<long, long> tempi;
    // A file with fewer tracks than its header says is read as far as it goes.
    for (long t = 0; t < tracks && !r.AtEnd(); ++t) {
        const bool track = r.Tag("MTrk");
        const std::size_t length = static_cast<std::size_t>(r.Big(4));
        r.Need(length);
        const std::size_t end = r.Where() + length;
        if (track)
            ReadTrack(r, end, notes, tempi);
        // Reader knows only the end of the file, so an event crossing the track's end is caught
        // here, before the subtraction below could wrap.
        if (r.Where() > end)
            throw ListeningError("a MIDI track runs past its end");
        r.Skip(end - r.Where());
    }
    std::array<int, 16> perChannel{};
    for (const RawNote& n : notes)
        if (n.Channel != kDrumChannel)
            ++perChannel[n.Channel];
    // On a tie the lowest channel wins, as max_element gives the first of equals.
    const int player = static_cast<int>(std::max_element(perChannel.begin(), perChannel.end()) -
                                        perChannel.begin());
    const TickClock clock(tempi, static_cast<int>(division));
    std::vector<HeardNote> heard;
    for (const RawNote& n : notes)
        if (n.Channel == player && perChannel[player] > 0)
            heard.push_back({clock.Seconds(n.Tick), static_cast<double>(n.Key),
                             static_cast<double>(n.Velocity)});
    // The tracks were read one after another, so their notes must be merged by time; notes at the
    // same time keep the file's order.
    std::stable_sort(heard.begin(), heard.end(),
                     [](const HeardNote& a, const HeardNote& b) { return a.Time < b.Time; });
    return heard;
}

std::vector<HeardNote> ReadMidiTake(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ListeningError("cannot open the take " + file.string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return MidiTakeNotes(bytes);
}

} // namespace orvanel
