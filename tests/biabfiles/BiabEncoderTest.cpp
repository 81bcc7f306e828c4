/*
 * Checks the bytes that TBiabEncoder writes, first for one complete song and then section by
 * section. A test fills an encoder, WriteSong turns it into a string, and a fixed offset or a
 * search finds the section to compare, often as hex text so that a failure is readable. Several
 * sections are slot tables: a filled slot is its own byte, and a run of empty slots is 00 followed
 * by its length, up to 255. Write also changes the encoder it is called on, so the loops build a
 * new one for each case.
 */
#include "biabfiles/BiabEncoder.h"

#include "biabfiles/HexBytes.h"
#include "biabfiles/SlotReader.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using test::Hex;
using test::Repeat;
using test::ToHex;

// Offset of the bar types in a file whose title has `titleLength` characters.
std::size_t BarTypesOffset(std::size_t titleLength) {
    // Two bytes come before the title (49 and its length) and six after it: the 00 pair, one byte,
    // the key and two tempo bytes.
    return 8 + titleLength;
}

// Offset of the first chord array in a song of one bar.
std::size_t ChordArrayOffset(std::size_t titleLength) {
    // With one bar the bar types are 01 01 01 00 FD, five bytes. Other bar counts can give another
    // length, so this offset holds for one bar only.
    return BarTypesOffset(titleLength) + 5;
}

std::string WriteSong(TBiabEncoder& e, const std::vector<BiabEvent>& events, int bars = 1) {
    // The string starts out filled so that a Write that appended instead of replacing would shift
    // every offset and fail the comparisons.
    std::string out = "previous contents";
    e.Write(out, events, bars);
    return out;
}

// The marker section lies between the constant row 00 26 17 04 01 and the bytes A0 B0 C1.
std::string MarkerSection(const std::string& file) {
    const std::size_t from = file.find(Hex("00 26 17 04 01")) + 5;
    return file.substr(from, file.find(Hex("A0 B0 C1"), from) - from);
}

std::string MelodyBlock(const std::string& file) {
    // The file ends with the block's offset and the event count, two bytes each, low byte first.
    // The unsigned casts keep a byte above 7F from turning negative and spoiling the sum: 19 01
    // gives 0x0119 = 281. The returned block still includes these four bytes.
    const std::size_t p = static_cast<unsigned char>(file[file.size() - 4]) |
                          static_cast<unsigned char>(file[file.size() - 3]) << 8;
    return file.substr(p);
}

TEST(BiabEncoder, WholeSmallSong) {
    TBiabEncoder e;
    e.Title = "Orvanel";
    e.StyleFile = "scales.sty";
    e.SetChorus(2);
    // Above 255 on purpose, so that both tempo bytes are needed: 2C 01 is 44 + 256.
    e.Tempo = 300;
    e.SetKey("D");
    e.BeatsPerBar = 4;
    e.AddChord(6, 1, 0);
    e.AddChord(64, 8, 4);
    e.AddMarker(4, 1);
    e.AddMarker(6, 6);
    std::vector<BiabEvent> events;
    TBiabEncoder::AddEvent(events, 144, 60, 90, 96, 120);
    // An advance of 360 after the note's 120 fills one bar of 4 beats at 120 ticks, so the second
    // chorus starts exactly 480 ticks after the first.
    TBiabEncoder::AddEvent(events, 176, 86, 37, 0, 360);

    // Start times run on through both choruses: 03C0 (960), 0438 (1080) after the note's 120, 05A0
    // (1440) after the filler's 360, then 0618 (1560). The last event has FF 01 0F where the next
    // start time would be. The closing count 5 is 2 events times 2 choruses plus 1, and it also
    // stands after FF 00 0D.
    const std::string expected =
        Hex("49 07") + "Orvanel" + Hex("00 35 01 03 2C 01") + Hex("01 01 01 00 FD") +
        Hex("06 00 03 40 00 FF 00 FF 00 FF 00 FA") + Hex("01 00 03 08 00 FF 00 FF 00 FF 00 FA") +
        Hex("01 01 01 02") + Hex("01 00 01 20 25 28 0B 0B 0B 0B") + Repeat("00 FF", 26) +
        Hex("00 29 42 0A") + "SCALES.STY" + Hex("00 01 F9 00") + Hex("FF 00 0D 05 00 FF") +
        Repeat("00 FF", 7) +
        Hex("00 13 01 01 01 00 04 01 E1 00 C8 A0 B0 C0 E2 00 2D 77 00 02 E1 00 C8 A0 B0 C0 E2 00 "
            "2D 77") +
        Repeat("00 FF", 12) + Hex("00 1B 01 00 01 01") + Repeat("00 FF", 19) +
        Hex("00 26 17 04 01") +
        Hex("00 FF 00 FF 00 04 01 00 01 06 00 FF 00 FF 00 6F 01 01 00 FF 00 FF 00 FF 00 77 FF") +
        Hex("A0 B0 C1") + Hex("C0 03 00 00") + Hex("90 3C 5A 00 60 00 00 00 38 04 00 00") +
        Hex("B0 56 25 00 00 00 90 1B A0 05 00 00") + Hex("90 3C 5A 00 60 00 00 00 18 06 00 00") +
        Hex("B0 56 25 00 00 00 90 1B FF 01 0F") + Repeat("00", 8) + Hex("19 01 05 00");
    const std::string written = WriteSong(e, events);
    EXPECT_EQ(ToHex(written), ToHex(expected));
    // Write puts the style name in upper case in the encoder itself, not just in the bytes.
    EXPECT_EQ(e.StyleFile, "SCALES.STY");
}

TEST(BiabEncoder, SlotGaps) {
    // A gap over 255 is split into full pairs and a rest: 600 = 255 + 255 + 90, and 90 is 5A. An
    // exact multiple such as 510 gets no extra 00 00.
    const struct {
        int gap;
        const char* bytes;
    } cases[] = {
        {1, "00 01"},         {3, "00 03"},         {255, "00 FF"},
        {256, "00 FF 00 01"}, {510, "00 FF 00 FF"}, {600, "00 FF 00 FF 00 5A"},
    };
    for (const auto& c : cases) {
        std::string out;
        WriteSlotGap(out, c.gap);
        EXPECT_EQ(ToHex(out), c.bytes) << "gap " << c.gap;
    }
}

TEST(BiabEncoder, ChordArraysCoverTheirSlots) {
    struct Chord {
        int type, root, position;
    };
    // Each array covers 1020 slots. For chords at 0, 256 and 300: one slot, a gap of 255, one
    // slot, a gap of 43 (2B), one slot, then 255 + 255 + 209 (D1) to the end. Neighbouring chords
    // have no gap between them, but a chord in the last slot, 1019, is still followed by 00 00.
    // Later positions count from the first chord, so 8 and 12 land in slots 0 and 4.
    const struct {
        std::vector<Chord> chords;
        const char* types; // the root array is the same with the roots
        const char* roots;
    } cases[] = {
        {{}, "01 00 FF 00 FF 00 FF 00 FE", "01 00 FF 00 FF 00 FF 00 FE"},
        {{{6, 1, 0}, {19, 3, 4}},
         "06 00 03 13 00 FF 00 FF 00 FF 00 FA",
         "01 00 03 03 00 FF 00 FF 00 FF 00 FA"},
        {{{6, 1, 0}, {19, 3, 1}}, "06 13 00 FF 00 FF 00 FF 00 FD", "01 03 00 FF 00 FF 00 FF 00 FD"},
        // The first chord always takes the first slot.
        {{{6, 1, 8}, {19, 3, 12}},
         "06 00 03 13 00 FF 00 FF 00 FF 00 FA",
         "01 00 03 03 00 FF 00 FF 00 FF 00 FA"},
        {{{6, 1, 0}, {19, 3, 1019}},
         "06 00 FF 00 FF 00 FF 00 FD 13 00 00",
         "01 00 FF 00 FF 00 FF 00 FD 03 00 00"},
        {{{6, 1, 0}, {19, 3, 256}, {64, 5, 300}},
         "06 00 FF 13 00 2B 40 00 FF 00 FF 00 D1",
         "01 00 FF 03 00 2B 05 00 FF 00 FF 00 D1"},
    };
    for (const auto& c : cases) {
        TBiabEncoder e;
        e.Title = "T";
        for (const Chord& ch : c.chords)
            e.AddChord(static_cast<std::uint8_t>(ch.type), static_cast<std::uint8_t>(ch.root),
                       ch.position);
        const std::string file = WriteSong(e, {});
        const std::string arrays = Hex(c.types) + Hex(c.roots);
        EXPECT_EQ(ToHex(file.substr(ChordArrayOffset(1), arrays.size())), ToHex(arrays)) << c.types;
        // The bytes right behind the root array pin its end: 01 01, the bar count 1 and the
        // default chorus count 10 (0A).
        EXPECT_EQ(file.substr(ChordArrayOffset(1) + arrays.size(), 4), Hex("01 01 01 0A"));
    }
}

TEST(BiabEncoder, BarTypeSlots) {
    // The default chord has type 1 and root 1, so the same bytes serve for both arrays.
    const std::string defaultChords = "01 00 FF 00 FF 00 FF 00 FE";
    // Slots 0, 1 and bars + 1 are filled. With 252 bars that leaves 251 (FB) empty slots before
    // the end marker in slot 253 and 2 after it, 256 in all.
    const struct {
        int bars;
        const char* bytes;
    } cases[] = {
        {1, "01 01 01 00 FD"}, // no gap of zero slots
        {2, "01 01 00 01 01 00 FC"},
        {252, "01 01 00 FB 01 00 02"},
        {253, "01 01 00 FC 01"}, // the end marker reaches slot 255: nothing after it
    };
    for (const auto& c : cases) {
        TBiabEncoder e;
        e.Title = "T";
        const std::string file = WriteSong(e, {}, c.bars);
        // The chord arrays and the bar count follow the bar types at once.
        const std::string expected = Hex(c.bytes) + Hex(defaultChords) + Hex(defaultChords) +
                                     Hex("01 01") + static_cast<char>(c.bars) + Hex("0A");
        EXPECT_EQ(ToHex(file.substr(BarTypesOffset(1), expected.size())), ToHex(expected))
            << c.bars;
    }
}

// Every song length, read back slot by slot: the bar types end where the bars do and the
// chords stay on their slots.
TEST(BiabEncoder, EveryLengthReadsBackSlotBySlot) {
    for (int bars = 1; bars <= kMaxSongBars; ++bars) {
        TBiabEncoder e;
        e.SetChorus(3);
        e.AddChord(6, 1, 0);
        if (bars > 1)
            e.AddChord(64, 8, 4 * (bars - 1));
        // Declared outside the try block so that the checks below can use it. A length that cannot
        // be read is reported and skipped, and the remaining lengths still run.
        test::SlotSong song;
        try {
            song = test::ReadSlots(WriteSong(e, {}, bars));
        } catch (const std::exception& ex) {
            ADD_FAILURE() << bars << " bars: " << ex.what();
            continue;
        }
        // With 5 bars the filled slots are 0, 1 and 6, and the second chord sits on the first beat
        // of the last bar, slot 16.
        const std::map<int, int> barTypes = {{0, 1}, {1, 1}, {bars + 1, 1}};
        std::map<int, int> types = {{0, 6}}, roots = {{0, 1}};
        if (bars > 1) {
            types[4 * (bars - 1)] = 64;
            roots[4 * (bars - 1)] = 8;
        }
        EXPECT_EQ(song.BarTypes, barTypes) << bars;
        EXPECT_EQ(song.ChordTypes, types) << bars;
        EXPECT_EQ(song.ChordRoots, roots) << bars;
        EXPECT_EQ(song.Bars, bars);
        EXPECT_EQ(song.Choruses, 3) << bars;
    }
}

TEST(BiabEncoder, RefusesBarCountsTheFileCannotHold) {
    // 255 would still fit the single byte of the bar count, but its end marker would need slot
    // 256, one past the table.
    for (int bars : {0, kMaxSongBars + 1, 255}) {
        TBiabEncoder e;
        EXPECT_THROW(WriteSong(e, {}, bars), std::invalid_argument) << bars;
    }
}

// The default chord is added to the encoder's own list during Write, so it can be seen there
// afterwards.
TEST(BiabEncoder, NoChordAddsTheDefaultChord) {
    TBiabEncoder e;
    WriteSong(e, {});
    ASSERT_EQ(e.Chords().size(), 1u);
    EXPECT_EQ(e.Chords()[0].ChordType, 1);
    EXPECT_EQ(e.Chords()[0].Root, 1);
    EXPECT_EQ(e.Chords()[0].Position, 0);
}

TEST(BiabEncoder, MarkerSections) {
    const std::string tail = "01 01 00 FF 00 FF 00 FF 00 77 FF";
    // The closing gap shrinks as the markers spread, so that the tail stays in place: from the
    // first marker to the tail there are 624 slots. For bars 4 and 34 that is 1 + 29 (1D) + 1 +
    // 255 + 255 + 83 (53).
    const struct {
        std::vector<BiabMarker> markers;
        std::string bytes;
    } cases[] = {
        {{}, ToHex(Repeat("00 FF", 7) + Hex("00 A0"))},
        {{{4, 10}, {6, 11}, {7, 12}}, "00 FF 00 FF 00 04 0A 00 01 0B 0C 00 FF 00 FF 00 6E " + tail},
        // The first marker's bar is not written; 00 04 stands for it whatever it is.
        {{{34, 1}}, "00 FF 00 FF 00 04 01 00 FF 00 FF 00 71 " + tail},
        {{{4, 1}, {34, 6}}, "00 FF 00 FF 00 04 01 00 1D 06 00 FF 00 FF 00 53 " + tail},
    };
    for (const auto& c : cases) {
        TBiabEncoder e;
        for (const BiabMarker& m : c.markers)
            e.AddMarker(m.Bar, m.Value);
        EXPECT_EQ(ToHex(MarkerSection(WriteSong(e, {}))), c.bytes);
    }
}

TEST(BiabEncoder, StyleNameLengths) {
    // Name, gap and F9 together take 12 slots, so the gap is 11 minus the name's length: 6 for
    // A.STY, 1 for SCALES.STY and none for 11 characters. A name of 12 characters takes the slot
    // of F9 as well.
    const struct {
        const char* style;
        const char* after; // bytes between the name and FF 00 0D
    } cases[] = {
        {"a.sty", "00 06 F9 00"},
        {"scales.sty", "00 01 F9 00"},
        {"abcdefg.sty", "F9 00"},
        {"abcdefgh.sty", "00"},
    };
    for (const auto& c : cases) {
        TBiabEncoder e;
        e.StyleFile = c.style;
        const std::string file = WriteSong(e, {});
        std::string upper = c.style;
        // toupper is defined only for EOF and values that fit an unsigned char, hence the inner
        // cast.
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::string expected = Hex("00 29 42") + static_cast<char>(upper.size()) + upper +
                                     Hex(c.after) + Hex("FF 00 0D");
        EXPECT_NE(file.find(expected), std::string::npos) << c.style;
    }
}

TEST(BiabEncoder, MelodyBlockStartAndEnd) {
    std::vector<BiabEvent> one;
    TBiabEncoder::AddEvent(one, 144, 72, 90, 0x12345, 30);
    // With no chorus or no event, the start time is followed directly by the eight zeros, without
    // FF 01 0F. The duration 0x12345 shows that only its low 16 bits are written, as 45 23.
    const struct {
        std::uint8_t beats;
        int choruses;
        std::vector<BiabEvent> events;
        std::string block; // without the trailing P
    } cases[] = {
        {4, 0, one, "C0 03 00 00 " + ToHex(Repeat("00", 8))},
        {3, 1, one, "D8 02 00 00 90 48 5A 00 45 23 00 00 FF 01 0F " + ToHex(Repeat("00", 8))},
        {4, 1, {}, "C0 03 00 00 " + ToHex(Repeat("00", 8))},
    };
    for (const auto& c : cases) {
        TBiabEncoder e;
        e.BeatsPerBar = c.beats;
        e.SetChorus(c.choruses);
        const std::string file = WriteSong(e, c.events);
        const std::string block = MelodyBlock(file);
        // Events are written once per chorus, and the stored count is one higher, so it is 1 even
        // for an empty melody.
        const long written = static_cast<long>(c.events.size()) * c.choruses;
        EXPECT_EQ(ToHex(block.substr(0, block.size() - 4)), c.block);
        EXPECT_EQ(static_cast<unsigned char>(block[block.size() - 2]), written + 1);
        // Row 20 holds the same count.
        EXPECT_NE(file.find(Hex("FF 00 0D") + static_cast<char>(written + 1) + '\0' + Hex("FF")),
                  std::string::npos);
    }
}

// Chorus counts above 40 are cut to 40, while 0 is kept. The case of the key's letter does not
// matter: f# is the same key as F#, and minor needs the m.
TEST(BiabEncoder, ChorusAndKeySettings) {
    TBiabEncoder e;
    e.SetChorus(55);
    EXPECT_EQ(e.ChorusCount, 40);
    e.SetChorus(0);
    EXPECT_EQ(e.ChorusCount, 0);
    e.SetKey("F#");
    EXPECT_EQ(e.KeyIndex, 14);
    e.SetKey("f#");
    EXPECT_EQ(e.KeyIndex, 14);
    e.SetKey("A#m");
    EXPECT_EQ(e.KeyIndex, 33);
}

TEST(BiabEncoder, PadToBar) {
    // A bar is 120 ticks per beat. In 4/4, advances of 250 + 250 = 500 reach into the second bar,
    // so 960 - 500 = 460 is filled. A sum that already ends on a bar line, or no event at all,
    // adds nothing.
    const struct {
        std::uint8_t beats;
        std::vector<int> advances;
        int bars;
        int fill; // 0: no event appended
    } cases[] = {
        {4, {}, 0, 0},    {4, {250, 250}, 2, 460}, {4, {480}, 1, 0},
        {4, {1}, 1, 479}, {3, {500}, 2, 220},      {3, {360, 360}, 2, 0},
    };
    for (const auto& c : cases) {
        TBiabEncoder e;
        e.BeatsPerBar = c.beats;
        std::vector<BiabEvent> events;
        // Stands before the index passed to PadToBar and must not count: its 9999 ticks would
        // change every bar count below.
        TBiabEncoder::AddEvent(events, 144, 60, 90, 9999, 9999); // before firstIndex
        for (int a : c.advances)
            TBiabEncoder::AddEvent(events, 144, 60, 90, a, a);
        const std::size_t before = events.size();
        EXPECT_EQ(e.PadToBar(events, 1), c.bars);
        if (c.fill == 0) {
            EXPECT_EQ(events.size(), before);
        } else {
            // Stops the test here if nothing was appended, since back() would then return one of
            // the notes instead of the filler.
            ASSERT_EQ(events.size(), before + 1);
            const BiabEvent& f = events.back();
            EXPECT_EQ(
                std::make_tuple(f.Status, f.Data1, f.Data2, f.Duration, f.Advance),
                std::make_tuple(std::uint8_t{176}, std::uint8_t{86}, std::uint8_t{37}, 0, c.fill));
        }
    }
}

} // namespace
} // namespace orvanel
