/*
 * Checks how scales are joined into a song and how that song becomes a file. BuildSong takes
 * loaded inputs and parameters and returns the events, chords, markers and finished bytes, which
 * the tests compare with counted values, with a file spelled out byte by byte, or with what a
 * reader finds in them. The later tests start from a library on disk: the fixture fills it,
 * LoadSongInputs reads the rows by their IDs, and GenerateSong writes into the target folder. Bar
 * and event limits, refusals and the survival of former files run through both parts.
 */
#include "generator/SongAssembly.h"

#include "biabfiles/BiabFile.h"
#include "biabfiles/HexBytes.h"
#include "biabfiles/SlotReader.h"
#include "generator/Schema.h"
#include "store/LibraryStore.h"
#include "support/SongFixtures.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <tuple>

namespace orvanel {
namespace {

const StepList kMajor = {2, 2, 1, 2, 2, 2, 1};
// Codes of note values as a pattern stores them. At 120 ticks a beat the two whole values last 480
// ticks, one bar of 4/4.
constexpr std::uint8_t kWholeRest = 24, kWhole = 0, kQuarter = 2, kDottedHalf = 7, kSixteenth = 4;

using test::Inputs;

// One pitch per tonic (a one-degree scale in one octave) held for `bars` whole bars of 4/4:
// rests, then a whole note.
SongInputs BarsPerScale(int bars) {
    std::vector<std::uint8_t> pattern(bars - 1, kWholeRest);
    pattern.push_back(kWhole);
    return Inputs({12}, pattern, 60, 71);
}

GenerationParams Params(std::vector<int> tonics) {
    GenerationParams p;
    p.Tonics = std::move(tonics);
    return p;
}

using ChordT = std::tuple<int, int, int>; // type, root, slot
// Plain tuples let gtest compare and print whole lists. Roots count from 1 for C, and there are
// four slots to a bar.
std::vector<ChordT> Chords(const BuiltSong& s) {
    std::vector<ChordT> out;
    for (const BiabChord& c : s.Chords)
        out.emplace_back(c.ChordType, c.Root, c.Position);
    return out;
}

using MarkerT = std::pair<int, int>;
// In the expected lists a section that begins at bar 0 has its marker at bar 4, and the value is
// the written tonic plus 1.
std::vector<MarkerT> Markers(const BuiltSong& s) {
    std::vector<MarkerT> out;
    for (const BiabMarker& m : s.Markers)
        out.emplace_back(m.Bar, m.Value);
    return out;
}

TEST(SongAssembly, SingleScale) {
    const SongInputs in = Inputs(kMajor, {kQuarter}, 60, 72);
    GenerationParams p = Params({0});
    p.SilenceBars = 3;
    p.Tempo = 300;
    const BuiltSong song = BuildSong(in, p);
    // Fifteen quarters are 1800 ticks, or 3.75 bars of 480, so the song is rounded up to 4 bars
    // and the filler adds the missing 120 ticks.
    EXPECT_EQ(song.Bars, 4);
    EXPECT_EQ(song.Scales, 1);
    EXPECT_EQ(song.Notes, 15);
    ASSERT_EQ(song.Events.size(), 16u); // 15 notes and the filler; no silent bars
    // 144 is 0x90, a note-on, and 176 is 0xB0, a control change, which the filler uses to pass
    // time without sounding.
    EXPECT_EQ(song.Events[0].Status, 144);
    EXPECT_EQ(song.Events[0].Data1, 60);
    EXPECT_EQ(song.Events[0].Data2, 90);
    EXPECT_EQ(song.Events[0].Duration, 96);
    EXPECT_EQ(song.Events.back().Status, 176);
    EXPECT_EQ(song.Events.back().Advance, 120);
    EXPECT_EQ(Chords(song), (std::vector<ChordT>{{6, 1, 0}}));
    EXPECT_TRUE(song.Markers.empty());

    // The bytes are read back to see that the title, key, tempo and style in the file agree with
    // the song.
    TBiabFile f;
    f.ReadSongBytes(song.Bytes);
    EXPECT_TRUE(f.Valid);
    EXPECT_EQ(f.Title, "Orvanel");
    EXPECT_EQ(f.KeyName, "C");
    EXPECT_EQ(f.Tempo, 300);
    EXPECT_EQ(f.StyleFile, "SCALES.STY");
}

// Two bytes, low one first; higher bits are dropped, so the value must lie within 0 to 65535. The
// braces build the string from two characters, so a zero byte is kept.
std::string Le16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

// The worked example as a whole file: 4/4, C major over 60..72, quarter notes, a chord per bar.
TEST(SongAssembly, WorkedExampleWholeFile) {
    using test::Hex;
    using test::Repeat;
    GenerationParams p = Params({0});
    p.ChordPerBar = true;
    p.Choruses = 1;
    const BuiltSong song = BuildSong(Inputs(kMajor, {kQuarter}, 60, 72), p);

    std::string expected = Hex("49 07") + "Orvanel" + Hex("00 35 01 01 50 00") +
                           Hex("01 01 00 03 01 00 FA") +
                           Hex("06 00 03 40 00 03 20 00 03 13 00 FF 00 FF 00 FF 00 F2") +
                           Hex("01 00 03 08 00 03 0C 00 03 05 00 FF 00 FF 00 FF 00 F2") +
                           Hex("01 01 04 01 01 00 01 20 25 28 0B 0B 0B 0B") + Repeat("00 FF", 26) +
                           Hex("00 29 42 0A") + "SCALES.STY" +
                           Hex("00 01 F9 00 FF 00 0D 11 00 FF") + Repeat("00 FF", 7) +
                           Hex("00 13 01 01 01 00 04 01 E1 00 C8 A0 B0 C0 E2 00 2D 77 00 02 E1 00 "
                               "C8 A0 B0 C0 E2 00 2D 77") +
                           Repeat("00 FF", 12) + Hex("00 1B 01 00 01 01") + Repeat("00 FF", 19) +
                           Hex("00 26 17 04 01") + Repeat("00 FF", 7) + Hex("00 A0 A0 B0 C1");
    // The offset at which the events begin. It is taken before anything else is appended, because
    // the end of the file repeats it.
    const int p0 = static_cast<int>(expected.size());
    expected += Le16(960) + Le16(0);
    int time = 960;
    for (int pitch : {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60}) {
        // The time written after a note belongs to the event that follows it. The first note has
        // the 960 written above, and the last pass writes 960 + 15 * 120 = 2760 for the filler.
        // These times stay below 65536, so the upper half is zero.
        time += 120;
        expected +=
            Hex("90") + static_cast<char>(pitch) + Hex("5A 00 60 00 00 00") + Le16(time) + Le16(0);
    }
    // The count of 17 at the end is the 15 notes and the filler, plus one.
    expected += Hex("B0 56 25 00 00 00 90 1B FF 01 0F") + Repeat("00", 8) + Le16(p0) + Le16(17);
    // As hex text, a mismatch can be read in the failure message.
    EXPECT_EQ(test::ToHex(song.Bytes), test::ToHex(expected));
}

// A chord belongs to the note that starts with the bar. Dotted halves last 360 ticks and meet a
// bar line again only after 1440 ticks, which is three bars and four notes, hence chords at slots
// 0, 12, 24 and 36.
TEST(SongAssembly, ChordsPerBar) {
    const struct {
        const char* name;
        std::uint8_t value;
        std::vector<ChordT> chords;
    } cases[] = {
        {"quarters", kQuarter, {{6, 1, 0}, {64, 8, 4}, {32, 12, 8}, {19, 5, 12}}},
        // Bars that begin inside a dotted half get no chord.
        {"dotted halves", kDottedHalf, {{6, 1, 0}, {64, 8, 12}, {32, 12, 24}, {19, 5, 36}}},
        // Bars 0, 2, 4, 6 begin with a rest: they take the chord of the note after it.
        {"rest first",
         kWholeRest,
         {{6, 1, 0},
          {6, 1, 4},
          {64, 8, 8},
          {64, 8, 12},
          {32, 12, 16},
          {32, 12, 20},
          {19, 5, 24},
          {19, 5, 28}}},
    };
    for (const auto& c : cases) {
        GenerationParams p = Params({0});
        p.ChordPerBar = true;
        std::vector<std::uint8_t> pattern = {c.value};
        // The four quarters fill the bar after the rest, so that each pass of the pattern begins
        // on a bar line.
        if (c.value == kWholeRest)
            pattern = {kWholeRest, kQuarter, kQuarter, kQuarter, kQuarter};
        EXPECT_EQ(Chords(BuildSong(Inputs(kMajor, pattern, 60, 72), p)), c.chords) << c.name;
    }
}

// A scale and its silent bar take 29 + 1 = 30 bars, so eight of them fill 240. A ninth would run
// to bar 269, past the 253 a song file holds, and the circle ends although four tonics are left.
TEST(SongAssembly, CircleStopsBefore250Bars) {
    GenerationParams p = Params({0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7});
    p.SilenceBars = 1;
    const BuiltSong song = BuildSong(BarsPerScale(29), p);
    EXPECT_EQ(song.Scales, 8);
    EXPECT_EQ(song.Bars, 240);
    EXPECT_EQ(Markers(song),
              (std::vector<MarkerT>{
                  {4, 1}, {34, 6}, {64, 11}, {94, 4}, {124, 9}, {154, 2}, {184, 7}, {214, 12}}));
    ASSERT_EQ(song.Chords.size(), 8u);
    // The eighth scale begins after seven groups of 30 bars, at bar 210.
    EXPECT_EQ(song.Chords[7].Position, 4 * 210);
    EXPECT_EQ(song.Chords[7].Root, 12);
    // The song ends with the silent bar after the eighth scale.
    EXPECT_EQ(song.Events.back().Status, 176);
    EXPECT_EQ(song.Events.back().Advance, 480);
}

// Silence counts only in a circle: a single scale of 1 bar stays at 1. With 126 bars and 2 silent
// ones, a second scale would end at 254, one too many, so the song keeps one scale and 128 bars.
// The INT_MAX case must be cut without first adding it to the bars, which would overflow an int.
TEST(SongAssembly, BarLimits) {
    const struct {
        const char* name;
        int scaleBars;
        std::vector<int> tonics;
        int silence;
        int bars, scales; // 0 bars: refused
    } cases[] = {
        {"single scale of 1 bar", 1, {0}, 1, 1, 1},
        {"single scale of 251 bars", 251, {0}, 1, 251, 1},
        {"single scale of 253 bars", 253, {0}, 1, 253, 1},
        {"single scale of 254 bars", 254, {0}, 1, 0, 0},
        {"first scale over 125 bars", 126, {0, 5}, 2, 128, 1},
        {"first scale of 254 bars in a circle", 254, {0, 5}, 1, 0, 0},
        // Silent bars end where the song file does.
        {"silent bars cut at 253", 252, {0, 5}, 2, 253, 1},
        {"silence of INT_MAX bars", 1, {0, 5}, std::numeric_limits<int>::max(), 253, 1},
        {"no silence", 29, {0, 7}, 0, 58, 2},
    };
    for (const auto& c : cases) {
        GenerationParams p = Params(c.tonics);
        p.SilenceBars = c.silence;
        if (c.bars == 0) {
            EXPECT_THROW(BuildSong(BarsPerScale(c.scaleBars), p), GenerationError) << c.name;
            continue;
        }
        const BuiltSong song = BuildSong(BarsPerScale(c.scaleBars), p);
        EXPECT_EQ(song.Bars, c.bars) << c.name;
        EXPECT_EQ(song.Scales, c.scales) << c.name;
        // Read slot by slot, the file ends its bars where the song does.
        const test::SlotSong slots = test::ReadSlots(song.Bytes);
        EXPECT_EQ(slots.Bars, c.bars) << c.name;
        // The last bar type stands one bar after the end of the song, so the longest song of 253
        // bars puts it at 254.
        EXPECT_EQ(slots.BarTypes.rbegin()->first, c.bars + 1) << c.name;
        EXPECT_EQ(slots.ChordTypes.size(), song.Chords.size()) << c.name;
    }
}

// Scales of one circle differ in length: a later scale longer than the first may not fit.
TEST(SongAssembly, CircleEndsBeforeAScaleThatPassesTheSongFile) {
    // Octaves in 60..72: C gives 60 72 60, F only 65; each note takes 70 bars.
    std::vector<std::uint8_t> pattern(69, kWholeRest);
    pattern.push_back(kWhole);
    // F takes 70 bars and C three times 70, so C would end at bar 280. The circle stops there and
    // does not go on to the second F, which would have fitted.
    GenerationParams p = Params({5, 0, 5});
    p.ChordPerBar = true;
    const BuiltSong song = BuildSong(Inputs({12}, pattern, 60, 72), p);
    EXPECT_EQ(song.Scales, 1);
    EXPECT_EQ(song.Bars, 70);
    EXPECT_EQ(song.Notes, 1);
    EXPECT_EQ(Markers(song), (std::vector<MarkerT>{{4, 6}}));
    // A chord on each bar of F (each begins with a rest before 65), none of C.
    ASSERT_EQ(song.Chords.size(), 70u);
    EXPECT_EQ(Chords(song).back(), ChordT(1, 6, 4 * 69));
    // The sum of the advances shows that nothing of the dropped scale is left among the events.
    long ticks = 0;
    for (const BiabEvent& e : song.Events)
        ticks += e.Advance;
    EXPECT_EQ(ticks, 70 * 480);
}

TEST(SongAssembly, TransposingInstrument) {
    GenerationParams p = Params({0, 2});
    const BuiltSong song = BuildSong(Inputs(kMajor, {kQuarter}, 60, 72, 10), p);
    TBiabFile f;
    f.ReadSongBytes(song.Bytes);
    EXPECT_EQ(f.KeyName, "Bb");
    // Markers keep the written tonics, C as 1 and D as 3, while chords and notes sound 10
    // semitones higher: C becomes B-flat, root 11, and D becomes C, root 1.
    EXPECT_EQ(Markers(song), (std::vector<MarkerT>{{4, 1}, {8, 3}}));
    EXPECT_EQ(std::get<1>(Chords(song)[0]), 11);
    EXPECT_EQ(std::get<1>(Chords(song)[1]), 1);
    EXPECT_EQ(song.Events[0].Data1 % 12, 10);
}

// A whole note of 480 ticks reaches into a second bar of 360, so the song has 2 + 1 + 2 = 5 bars.
// The second scale begins at bar 3 and its chord at slot 12, not 9, since slots stay at four per
// bar. A chord per bar changes nothing, as the bars in between begin inside a held note or in
// silence.
TEST(SongAssembly, ThreeBeatsUseFourChordSlotsPerBar) {
    for (bool perBar : {false, true}) {
        GenerationParams p = Params({0, 7});
        p.BeatsPerBar = 3;
        p.SilenceBars = 1;
        p.ChordPerBar = perBar;
        const BuiltSong song = BuildSong(Inputs({12}, {kWhole}, 60, 71), p);
        EXPECT_EQ(song.Bars, 5);
        EXPECT_EQ(Chords(song), (std::vector<ChordT>{{1, 1, 0}, {1, 8, 12}})) << perBar;
    }
}

// F has no pitch in 60..61. It leaves neither a marker nor a silent bar of its own, so D-flat
// follows after a single silent bar: 1 + 1 + 1 = 3 bars.
TEST(SongAssembly, ScaleWithoutNotesIsSkipped) {
    GenerationParams p = Params({0, 5, 1});
    p.SilenceBars = 1;
    const BuiltSong song = BuildSong(Inputs({12}, {kWhole}, 60, 61), p);
    EXPECT_EQ(song.Scales, 2);
    EXPECT_EQ(song.Bars, 3);
    EXPECT_EQ(Markers(song), (std::vector<MarkerT>{{4, 1}, {6, 2}}));
    EXPECT_EQ(Chords(song), (std::vector<ChordT>{{1, 1, 0}, {1, 2, 8}}));
}

// The messages are matched in part, so their wording around the given words is free. A list of
// steps must add up to more than 0, or repeating it would not climb.
TEST(SongAssembly, Refusals) {
    const struct {
        const char* name;
        SongInputs in;
        GenerationParams params;
        const char* message;
    } cases[] = {
        {"no note", Inputs({12}, {kWhole}, 60, 60), Params({5, 7}), "no scale produced a note"},
        {"all rests", Inputs(kMajor, {24, 25}, 60, 72), Params({0}), "no sounding note value"},
        {"empty pattern", Inputs(kMajor, {}, 60, 72), Params({0}), "no sounding note value"},
        {"only values without lengths", Inputs(kMajor, {11, 23}, 60, 72), Params({0}),
         "no sounding note value"},
        {"empty step list", Inputs({}, {kWhole}, 60, 72), Params({0}), "step list"},
        {"steps adding to 0", Inputs({3, -3}, {kWhole}, 60, 72), Params({0}), "step list"},
        {"steps adding below 0", Inputs({-12, 6}, {kWhole}, 60, 72), Params({0}), "step list"},
        {"no tonic", Inputs(kMajor, {kWhole}, 60, 72), Params({}), "no tonic"},
        {"tonic 12", Inputs(kMajor, {kWhole}, 60, 72), Params({12}), "tonic 12"},
        {"254 bars", BarsPerScale(254), Params({0}), "254 bars; a song file holds at most 253"},
    };
    for (const auto& c : cases) {
        // A plain EXPECT_THROW would not show the message. An exception of another type is not
        // caught here and fails the test.
        try {
            BuildSong(c.in, c.params);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const GenerationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    GenerationParams zeroBeats = Params({0});
    zeroBeats.BeatsPerBar = 0;
    EXPECT_THROW(BuildSong(Inputs(kMajor, {kWhole}, 60, 72), zeroBeats), GenerationError);
}

// The chromatic scale over all 128 pitches, in twelve keys and 40 choruses, passes the event limit
// by far. The number offered in the message is tried out from both sides: that many choruses must
// build, and one more must be refused.
TEST(SongAssembly, TooManyEventsSaysHowManyChorusesFit) {
    const SongInputs in = Inputs(StepList(12, 1), {kSixteenth}, 0, 127);
    GenerationParams p = Params({0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7});
    p.Choruses = 40;
    std::string message;
    try {
        BuildSong(in, p);
    } catch (const GenerationError& e) {
        message = e.what();
    }
    const std::size_t at = message.find("at most ");
    ASSERT_NE(at, std::string::npos) << message;
    // The eight characters skipped are the length of the searched words, and stoi stops at the
    // first character after the digits.
    const int fit = std::stoi(message.substr(at + 8));
    p.Choruses = fit;
    const BuiltSong song = BuildSong(in, p);
    // The limit holds for the events of one chorus times the choruses, plus one, the same extra
    // one as in the count of the worked example.
    EXPECT_LE(static_cast<long>(song.Events.size()) * fit + 1, 65535);
    p.Choruses = fit + 1;
    EXPECT_THROW(BuildSong(in, p), GenerationError);
}

// Generation from a library file into a Band-in-a-Box folder.
class GenerateFromLibrary : public ::testing::Test {
protected:
    // The library file must exist before it is opened. Each Append returns the ID of its row, and
    // the parameters refer to the rows by these IDs alone, so a test can break one link by
    // changing one number.
    void SetUp() override {
        TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path()));
        db = std::make_unique<TdmDB>(dir.Path());
        ModeRow mode;
        mode.Name = "Ionian";
        mode.Data = {2, 2, 1, 2, 2, 2, 1};
        params.ModeID = db->Modes().Append(mode);
        SchemaRow schema;
        schema.Name = "Plain";
        schema.StepUp = schema.StepDown = 1;
        params.SchemaID = db->Schemas().Append(schema);
        RhythmRow rhythm;
        rhythm.Data = {kQuarter};
        params.PatternID = db->Rhythms().Append(rhythm);
        InstrumentRow flute;
        flute.Name = "Flute";
        flute.MinRange = 60;
        flute.MaxRange = 72;
        flute.Transpose = 0;
        params.InstrumentID = db->Instruments().Append(flute);
        params.Tonics = {0};
        params.BiabFolder = dir.Path();
    }
    // Binary mode keeps the bytes unchanged on each platform. A missing file reads as an empty
    // string.
    std::string SongFile() const {
        std::ifstream in(dir / kSongFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Members are destroyed in reverse order, so the database is gone before the folder that holds
    // its file.
    test::TempDir dir;
    std::unique_ptr<TdmDB> db;
    GenerationParams params;
};

TEST_F(GenerateFromLibrary, WritesTheSong) {
    const GenerationResult r = GenerateSong(*db, params);
    EXPECT_EQ(r.File, dir / kSongFileName);
    EXPECT_EQ(r.Bars, 4);
    EXPECT_EQ(r.Notes, 15);
    // The file must hold exactly the bytes that the same inputs give in memory.
    EXPECT_EQ(SongFile(), BuildSong(LoadSongInputs(*db, params), params).Bytes);
}

TEST_F(GenerateFromLibrary, WritesTheMetronomeStyleWithTheSong) {
    const MetronomeSettings metronome{{100, 70, 70, 70}, 3, 12};
    params.BeatsPerBar = 3;
    params.MetronomeStyle = metronome;
    GenerateSong(*db, params);
    EXPECT_EQ(SongFile(), BuildSong(LoadSongInputs(*db, params), params).Bytes);
    std::ifstream style(dir / kMetronomeStyleName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(style), {}),
              MetronomeStyleBytes(metronome));

    // A song that cannot be written leaves the style as it was.
    { std::ofstream(dir / kMetronomeStyleName) << "former style"; }
    // A directory that bears the song's name makes writing the song fail, without relying on file
    // permissions.
    std::filesystem::remove(dir / kSongFileName);
    std::filesystem::create_directory(dir / kSongFileName);
    EXPECT_THROW(GenerateSong(*db, params), std::runtime_error);
    std::ifstream former(dir / kMetronomeStyleName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(former), {}), "former style");
}

TEST_F(GenerateFromLibrary, MissingInstrumentUsesTheDefaultRange) {
    // Both an ID that stands for no instrument and one that is not in the library fall back to
    // 48..96 without transposition.
    for (int id : {-1, 999}) {
        params.InstrumentID = id;
        const SongInputs in = LoadSongInputs(*db, params);
        EXPECT_EQ(std::tie(in.MinRange, in.MaxRange, in.Transpose), std::make_tuple(48, 96, 0));
    }
}

TEST_F(GenerateFromLibrary, RefusalsLeaveTheFormerSong) {
    { std::ofstream(dir / kSongFileName) << "former song"; }
    const struct {
        const char* name;
        // A pointer to a member lets one loop break a different ID in each case while the others
        // stay valid.
        std::int32_t GenerationParams::*field;
        const char* message;
    } cases[] = {
        {"mode", &GenerationParams::ModeID, "no mode with ID 999"},
        {"schema", &GenerationParams::SchemaID, "no schema with ID 999"},
        {"pattern", &GenerationParams::PatternID, "no pattern with ID 999"},
    };
    for (const auto& c : cases) {
        GenerationParams p = params;
        p.*c.field = 999;
        try {
            GenerateSong(*db, p);
            ADD_FAILURE() << c.name;
        } catch (const GenerationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    GenerationParams silent = params;
    silent.Tonics = {};
    EXPECT_THROW(GenerateSong(*db, silent), GenerationError);
    // This comes after all the refusals, so it shows that none of them opened the song file for
    // writing.
    EXPECT_EQ(SongFile(), "former song");
}

TEST_F(GenerateFromLibrary, MissingFolderIsReported) {
    params.BiabFolder = dir / "no-such-folder";
    EXPECT_THROW(GenerateSong(*db, params), GenerationError);
    // The folder is not created on the way either; a mistyped path must not leave a new folder
    // behind.
    EXPECT_FALSE(std::filesystem::exists(params.BiabFolder));
}

// A stored figure of 400,000 distances that stays within the range: each group of it is far
// longer than a song file. The walk stops at the song file's events instead of growing with
// the figure, and the song is refused.
TEST_F(GenerateFromLibrary, AHugeStoredFigureStopsAtTheSongFileLimits) {
    SchemaRow schema = *db->Schemas().Find(params.SchemaID);
    // Distances are stored as bytes, so 0xFF stands for -1, and the figure moves back and forth
    // between two neighbouring entries.
    for (std::size_t i = 0; i < 400000; ++i)
        schema.SemiTonesUp.push_back(i % 2 == 0 ? 1 : 0xFF); // +1 -1 +1 -1 ...
    // The row has to be stored before the inputs are loaded, since they are read from the library
    // and not from this copy.
    db->Schemas().Update(schema);
    const SongInputs in = LoadSongInputs(*db, params);
    ASSERT_EQ(in.Schema.SemiTonesUp.size(), 400000u);

    // The walk is tried on its own first, to show that it stops by itself and that the list stays
    // within the limit.
    NoteList walk;
    EXPECT_FALSE(TSchema(in.Schema, true)
                     .Walk(BuildScalePitches(in.Steps, 0, 60, 72), walk, 60, 72, kMaxSongEvents));
    EXPECT_LE(walk.size(), static_cast<std::size_t>(kMaxSongEvents));
    // Both directions are tried because the long upward figure is then met either at once or after
    // the descent.
    for (bool downFirst : {false, true}) {
        params.DownFirst = downFirst;
        try {
            BuildSong(in, params);
            ADD_FAILURE() << "no GenerationError";
        } catch (const GenerationError& e) {
            EXPECT_NE(std::string(e.what()).find("more than 65534 events"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace orvanel
