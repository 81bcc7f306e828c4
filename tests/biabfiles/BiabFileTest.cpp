#include "biabfiles/BiabFile.h"

#include "biabfiles/BiabEncoder.h"
#include "biabfiles/HexBytes.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

using test::Hex;

std::string Song(const std::string& title, const std::string& key, int tempo,
                 const std::string& style) {
    TBiabEncoder e;
    e.Title = title;
    e.StyleFile = style;
    e.Tempo = tempo;
    e.SetKey(key);
    std::vector<BiabEvent> events;
    TBiabEncoder::AddEvent(events, 144, 60, 90, 96, 120);
    std::string out;
    e.Write(out, events, 1);
    return out;
}

TEST(BiabFile, ReadsBackWrittenSongs) {
    const struct {
        std::string title, key;
        int tempo;
        std::string style, readStyle;
    } cases[] = {
        {"Orvanel", "D", 300, "scales.sty", "SCALES.STY"},
        {"Orvanel", "A#m", 80, "zzjazz.sty", "ZZJAZZ.STY"},
        {"", "C", 255, "abcdefgh.sty", "ABCDEFGH.STY"},
        {"A title of some length", "Bb", 500, "b.sty", "B.STY"},
    };
    for (const auto& c : cases) {
        TBiabFile f;
        f.ReadSongBytes(Song(c.title, c.key, c.tempo, c.style));
        EXPECT_TRUE(f.Valid);
        EXPECT_TRUE(f.OwnLayout);
        EXPECT_EQ(f.FormatByte, 0x49);
        EXPECT_EQ(f.Title, c.title);
        EXPECT_EQ(f.KeyName, c.key);
        EXPECT_EQ(f.Tempo, c.tempo);
        EXPECT_EQ(f.StyleFile, c.readStyle);
    }
}

// A melody block of no event at offset p: start time, eight zeros, p and the count 1.
std::string EmptyMelody(std::size_t p) {
    return Hex("C0 03 00 00") + std::string(8, '\0') + static_cast<char>(p & 0xFF) +
           static_cast<char>(p >> 8) + Hex("01 00");
}

TEST(BiabFile, HeadVariants) {
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
        std::string title, key;
        int tempo;
        std::string style;
    } cases[] = {
        {"empty", "", false, "", "", 0, ""},
        // The high tempo byte only says "plus 256".
        {"tempo high byte 2", Hex("49 01") + "T" + Hex("00 3B 01 01 2C 02 00 29 42 05") + "A.STY",
         true, "T", "C", 300, "A.STY"},
        {"built-in style number", Hex("49 01") + "T" + Hex("00 3B 08 03 50 00 42 05") + "A.STY",
         true, "T", "D", 80, "zzwaltz.sty"},
        {"key byte out of range", Hex("49 01") + "T" + Hex("00 3B 01 23 50 00"), true, "T", "", 80,
         ""},
        {"key byte 0", Hex("49 01") + "T" + Hex("00 3B 01 00 50 00"), true, "T", "", 80, ""},
        // A byte after the title that is not 0 stands alone.
        {"short filler", Hex("49 01") + "T" + Hex("07 01 01 50 00"), true, "T", "C", 80, ""},
        {"record name not ending in .STY",
         Hex("49 00 00 3C 01 01 50 00 42 05") + "A.sty" + Hex("42 06") + "AB.STY", true, "", "C",
         80, "AB.STY"},
        {"record length outside 5..12", Hex("49 00 00 3C 01 01 50 00 42 04") + ".STY", true, "",
         "C", 80, ""},
        {"cut in the title", Hex("49 05") + "Or", false, "", "", 0, ""},
        // Reading past the end while looking at a style record is a damaged file.
        {"cut in the style name", Hex("49 00 00 3C 01 01 50 00 42 0A") + "SCALES", false, "", "C",
         80, ""},
        {"cut after 42", Hex("49 00 00 3C 01 01 50 00 42"), false, "", "C", 80, ""},
        {"cut after the key", Hex("49 01") + "T" + Hex("00 3B 01 05"), false, "T", "E", 0, ""},
    };
    for (const auto& c : cases) {
        // A readable head is valid on its own; our layout also needs the melody block.
        for (const bool melody : {false, true}) {
            TBiabFile f;
            f.Title = "stale";
            f.ReadSongBytes(melody && c.valid ? c.bytes + EmptyMelody(c.bytes.size()) : c.bytes);
            EXPECT_EQ(f.Valid, c.valid) << c.name;
            EXPECT_EQ(f.OwnLayout, c.valid && melody) << c.name;
            EXPECT_EQ(f.Title, c.title) << c.name;
            EXPECT_EQ(f.KeyName, c.key) << c.name;
            EXPECT_EQ(f.Tempo, c.tempo) << c.name;
            EXPECT_EQ(f.StyleFile, c.style) << c.name;
        }
    }
}

std::string SongOf(int choruses, int notes, int tempo) {
    TBiabEncoder e;
    e.Title = "Orvanel";
    e.StyleFile = "scales.sty";
    e.Tempo = tempo;
    e.SetChorus(choruses);
    e.AddMarker(4, 1);
    std::vector<BiabEvent> events;
    for (int i = 0; i < notes; ++i)
        TBiabEncoder::AddEvent(events, 144, 60 + i, 90, 96, 120);
    TBiabEncoder::AddEvent(events, 176, 86, 37, 0, 120);
    std::string out;
    e.Write(out, events, 4);
    return out;
}

// The melody block must end the file where its start and its event count say: a song torn
// from two writers, cut or padded is not of our layout, yet its whole head reads as valid.
TEST(BiabFile, MelodyBlockMustBeWhole) {
    // 48, 32 and 64 events; a tear inside the melody of each.
    const std::string a = SongOf(3, 15, 90), b = SongOf(2, 15, 120), c = SongOf(4, 15, 120);
    const std::size_t tear = b.size() - 100;
    std::string timeGoesBack = a;
    timeGoesBack[timeGoesBack.size() - 36] = '\x7F'; // the last note's start time, high byte
    std::string statusSuffix = a;
    statusSuffix[statusSuffix.size() - 29] = '\x11'; // the last note's 00 00 after its duration
    const struct {
        const char* name;
        std::string bytes;
        bool ownLayout;
    } cases[] = {
        {"whole", a, true},
        {"no event", SongOf(0, 0, 90), true},
        {"head of one song, tail of a longer one", a.substr(0, tear) + c.substr(tear), false},
        {"head of one song, tail of a shorter one", a.substr(0, tear) + b.substr(tear), false},
        {"head of a long song, tail of a shorter one", c.substr(0, tear) + a.substr(tear), false},
        {"cut by one byte", a.substr(0, a.size() - 1), false},
        {"cut in the melody", a.substr(0, a.size() - 100), false},
        {"padded", a + '\0', false},
        {"start time going back", timeGoesBack, false},
        {"note without its 00 00", statusSuffix, false},
    };
    for (const auto& k : cases) {
        TBiabFile f;
        f.ReadSongBytes(k.bytes);
        EXPECT_TRUE(f.Valid) << k.name;
        EXPECT_EQ(f.OwnLayout, k.ownLayout) << k.name;
        EXPECT_EQ(f.Title, "Orvanel") << k.name;
        EXPECT_EQ(f.StyleFile, "SCALES.STY") << k.name;
    }
}

TEST(BiabFile, ReadsFilesAndClearsForMissingOnes) {
    test::TempDir dir;
    const auto file = dir / "Orvanel.mgu";
    { std::ofstream(file, std::ios::binary) << Song("Orvanel", "Eb", 120, "scales.sty"); }
    TBiabFile f;
    f.ReadSong(file);
    EXPECT_TRUE(f.Valid);
    EXPECT_EQ(f.KeyName, "Eb");
    f.ReadSong(dir / "missing.mgu");
    EXPECT_FALSE(f.Valid);
    EXPECT_EQ(f.Title, "");
    EXPECT_EQ(f.FormatByte, 0);
}

} // namespace
} // namespace orvanel
