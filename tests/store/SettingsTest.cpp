/*
 * Checks the name and value pairs in tblConfig and the settings built on them. The lower layer
 * reads and writes single texts and integers; ReadRememberedSettings, LoadCircle and their writing
 * counterparts turn those rows into typed values, with fallbacks for what is absent or out of
 * range. Tests put rows in through raw SQL or TdmDB and read them back through the higher layer,
 * so both layers must agree on key names and text forms. A new LibraryFolder keeps rows from
 * leaking between tests.
 */
#include "StoreFixture.h"
#include "store/RememberedSettings.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using test::LibraryFolder;
using test::RawSql;

// Returns how many rows carry exactly this name, which reveals duplicates that a lookup returning
// one value would hide. The result stays 0 if the query yields no row.
int ConfigRows(const TdmDB& db, const std::string& name) {
    int rows = 0;
    // Counted through the file itself, not through the store's own lookup.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.Handle(), "SELECT COUNT(*) FROM tblConfig WHERE Name = ?1", -1, &s,
                       nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on how long name lives.
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW)
        rows = sqlite3_column_int(s, 0);
    // The statement belongs to the caller's connection, which cannot be fully closed while a
    // statement is still open on it.
    sqlite3_finalize(s);
    return rows;
}

TEST(Settings, ReadConfigIntOfStoredTexts) {
    LibraryFolder lib;
    // -1 is the answer for an absent name, for text that is no number and for a stored "-1", so a
    // caller cannot tell these apart. "0" must stay distinct from them, and a leading plus sign is
    // accepted.
    RawSql(lib.File(), "INSERT INTO tblConfig VALUES ('Zero', '0'), ('Minus', '-1'), "
                       "('Plus', '+7'), ('Word', 'fast'), ('Empty', ''), ('Null', NULL);");
    TdmDB db(lib.dir.Path());
    EXPECT_EQ(db.ReadConfigInt("Absent"), -1);
    EXPECT_EQ(db.ReadConfigInt("Zero"), 0);
    EXPECT_EQ(db.ReadConfigInt("Minus"), -1);
    EXPECT_EQ(db.ReadConfigInt("Plus"), 7);
    EXPECT_EQ(db.ReadConfigInt("Word"), -1);
    EXPECT_EQ(db.ReadConfigInt("Empty"), -1);
    EXPECT_EQ(db.ReadConfigString("Null"), "");
}

TEST(Settings, NamesCompareExactlyAndKeepOneRowEach) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    db.WriteConfigString("KeyTempo", "90");
    // Nothing is stored under the lower-case name yet, so finding "90" here would mean that
    // capitals were ignored.
    EXPECT_EQ(db.ReadConfigString("keytempo"), "");
    db.WriteConfigString("keytempo", "60");
    EXPECT_EQ(db.ReadConfigString("KeyTempo"), "90");
    EXPECT_EQ(db.ReadConfigString("keytempo"), "60");

    // An integer is stored as its decimal text and replaces the earlier "90" in the same row. The
    // count is 1 because the lower-case name is a separate row.
    db.WriteConfigInt("KeyTempo", -120);
    EXPECT_EQ(db.ReadConfigString("KeyTempo"), "-120");
    EXPECT_EQ(ConfigRows(db, "KeyTempo"), 1);
}

TEST(Settings, ValuesAreCutTo200Characters) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    db.WriteConfigString("KeyFileSty", std::string(250, 'a'));
    EXPECT_EQ(db.ReadConfigString("KeyFileSty"), std::string(200, 'a'));
}

TEST(RememberedSettings, EmptyTableGivesTheDefaults) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    // Scale, InstrumentID and UseMetro come back as -1, the same value ReadConfigInt gives for an
    // absent name; the other fields checked here have defaults of their own.
    const RememberedSettings s = ReadRememberedSettings(db);
    EXPECT_EQ(s.Scale, -1);
    EXPECT_EQ(s.InstrumentID, -1);
    EXPECT_EQ(s.Tonic, 0);
    EXPECT_EQ(s.Chorus, "3");
    EXPECT_EQ(s.Tempo, "80");
    EXPECT_FALSE(s.AddChord);
    EXPECT_TRUE(s.AutoLoad);
    EXPECT_EQ(s.UseMetro, -1);
    EXPECT_EQ(s.MetroAccents, (std::array<std::uint8_t, 4>{80, 80, 80, 80}));
    EXPECT_EQ(s.Timebase, 16);
    EXPECT_EQ(s.BeatsPerBar, 4);
    EXPECT_EQ(s.SilenceBars, 0);
    EXPECT_EQ(s.Circle.Tonics, CircleOfFifths());
    EXPECT_EQ(s.Circle.Hint, "Generate circle of fifths");
}

TEST(RememberedSettings, OutOfRangeValuesFallBack) {
    // Lambdas without captures convert to this plain function pointer, so fields of different
    // types can share one table once each is returned as int.
    struct Case {
        const char* name;
        const char* stored;
        int expected;
        int (*field)(const RememberedSettings&);
    };
    // Pairs on both sides of a limit show where the fallback starts: tonic 11 is kept and 12
    // becomes 0, accent 127 is kept and 200 becomes 80. For the signature, 259 gives 3, which is
    // 259 - 256, while 7 gives the default of 4. The two switches treat odd numbers differently: 2
    // leaves AddChord off, but -4 leaves AutoLoad on.
    const Case cases[] = {
        {"KeyTonic", "12", 0, [](const RememberedSettings& s) { return s.Tonic; }},
        {"KeyTonic", "11", 11, [](const RememberedSettings& s) { return s.Tonic; }},
        {"KeySignature", "7", 4, [](const RememberedSettings& s) { return int(s.BeatsPerBar); }},
        {"KeySignature", "259", 3, [](const RememberedSettings& s) { return int(s.BeatsPerBar); }},
        {"KeyMetro2", "200", 80,
         [](const RememberedSettings& s) { return int(s.MetroAccents[1]); }},
        {"KeyMetro3", "127", 127,
         [](const RememberedSettings& s) { return int(s.MetroAccents[2]); }},
        {"KeyTimebase", "24", 16, [](const RememberedSettings& s) { return int(s.Timebase); }},
        {"KeyTimebase", "12", 12, [](const RememberedSettings& s) { return int(s.Timebase); }},
        {"KeySilence", "-3", 0, [](const RememberedSettings& s) { return s.SilenceBars; }},
        {"KeyAddChord", "2", 0, [](const RememberedSettings& s) { return int(s.AddChord); }},
        {"KeyAutoLoad", "0", 0, [](const RememberedSettings& s) { return int(s.AutoLoad); }},
        {"KeyAutoLoad", "-4", 1, [](const RememberedSettings& s) { return int(s.AutoLoad); }},
    };
    for (const Case& c : cases) {
        // A new library for each case keeps a value stored under the same key by the case before
        // from deciding the result.
        LibraryFolder lib;
        TdmDB db(lib.dir.Path());
        db.WriteConfigString(c.name, c.stored);
        EXPECT_EQ(c.field(ReadRememberedSettings(db)), c.expected) << c.name << "=" << c.stored;
    }
}

TEST(RememberedSettings, WrittenAtExitAndReadBack) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    // InstrumentID is left at its default, so it must read back as -1 and leave no KeyInstru row.
    // The values set here differ from the defaults, so a field that was not written would be
    // noticed.
    RememberedSettings s;
    s.Scale = 4;
    s.Mode = 9;
    s.Schema = 2;
    s.Pattern = 5;
    s.Tonic = 7;
    s.Chorus = "12";
    s.Tempo = "140";
    s.AddChord = true;
    s.AutoLoad = false;
    s.UseMetro = 2;
    s.FileSty = "JAZZFAST.STY";
    s.BeatsPerBar = 3;
    s.StyleCategory = "Jazz";
    s.BiabFolder = "/music/bb/";
    s.SilenceBars = 2;
    WriteRememberedSettings(db, s);

    const RememberedSettings r = ReadRememberedSettings(db);
    EXPECT_EQ(r.Scale, 4);
    EXPECT_EQ(r.Mode, 9);
    EXPECT_EQ(r.Schema, 2);
    EXPECT_EQ(r.Pattern, 5);
    EXPECT_EQ(r.InstrumentID, -1);
    EXPECT_EQ(r.Tonic, 7);
    EXPECT_EQ(r.Chorus, "12");
    EXPECT_EQ(r.Tempo, "140");
    EXPECT_TRUE(r.AddChord);
    EXPECT_FALSE(r.AutoLoad);
    EXPECT_EQ(r.UseMetro, 2);
    EXPECT_EQ(r.FileSty, "JAZZFAST.STY");
    EXPECT_EQ(r.BeatsPerBar, 3);
    EXPECT_EQ(r.StyleCategory, "Jazz");
    EXPECT_EQ(r.BiabFolder, "/music/bb/");
    EXPECT_EQ(r.SilenceBars, 2);
    // Only the dialogs write these; no instrument was chosen.
    for (const char* name : {"KeyInstru", "KeyCycles", "KeyIdxCycles", "KeyMetro1", "KeyTimebase"})
        EXPECT_EQ(db.ReadConfigString(name), "") << name;
}

TEST(Circles, StoredCircleGivesTonicsAndHint) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    // Index 1 selects the fourths. KeyCycles has no row yet, so the tonics cannot come from a
    // stored text.
    db.WriteConfigInt("KeyIdxCycles", 1);
    EXPECT_EQ(LoadCircle(db).Tonics, CircleOfFourths());
    EXPECT_EQ(LoadCircle(db).Hint, "Generate circle of fourths");

    EXPECT_FALSE(LoadCircle(db).RandomOrder);
    // Entries are three characters long, two digits for the tonic and a mark. In "00O07N02O" tonic
    // 7 is marked N, so it stays in the stored text but is left out of Tonics, which becomes 0, 2.
    WriteCircleSettings(db, CircleKind::Custom, ParseCircleText("00O07N02O"), true);
    EXPECT_EQ(db.ReadConfigString("KeyCycles"), "00O07N02O");
    const CircleChoice custom = LoadCircle(db);
    EXPECT_EQ(custom.Tonics, (std::vector<int>{0, 2}));
    EXPECT_EQ(custom.Hint, "Generate custom circle");
    EXPECT_TRUE(custom.RandomOrder);

    // An index that names no circle falls back to the fifths, even though KeyCycles still holds
    // the custom text.
    db.WriteConfigInt("KeyIdxCycles", 5);
    EXPECT_EQ(LoadCircle(db).Kind, CircleKind::Fifths);
}

// Text that parses fully must come back unchanged from CircleText. Damaged text loses only the
// entries that cannot be read: in "12OxyO03O" 12 is above the highest tonic, 11, and xy is not a
// number, so 03 alone remains.
TEST(Circles, CircleTextParsing) {
    EXPECT_EQ(CircleText(ParseCircleText("00O01O02O03O04O05O06O07O08O09O10O11O")),
              "00O01O02O03O04O05O06O07O08O09O10O11O");
    // An entry counts while its two digits are there; a missing mark is not played.
    const auto tail = ParseCircleText("05O1");
    // The lone "1" after "05O" lacks its second digit and is dropped.
    EXPECT_EQ(tail.size(), 1u);
    const auto unmarked = ParseCircleText("05O11");
    // ASSERT ends the test here if the size is wrong, because the next line reads the second
    // element.
    ASSERT_EQ(unmarked.size(), 2u);
    EXPECT_FALSE(unmarked[1].Played);
    // Entries that name no tonic are skipped.
    EXPECT_EQ(ParseCircleText("12OxyO03O").size(), 1u);
}

TEST(Metronome, SettingsWrittenAtOk) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    // The values are read back through ReadRememberedSettings and so have to pass its range checks
    // as well; 127 and 1 must both survive.
    WriteMetronomeSettings(db, {127, 60, 70, 1}, 12);
    const RememberedSettings r = ReadRememberedSettings(db);
    EXPECT_EQ(r.MetroAccents, (std::array<std::uint8_t, 4>{127, 60, 70, 1}));
    EXPECT_EQ(r.Timebase, 12);
}

} // namespace
} // namespace orvanel
