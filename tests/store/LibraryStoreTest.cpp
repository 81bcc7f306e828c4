/*
 * Checks how TdmDB opens a library file and how its tables store, order and return rows. The
 * opening tests prepare a temporary folder, mostly with raw SQL, and then construct TdmDB on it,
 * because the constructor is where a file is accepted or refused. The table tests start from a
 * LibraryFolder, whose library already exists, and work through the table objects that TdmDB hands
 * out. State passes between steps through the file on disk, so a second TdmDB on the same folder
 * shows what was really stored. Version text and digit keys are checked last, without a library.
 */
#include "StoreFixture.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using test::FileBytes;
using test::LibraryFolder;
using test::RawSql;
using test::TempDir;

// The presets tables are left out on purpose, so opening a file built from this text also makes
// TdmDB create them. Cases that need a damaged layout append DROP or CREATE statements to it.
const char* kSixTables = R"(
CREATE TABLE tblModeCategs (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, NumNotes INTEGER, Data BLOB);
CREATE TABLE tblModes (ID INTEGER PRIMARY KEY AUTOINCREMENT, Category INTEGER, Degree INTEGER, Name TEXT, Data BLOB);
CREATE TABLE tblSchemas (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, StepUp INTEGER, StepDown INTEGER, SemiTonesUp BLOB, SemiTonesDown BLOB);
CREATE TABLE tblRhythms (ID INTEGER PRIMARY KEY AUTOINCREMENT, Data BLOB, Graphic BLOB);
CREATE TABLE tblInstruments (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Transpose INTEGER, MinRange INTEGER, MaxRange INTEGER, BiabTranspose TEXT);
CREATE TABLE tblConfig (Name TEXT, DataValue TEXT);
)";

TEST(LibraryOpen, MissingFileIsReportedAndNothingIsCreated) {
    TempDir dir;
    try {
        TdmDB db(dir.Path());
        FAIL() << "opened a missing library";
    } catch (const LibraryError& e) {
        EXPECT_STREQ(e.what(), "The file Orvanel.tdb was not found");
    }
    // A plain SQLite open creates a missing file, so the folder has to be still empty after the
    // refusal.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(LibraryOpen, ForeignFilesAreRefusedAndLeftUntouched) {
    struct Case {
        const char* what;
        std::string sql;      // empty: write text instead of a database
        const char* expected; // part of the message
    };
    const Case cases[] = {
        {"text file", "", "not an SQLite database"},
        {"empty database", "CREATE TABLE other (x);", "tblModeCategs is missing"},
        {"no settings table", std::string(kSixTables) + "DROP TABLE tblConfig;",
         "tblConfig is missing"},
        {"column missing",
         std::string(kSixTables) +
             "DROP TABLE tblModes; CREATE TABLE tblModes (ID, Category, Name, Data);",
         "tblModes has no column Degree"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = TdmDB::PathIn(dir.Path());
        if (c.sql.empty())
            std::ofstream(file) << "C D E F G A B\n";
        else
            RawSql(file, c.sql);
        // Taken before the constructor runs, so the comparison at the end catches a write made
        // ahead of the refusal, such as adding the presets tables to a foreign file.
        const std::string before = FileBytes(file);
        try {
            TdmDB db(dir.Path());
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": opened";
        } catch (const LibraryError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(FileBytes(file), before) << c.what;
    }
}

// SQLite's names ignore case, so a library written by another tool with other capitals opens.
TEST(LibraryOpen, TableNamesAreFoundInAnyCase) {
    TempDir dir;
    // The rename goes through t because SQLite would take TBLCONFIG as the name of the table that
    // already exists and refuse a direct rename.
    RawSql(TdmDB::PathIn(dir.Path()), std::string(kSixTables) +
                                          "ALTER TABLE tblConfig RENAME TO t;"
                                          "ALTER TABLE t RENAME TO TBLCONFIG;");
    TdmDB db(dir.Path());
    EXPECT_TRUE(db.Presets().List().empty());
}

TEST(LibraryOpen, PresetsTablesAreCreatedOnceWhenMissing) {
    TempDir dir;
    RawSql(TdmDB::PathIn(dir.Path()), kSixTables);
    {
        // The inner block closes this connection before the library is opened again. The second
        // open then has to find the presets tables in place and keep the one row and the one order
        // entry written here.
        TdmDB db(dir.Path());
        EXPECT_TRUE(db.Presets().List().empty());
        EXPECT_TRUE(db.ReadPresetsOrder().empty());
        const auto id = db.Presets().Append({0, 1, 2, 3, 4, "Warm-up"});
        db.WritePresetsOrder({id});
    }
    TdmDB again(dir.Path());
    ASSERT_EQ(again.Presets().List().size(), 1u);
    EXPECT_EQ(again.Presets().List()[0].Caption, "Warm-up");
    EXPECT_EQ(again.ReadPresetsOrder().size(), 1u);
}

TEST(LibraryOpen, NullFieldsReadAsEmpty) {
    LibraryFolder lib;
    // Only the ID is given, so the other columns hold NULL. Numbers must then read as 0, and texts
    // and blobs as empty.
    RawSql(lib.File(),
           "INSERT INTO tblSchemas (ID) VALUES (7); INSERT INTO tblInstruments (ID) VALUES (9);");
    TdmDB db(lib.dir.Path());
    const auto schema = db.Schemas().Find(7);
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->Name, "");
    EXPECT_EQ(schema->StepUp, 0);
    EXPECT_TRUE(schema->SemiTonesUp.empty());
    const auto instrument = db.Instruments().Find(9);
    ASSERT_TRUE(instrument);
    EXPECT_EQ(instrument->MaxRange, 0);
    EXPECT_EQ(instrument->BiabTranspose, "");
}

TEST(LibraryTables, AppendFindUpdateDeleteEmpty) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    auto& instruments = db.Instruments();
    // The leading 0 stands in the ID field but is not stored: Append returns the ID the table
    // gave, and later calls must use that one.
    const auto flute = instruments.Append({0, "Flute", 0, 60, 96, ""});
    const auto trumpet = instruments.Append({0, "Trumpet", 10, 54, 82, "Bb"});
    EXPECT_LT(flute, trumpet);
    EXPECT_EQ(instruments.IDs(), (std::vector<std::int32_t>{flute, trumpet}));

    instruments.Update({trumpet, "Bb Trumpet", 10, 55, 82, "+2"});
    EXPECT_EQ(instruments.Find(trumpet)->Name, "Bb Trumpet");
    EXPECT_EQ(instruments.Find(trumpet)->MinRange, 55);

    instruments.Delete(flute);
    EXPECT_FALSE(instruments.Find(flute));
    EXPECT_EQ(instruments.List().size(), 1u);
    // The flute's ID is free by now, yet the new row must get one above the trumpet's, so an ID
    // remembered elsewhere cannot come to mean another instrument.
    const auto later = instruments.Append({0, "Oboe", 0, 58, 91, ""});
    EXPECT_GT(later, trumpet) << "an ID is never given twice";

    instruments.Empty();
    EXPECT_TRUE(instruments.List().empty());
}

TEST(LibraryTables, ModesComeByDegreeThenAppendOrder) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    const auto cat = db.ModeCategs().Append({0, "Major", 7, {2, 2, 1, 2, 2, 2, 1}});
    const auto other = db.ModeCategs().Append({0, "Other", 7, {2, 2, 1, 2, 2, 2, 1}});
    // Degrees are appended as 3, 0, 1 so that append order and degree order differ. The later
    // "second d1" ties with d1 and must follow it, which gives d0, d1, second d1, d3.
    for (std::int16_t degree : {3, 0, 1})
        db.Modes().Append({0, cat, degree, "d" + std::to_string(degree), {}});
    db.Modes().Append({0, other, 0, "other 0", {}});
    db.Modes().Append({0, cat, 1, "second d1", {}});

    std::vector<std::string> names;
    for (const auto& m : db.ModesOf(cat))
        names.push_back(m.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"d0", "d1", "second d1", "d3"}));
    // The unfiltered list counts both categories: three modes from the loop, one in the other
    // category and the second d1. Its first row has degree 0 although degree 3 was appended first.
    EXPECT_EQ(db.Modes().List().size(), 5u);
    EXPECT_EQ(db.Modes().List().front().Degree, 0);
}

TEST(LibraryTables, FigureBytesAreSignedDistances) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    // A downward step is stored as a two's complement byte: -3 becomes 256 - 3 = 253, which is
    // 0xFD. Reading it back as unsigned would give 253 instead of -3.
    const Bytes figure = FigureBytes({+2, +2, -3, +1});
    EXPECT_EQ(figure, (Bytes{0x02, 0x02, 0xFD, 0x01}));
    const auto id = db.Schemas().Append({0, "Thirds", 1, 1, figure, {}});
    const auto stored = db.Schemas().Find(id);
    EXPECT_EQ(FigureDistances(stored->SemiTonesUp), (std::vector<int>{2, 2, -3, 1}));
    EXPECT_TRUE(stored->SemiTonesDown.empty());
}

TEST(LibraryTables, TextsAreCutToTheirFieldSize) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    const std::string sixty(60, 'x');
    const auto cat = db.ModeCategs().Append({0, sixty, 7, {}});
    EXPECT_EQ(db.ModeCategs().Find(cat)->Name, std::string(50, 'x'));
    // The limit counts characters, not bytes. "Gamme é" is 7 characters in 8 bytes, so 43 of the
    // 60 x's fit into the 50.
    const auto preset = db.Presets().Append({0, 1, 1, 1, 1, "Gamme \xC3\xA9" + sixty});
    EXPECT_EQ(db.Presets().Find(preset)->Caption, "Gamme \xC3\xA9" + std::string(43, 'x'));
}

TEST(LibraryTables, ChangesAreVisibleToAnotherConnectionAtOnce) {
    LibraryFolder lib;
    TdmDB writer(lib.dir.Path());
    writer.Rhythms().Append({0, {2, 2, 2, 2}, {}});
    writer.WriteConfigInt("KeyTempo", 120);
    // The writer is still open here, so its changes must already be committed by the calls
    // themselves and not when it is destroyed.
    TdmDB reader(lib.dir.Path());
    EXPECT_EQ(reader.Rhythms().List().size(), 1u);
    EXPECT_EQ(reader.ReadConfigInt("KeyTempo"), 120);
}

TEST(LibraryTables, FailedTransactionLeavesNothing) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    // The exception must pass through Transaction to the caller with its type kept, and the row
    // appended before it must be rolled back.
    EXPECT_THROW(db.Transaction([&] {
        db.Rhythms().Append({0, {3}, {}});
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db.Rhythms().List().empty());
}

TEST(LibraryTables, PresetsOrderIsRewrittenWhole) {
    LibraryFolder lib;
    TdmDB db(lib.dir.Path());
    db.WritePresetsOrder({3, 1, 2});
    // The second list is shorter than the first, so an entry left over from the earlier write
    // would show up as an extra ID.
    db.WritePresetsOrder({2, 3});
    EXPECT_EQ(db.ReadPresetsOrder(), (std::vector<std::int32_t>{2, 3}));
}

TEST(ProgramInfo, VersionAndDigitKeys) {
    const std::string v = ProgramVersion();
    EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2);
    // Backspace (8) and Enter (13) count as digit keys so that a number field can still be edited
    // and confirmed, while signs, the space and Escape (27) are refused.
    for (char32_t c : {U'0', U'9', char32_t(8), char32_t(13)})
        EXPECT_TRUE(IsDigitKey(c));
    for (char32_t c : {U'a', U'+', U'-', U' ', char32_t(27)})
        EXPECT_FALSE(IsDigitKey(c));
}

} // namespace
} // namespace orvanel
