// The starter library, made by orvanel-mklib in a private folder exactly as the build makes it.

#include "artwork/NoteArt.h"
#include "store/LibraryStore.h"
#include "support/Programs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace orvanel {
namespace {

// A folder of this test program's own temporary folder, made empty.
fs::path PrivateFolder(const std::string& name) {
    // The root is made on the first call and shared by later calls, so the folders differ only by
    // name, and asking for the same name again wipes what the earlier caller put there.
    static const test::TempDir root;
    const fs::path folder = root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Returns the tool's exit code, so callers can test for success (0) and failure alike. The two
// paths are appended after the options are split into words, so a space in a path cannot break it
// in two.
int MakeLibrary(const std::string& options, const fs::path& sql, const fs::path& target) {
    std::vector<std::string> arguments = test::Words(options);
    arguments.insert(arguments.end(), {sql.string(), target.string()});
    return test::RunProgram(ORVANEL_MKLIB, arguments).exitCode;
}

// Binary mode keeps the bytes as they are on disk, without line-end translation. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the library once for the whole suite, as running the tool for each test would be slow.
// The tests share one database object, so a test that changed a row would change what later tests
// see.
class StarterLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(PrivateFolder("starter"));
        // A fatal assertion leaves this function at once, so after a failed build no database is
        // opened and db_ stays null.
        ASSERT_EQ(MakeLibrary("", ORVANEL_STARTER_SQL, TdmDB::PathIn(*folder_)), 0);
        db_ = new TdmDB(*folder_);
    }
    static void TearDownTestSuite() {
        // The database object goes before its folder, so that no file it may hold open is in the
        // way of the removal.
        delete db_;
        fs::remove_all(*folder_);
        delete folder_;
    }
    static TdmDB& Db() { return *db_; }

private:
    static inline fs::path* folder_ = nullptr;
    static inline TdmDB* db_ = nullptr;
};

// The start value 0 is an int, so the total is kept as an int and does not wrap as a byte would.
int Sum(const Bytes& steps) {
    return std::accumulate(steps.begin(), steps.end(), 0);
}

// Moves the first steps to the end, on a copy. {2,2,1,2,2,2,1} by 1 gives {2,1,2,2,2,1,2}, the
// Dorian list expected further down. The count must lie between 0 and the length of the list.
Bytes Rotated(const Bytes& steps, int by) {
    Bytes r = steps;
    std::rotate(r.begin(), r.begin() + by, r.end());
    return r;
}

// The categories are checked and collected first, since each mode is then compared with the steps
// of its own category.
TEST_F(StarterLibrary, StepListsAreWholeOctavesAndModesAreRotationsOfTheirCategory) {
    std::map<std::int32_t, ModeCategRow> categories;
    for (const ModeCategRow& c : Db().ModeCategs().List()) {
        EXPECT_GE(c.Data.size(), 4u) << c.Name;
        EXPECT_LE(c.Data.size(), 12u) << c.Name;
        // A scale must come back to its first note an octave higher: 2+2+1+2+2+2+1 = 12 semitones.
        EXPECT_EQ(Sum(c.Data), 12) << c.Name;
        EXPECT_EQ(c.NumNotes, static_cast<int>(c.Data.size())) << c.Name;
        EXPECT_TRUE(std::all_of(c.Data.begin(), c.Data.end(), [](auto s) { return s > 0; }))
            << c.Name;
        categories[c.ID] = c;
    }
    std::map<std::int32_t, std::set<std::string>> modeNames;
    for (const ModeRow& m : Db().Modes().List()) {
        // This must stop the test: the [] below would otherwise add an empty category for an
        // unknown ID and compare the mode with that.
        ASSERT_TRUE(categories.count(m.Category)) << m.Name;
        const Bytes& steps = categories[m.Category].Data;
        // Names must be unique within a category only; two categories may use the same mode name.
        // The sets also serve the last check, which looks for categories that received no mode.
        EXPECT_TRUE(modeNames[m.Category].insert(m.Name).second) << "twice: " << m.Name;
        // Twelve steps above zero that add up to 12 are all 1, so each rotation gives the same
        // list. Such a mode has no meaningful degree and carries -1.
        if (steps.size() == 12) {
            EXPECT_EQ(m.Degree, -1) << m.Name;
            EXPECT_EQ(m.Data, steps) << m.Name;
            continue;
        }
        // Both bounds are fatal checks because the degree becomes an iterator offset in Rotated,
        // where a value outside the list would be undefined behaviour.
        ASSERT_GE(m.Degree, 0) << m.Name;
        ASSERT_LT(m.Degree, static_cast<int>(steps.size())) << m.Name;
        EXPECT_EQ(m.Data, Rotated(steps, m.Degree)) << m.Name;
    }
    for (const auto& [id, c] : categories)
        EXPECT_TRUE(modeNames.count(id)) << c.Name << " has no mode";
}

TEST_F(StarterLibrary, HoldsTheExpectedScalesAndModes) {
    std::map<std::string, Bytes> categories;
    for (const ModeCategRow& c : Db().ModeCategs().List())
        categories[c.Name] = c.Data;
    const std::map<std::string, Bytes> expected = {
        {"Major", {2, 2, 1, 2, 2, 2, 1}},
        {"Melodic minor", {2, 1, 2, 2, 2, 2, 1}},
        {"Harmonic minor", {2, 1, 2, 2, 1, 3, 1}},
        {"Harmonic major", {2, 2, 1, 2, 1, 3, 1}},
        {"Major pentatonic", {2, 2, 3, 2, 3}},
        {"Minor pentatonic", {3, 2, 2, 3, 2}},
        {"Blues", {3, 2, 1, 1, 3, 2}},
        {"Whole tone", {2, 2, 2, 2, 2, 2}},
        {"Diminished", {1, 2, 1, 2, 1, 2, 1, 2}},
        {"Bebop dominant", {2, 2, 1, 2, 2, 1, 1, 1}},
        {"Bebop major", {2, 2, 1, 2, 1, 1, 2, 1}},
        {"Chromatic", Bytes(12, 1)},
    };
    // Compares content as well as presence, but lets the library hold further categories. The
    // fatal check on the name comes before [], which would insert an empty list for a missing one.
    for (const auto& [name, steps] : expected) {
        ASSERT_TRUE(categories.count(name)) << name;
        EXPECT_EQ(categories[name], steps) << name;
    }

    // With emplace the first mode of a name wins, as the same name may occur in more than one
    // category.
    std::map<std::string, Bytes> modes;
    for (const ModeRow& m : Db().Modes().List())
        modes.emplace(m.Name, m.Data);
    // These samples come from different parents: the altered scale is melodic minor
    // {2,1,2,2,2,2,1} from its seventh step, and Phrygian dominant is harmonic minor
    // {2,1,2,2,1,3,1} from its fifth.
    const std::map<std::string, Bytes> someModes = {
        {"Dorian", {2, 1, 2, 2, 2, 1, 2}},
        {"Lydian", {2, 2, 2, 1, 2, 2, 1}},
        {"Locrian", {1, 2, 2, 1, 2, 2, 2}},
        {"Altered (super Locrian)", {1, 2, 1, 2, 2, 2, 2}},
        {"Lydian dominant", {2, 2, 2, 1, 2, 1, 2}},
        {"Phrygian dominant", {1, 3, 1, 2, 1, 2, 2}},
        {"Diminished whole-half", {2, 1, 2, 1, 2, 1, 2, 1}},
    };
    for (const auto& [name, steps] : someModes) {
        ASSERT_TRUE(modes.count(name)) << name;
        EXPECT_EQ(modes[name], steps) << name;
    }
    EXPECT_GE(Db().Modes().List().size(), 45u);
}

TEST_F(StarterLibrary, SchemasWalkBothWaysWithMirroredFigures) {
    const auto schemas = Db().Schemas().List();
    EXPECT_GE(schemas.size(), 10u);
    std::set<std::string> names;
    for (const SchemaRow& s : schemas) {
        names.insert(s.Name);
        EXPECT_GE(s.StepUp, 1) << s.Name;
        EXPECT_LE(s.StepUp, 9) << s.Name;
        EXPECT_GE(s.StepDown, 1) << s.Name;
        EXPECT_LE(s.StepDown, 9) << s.Name;
        const auto up = FigureDistances(s.SemiTonesUp);
        auto down = FigureDistances(s.SemiTonesDown);
        // The signs are turned so that the two lists can be compared directly: distances of -2, -2
        // on the way down match 2, 2 on the way up.
        std::transform(down.begin(), down.end(), down.begin(), [](int d) { return -d; });
        EXPECT_EQ(up, down) << s.Name << ": the way down must mirror the way up";
        for (int d : up)
            EXPECT_TRUE(d >= -9 && d <= 9 && d != 0) << s.Name;
    }
    for (const char* name : {"Scale", "Thirds", "Fourths", "Triads (1-3-5)", "Sevenths (1-3-5-7)",
                             "Groups of three (1-2-3)", "Groups of four (1-2-3-4)", "1-2-3-5"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST_F(StarterLibrary, PatternsUsePaletteValuesAndCarryTheirPicture) {
    const auto patterns = Db().Rhythms().List();
    EXPECT_GE(patterns.size(), 10u);
    std::set<Bytes> distinct;
    bool hasRest = false;
    for (const RhythmRow& p : patterns) {
        ASSERT_FALSE(p.Data.empty()) << p.ID;
        EXPECT_TRUE(distinct.insert(p.Data).second) << "pattern " << p.ID << " twice";
        for (std::uint8_t v : p.Data) {
            // The range test comes first, so that a value is cast to a note type and looked up
            // only when it is one.
            EXPECT_TRUE(v < kNoteTypeCount && InPalette(static_cast<TNoteType>(v))) << p.ID;
            // NoteTicks can give an empty result, so it is tested before IsRest is read. One rest
            // anywhere in the library is enough for the check after the loop.
            hasRest = hasRest || (v < kNoteTypeCount && NoteTicks(v) && NoteTicks(v)->IsRest);
        }
        // The stored bitmap must be 12 pixels wide per value, so five values give 60 by 18. It
        // must also equal a picture drawn now from the same data, so a change to the drawing code
        // makes the stored pictures fail here.
        const Image picture = ReadBmp(p.Graphic);
        EXPECT_EQ(picture.Width(), 12 * static_cast<int>(p.Data.size())) << p.ID;
        EXPECT_EQ(picture.Height(), 18) << p.ID;
        EXPECT_EQ(picture, RenderPatternPicture(p.Data)) << p.ID;
    }
    EXPECT_TRUE(hasRest);
}

TEST_F(StarterLibrary, InstrumentsHaveTonesAndPlayableRanges) {
    std::set<int> tones;
    for (const InstrumentRow& i : Db().Instruments().List()) {
        tones.insert(i.Transpose);
        EXPECT_GE(i.Transpose, 0) << i.Name;
        EXPECT_LE(i.Transpose, 11) << i.Name;
        EXPECT_GE(i.MinRange, 21) << i.Name;
        EXPECT_LE(i.MaxRange, 108) << i.Name;
        // At least an octave and a half, so every scale has room to turn around.
        EXPECT_GE(i.MaxRange - i.MinRange, 18) << i.Name;
        // The notation shift the player sets in Band-in-a-Box must bring the sounding tonic
        // (tonic + Transpose) back to the written one: +2 for a Bb instrument, +9 for Eb...
        int shift = 0;
        // "No transpose" leaves the shift at 0, so the sum below then holds only for a Transpose
        // of 0. With 10 and "+2", or 3 and "+9", the sum is 12 and the remainder 0.
        ASSERT_TRUE(i.BiabTranspose == "No transpose" ||
                    std::sscanf(i.BiabTranspose.c_str(), "Notation transpose +%d", &shift) == 1)
            << i.Name;
        EXPECT_EQ((i.Transpose + shift) % 12, 0) << i.Name;
    }
    // The sets must be equal: each of the four transpositions occurs at least once and no other
    // does.
    EXPECT_EQ(tones, (std::set<int>{0, 3, 5, 10}));
}

TEST_F(StarterLibrary, FirstStartSettingsNameExistingRows) {
    const int scale = Db().ReadConfigInt("KeyScale");
    const auto mode = Db().Modes().Find(Db().ReadConfigInt("KeyMode"));
    // Both lookups must succeed before the mode is dereferenced below.
    ASSERT_TRUE(Db().ModeCategs().Find(scale));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Category, scale);
    // Degree 0 is the unrotated form of the scale. It also rules out a twelve-step scale here,
    // whose modes carry -1.
    EXPECT_EQ(mode->Degree, 0);
    EXPECT_TRUE(Db().Schemas().Find(Db().ReadConfigInt("KeySchema")));
    EXPECT_TRUE(Db().Rhythms().Find(Db().ReadConfigInt("KeyPattern")));
    EXPECT_TRUE(Db().Instruments().Find(Db().ReadConfigInt("KeyInstru")));
    EXPECT_EQ(Db().ReadConfigInt("KeyUseMetro"), 1);
    EXPECT_GE(Db().ReadConfigInt("KeyTempo"), 30);
    EXPECT_LE(Db().ReadConfigInt("KeyTempo"), 500);
    EXPECT_GE(Db().ReadConfigInt("KeyChorus"), 1);

    std::vector<std::int32_t> presetIds;
    for (const PresetRow& p : Db().Presets().List()) {
        presetIds.push_back(p.ID);
        const auto m = Db().Modes().Find(p.Mode);
        ASSERT_TRUE(m) << p.Caption;
        EXPECT_EQ(m->Category, p.Scale) << p.Caption;
        EXPECT_TRUE(Db().Schemas().Find(p.Schema)) << p.Caption;
        EXPECT_TRUE(Db().Rhythms().Find(p.Rhythm)) << p.Caption;
    }
    // The saved order must name each preset once, in the same sequence as List returns them.
    EXPECT_EQ(Db().ReadPresetsOrder(), presetIds);
}

TEST(MakeLibraryTool, LeavesAnExistingLibraryAloneWithIfMissing) {
    const fs::path folder = PrivateFolder("existing");
    const fs::path target = folder / "Orvanel.tdb";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool runs. It is plain text, not a database, so finding it unchanged shows that the tool
    // wrote nothing over it.
    std::ofstream(target) << "the user's own library";
    EXPECT_EQ(MakeLibrary("--if-missing", ORVANEL_STARTER_SQL, target), 0);
    EXPECT_EQ(ReadFile(target), "the user's own library");
    fs::remove_all(folder);
}

TEST(MakeLibraryTool, FailureLeavesNoFileBehind) {
    const fs::path folder = PrivateFolder("failing");
    const fs::path sql = folder / "bad.sql";
    // The second statement names a table that does not exist, so the failure comes after the tool
    // has already had a statement to carry out.
    std::ofstream(sql) << "INSERT INTO tblRhythms (ID, Data) VALUES (1, X'03');\n"
                          "INSERT INTO tblNoSuchTable VALUES (1);\n";
    // The "out" folder is not made here; the tool has to create it. If it did not, is_empty below
    // would throw for a missing path.
    const fs::path target = folder / "out" / "Orvanel.tdb";
    EXPECT_NE(MakeLibrary("--if-missing", sql, target), 0);
    EXPECT_FALSE(fs::exists(target));
    // Only the SQL file and the (empty) target folder remain: no temporary leftovers.
    EXPECT_TRUE(fs::is_empty(folder / "out"));
    fs::remove_all(folder);
}

} // namespace
} // namespace orvanel
