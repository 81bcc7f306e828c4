/*
 * Builds a Band-in-a-Box song file in memory, front to back. Chords, markers and events are
 * collected first; Write then lays them out in the file's fixed order, from title and tempo
 * through bar types, two chord arrays, style name and markers to the melody. Sparse arrays code a
 * run of empty slots as 0 and a count, so their writers track the slots used and fill up the rest.
 * The event count goes into both the head and the tail, where the reader in BiabFile compares the
 * two.
 */
#include "biabfiles/BiabEncoder.h"

#include "biabfiles/BiabFile.h"
#include "biabfiles/ByteOut.h"
#include "music/Pitch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace orvanel {

namespace {

using namespace byteout;

// One of the two 1020-slot chord arrays: the chord list read through `field`.
template <typename Field>
void WriteChordArray(std::string& out, const std::vector<BiabChord>& chords, Field field) {
    // counter stays one ahead of the slots used, hence the + 1 in the closing gap. Chords at slots
    // 0 and 4 give a byte, a gap of 3, a byte and a closing gap of 1021 - 6 = 1015: 1020 slots
    // together.
    int counter = 1;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        Byte(out, field(chords[i]));
        ++counter;
        if (i + 1 < chords.size() && chords[i + 1].Position != chords[i].Position + 1) {
            const int gap = (chords[i + 1].Position - chords[i].Position - 1) & 0xFFFF;
            WriteSlotGap(out, gap);
            counter += gap;
        }
    }
    WriteSlotGap(out, (kChordSlots + 1 - counter) & 0xFFFF);
}

void WriteMarkers(std::string& out, const std::vector<BiabMarker>& markers) {
    if (markers.empty()) {
        EmptyPairs(out, 7);
        Bytes(out, {0x00, 0xA0});
        return;
    }
    // Slots used, counting the four empty ones before the first marker. The closing gap shrinks by
    // as much, so what follows keeps its slot: markers at bars 1 and 9 take 4 + 1 + 7 + 1 = 13 and
    // leave 105. The sum must not pass 118, as that gap is one byte.
    int taken = 0;
    Bytes(out, {0x00, 0xFF, 0x00, 0xFF});
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (i == 0) {
            Bytes(out, {0x00, 0x04});
            taken += 4;
        } else {
            const int d = markers[i].Bar - markers[i - 1].Bar - 1;
            if (d >= 1) {
                Bytes(out, {0x00, d});
                taken += d;
            }
        }
        Byte(out, markers[i].Value);
        ++taken;
    }
    Bytes(out, {0x00, 0xFF, 0x00, 0xFF, 0x00, 118 - taken});
    Bytes(out, {0x01, 0x01, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x77, 0xFF});
}

// Little-endian stores into a buffer: the melody is most of the file.
unsigned char* Put16(unsigned char* at, int v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
    return at + 2;
}

unsigned char* Put32(unsigned char* at, std::int32_t v) {
    return Put16(Put16(at, v), v >> 16);
}

// An event's record is its 8 bytes, the same in every chorus, then the next event's start time.
constexpr std::size_t kEventHead = 8;
constexpr std::size_t kEventRecord = kEventHead + 4;

// The part of a record that does not depend on the chorus, made once per event and copied for each
// chorus; Advance stays apart because the start times it leads to differ.
struct EventHead {
    unsigned char Bytes[kEventHead];
    std::int32_t Advance;
};

std::vector<EventHead> EventHeads(const std::vector<BiabEvent>& events) {
    std::vector<EventHead> heads(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const BiabEvent& e = events[i];
        unsigned char* at = heads[i].Bytes;
        const bool note = e.Status == kNoteStatus;
        at[0] = e.Status;
        at[1] = e.Data1;
        at[2] = e.Data2;
        at[3] = 0;
        // Moves at past the duration, of which the low 16 bits are kept: at[0] and at[1] below are
        // bytes 6 and 7 of the head.
        at = Put16(at + 4, e.Duration);
        at[0] = note ? 0x00 : 0x90;
        at[1] = note ? 0x00 : 0x1B;
        heads[i].Advance = e.Advance;
    }
    return heads;
}

void WriteMelody(std::string& out, const std::vector<BiabEvent>& events, int choruses,
                 std::uint8_t beatsPerBar) {
    const std::size_t start = out.size();
    const std::size_t total = static_cast<std::size_t>(choruses) * events.size();
    std::int32_t time = beatsPerBar == 4 ? 960 : 728;
    unsigned char chunk[340 * kEventRecord];
    Put32(chunk, time);
    out.append(reinterpret_cast<const char*>(chunk), 4);
    // Records are made in a small buffer and appended a chunk at a time, so that the file's
    // buffer is written once, not cleared first.
    const std::vector<EventHead> heads = EventHeads(events);
    unsigned char* at = chunk;
    for (int c = 0; c < choruses; ++c) {
        for (const EventHead& head : heads) {
            std::memcpy(at, head.Bytes, kEventHead);
            // time runs on across choruses, so the last event's Advance also places the next
            // chorus. Two events of 120 ticks, 4 beats to the bar, start at 960 and 1080, then at
            // 1200 and 1320.
            time += head.Advance;
            at = Put32(at + kEventHead, time);
            // Equality is enough: the chunk holds exactly 340 whole records.
            if (at == std::end(chunk)) {
                out.append(reinterpret_cast<const char*>(chunk), sizeof chunk);
                at = chunk;
            }
        }
    }
    out.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(at - chunk));
    if (total > 0) {
        // The last event has no next start: its end mark takes the time's place.
        out.resize(out.size() - 4);
        Bytes(out, {0xFF, 0x01, 0x0F});
    }
    out.append(8, '\0');
    // With N events the block takes 4 + 12N - 1 + 8 + 4 = 12N + 15 bytes, or 16 when N is 0; the
    // reader checks the file size against this.
    Word(out, static_cast<int>(start));
    Word(out, static_cast<int>(total + 1));
}

// The bar-type slots: 1 in slots 0, 1 and barCount + 1 (the end marker). Readers take the
// slots one element at a time until position 255, so a zero gap (1 bar) is left out, and so is
// the filler after an end marker that already reaches position 255 (253 bars).
void WriteBarTypes(std::string& out, int barCount) {
    // 32 bars give 1 1, 0 31, 1, 0 222: the end marker lands in slot 33, and 34 + 222 fills the
    // 256 slots.
    Bytes(out, {1, 1});
    if (barCount > 1)
        Bytes(out, {0, barCount - 1});
    Byte(out, 1);
    const int end = barCount + 2;
    if (end < kBarTypeSlotsRead)
        Bytes(out, {0, kBarTypeSlots - end});
}

} // namespace

// A gap of 600 becomes 00 FF 00 FF 00 5A, that is 255 + 255 + 90; exactly 255 is still a single
// pair.
void WriteSlotGap(std::string& out, int gap) {
    Byte(out, 0);
    while (gap > 255) {
        Bytes(out, {0xFF, 0x00});
        gap -= 255;
    }
    Byte(out, gap);
}

void TBiabEncoder::SetChorus(std::int32_t count) {
    ChorusCount = std::min(count, kMaxChoruses);
}

void TBiabEncoder::SetKey(const std::string& keyName) {
    auto it = std::find(KeyNames.begin(), KeyNames.end(), keyName);
    if (it != KeyNames.end())
        KeyIndex = static_cast<std::uint8_t>(it - KeyNames.begin());
}

void TBiabEncoder::AddChord(std::uint8_t chordType, std::uint8_t root, std::int32_t position) {
    chords_.push_back({chordType, root, position});
}

void TBiabEncoder::AddMarker(std::uint8_t bar, std::uint8_t value) {
    markers_.push_back({bar, value});
}

void TBiabEncoder::AddEvent(std::vector<BiabEvent>& events, std::uint8_t status, std::uint8_t data1,
                            std::uint8_t data2, std::int32_t duration, std::int32_t advance) {
    events.push_back({status, data1, data2, duration, advance});
}

// Rounds up to beats, then to bars. With 4 beats to the bar, 4.5 beats of events count as 5, so 2
// bars, and the silent event advances the missing 3.5 beats. A range that already fills its bars
// gets no event.
int TBiabEncoder::PadToBar(std::vector<BiabEvent>& events, std::size_t firstIndex) const {
    long ticks = 0;
    for (std::size_t i = firstIndex; i < events.size(); ++i)
        ticks += events[i].Advance;
    const long beats = (ticks + kTicksPerBeat - 1) / kTicksPerBeat;
    const long bars = (beats + BeatsPerBar - 1) / BeatsPerBar;
    const long fill = static_cast<long>(BeatsPerBar) * kTicksPerBeat * bars - ticks;
    if (fill > 0)
        AddEvent(events, kControlStatus, 86, 37, 0, static_cast<std::int32_t>(fill));
    return static_cast<int>(bars);
}

void TBiabEncoder::Write(std::string& out, const std::vector<BiabEvent>& events, int barCount) {
    // Checked before out is touched, so a refused bar count leaves the caller's buffer as it was.
    if (barCount < 1 || barCount > kMaxSongBars)
        throw std::invalid_argument("a song file holds 1 to " + std::to_string(kMaxSongBars) +
                                    " bars, not " + std::to_string(barCount));
    out.clear();
    // The reader looks for a name ending in ".STY" in capitals.
    std::transform(StyleFile.begin(), StyleFile.end(), StyleFile.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (chords_.empty())
        AddChord(1, 1, 0);
    const int choruses = std::max(ChorusCount, 0);
    out.reserve(4096 + 12 * events.size() * static_cast<std::size_t>(choruses));

    const int titleLength = static_cast<int>(Title.size());
    Bytes(out, {0x49, titleLength});
    out += Title;
    // The 1 is the style number: the reader takes 2 to 24 as built-in styles and otherwise
    // searches for the name written further down.
    Bytes(out, {0, 60 - titleLength, 1, KeyIndex + 1});
    Word(out, Tempo);
    WriteBarTypes(out, barCount);
    WriteChordArray(out, chords_, [](const BiabChord& c) { return c.ChordType; });
    WriteChordArray(out, chords_, [](const BiabChord& c) { return c.Root; });
    Bytes(out, {1, 1, barCount, ChorusCount});
    Bytes(out, {0x01, 0x00, 0x01, 0x20, 0x25, 0x28, 0x0B, 0x0B, 0x0B, 0x0B});
    EmptyPairs(out, 26);
    Bytes(out, {0x00, 0x29, 0x42});
    const int styleLength = static_cast<int>(StyleFile.size());
    Byte(out, styleLength);
    out += StyleFile;
    // BLANK.STY, 9 characters, is followed by 00 02 F9. A name of 12 gets neither filler nor F9,
    // and the reader expects these same three cases.
    if (styleLength < 11)
        Bytes(out, {0x00, 11 - styleLength, 0xF9});
    else if (styleLength == 11)
        Byte(out, 0xF9);
    Bytes(out, {0x00, 0xFF, 0x00, 0x0D});
    // Must equal the count WriteMelody puts at the end, so both use the clamped choruses.
    Word(out, static_cast<int>(static_cast<long>(choruses) * events.size() + 1));
    Byte(out, 0xFF);
    EmptyPairs(out, 7);
    Bytes(out, {0x00, 0x13, 0x01, 0x01, 0x01, 0x00, 0x04, 0x01, 0xE1, 0x00,
                0xC8, 0xA0, 0xB0, 0xC0, 0xE2, 0x00, 0x2D, 0x77, 0x00, 0x02,
                0xE1, 0x00, 0xC8, 0xA0, 0xB0, 0xC0, 0xE2, 0x00, 0x2D, 0x77});
    EmptyPairs(out, 12);
    Bytes(out, {0x00, 0x1B, 0x01, 0x00, 0x01, 0x01});
    EmptyPairs(out, 19);
    Bytes(out, {0x00, 0x26, 0x17, 0x04, 0x01});
    WriteMarkers(out, markers_);
    Bytes(out, {0xA0, 0xB0, 0xC1});
    // Comes last because the reader finds the melody's offset and count from the end of the file.
    WriteMelody(out, events, choruses, BeatsPerBar);
}

} // namespace orvanel
