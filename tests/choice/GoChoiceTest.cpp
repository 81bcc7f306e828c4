// The choice of one "Go !": remembered settings and the choices of the run give the song's
// parameters, its folder, the metronome style written with it, the keys and the practice run.

#include "choice/GoChoice.h"

#include "biabfiles/MetronomeStyle.h"
#include "practice/PracticeSettings.h"
#include "store/LibraryStore.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

namespace fs = std::filesystem;

class GoChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TdmDB::CreateEmpty(TdmDB::PathIn(lib.Path()));
        db = std::make_unique<TdmDB>(lib.Path());
        const Bytes major = {2, 2, 1, 2, 2, 2, 1};
        const std::int32_t category = db->ModeCategs().Append({0, "Major", 7, major});
        ionian = db->Modes().Append({0, category, 1, "Ionian", major});
        dorian = db->Modes().Append({0, category, 2, "Dorian", {2, 1, 2, 2, 2, 1, 2}});
        schema = db->Schemas().Append({0, "Plain", 1, 1, {}, {}});
        pattern = db->Rhythms().Append({0, {2}, {}});
        fs::create_directories(located);
        fs::create_directories(remembered);
        fs::create_directories(chosen);
    }

    GoChoice Choose(const RememberedSettings& s, GoOptions o) { return ChooseGo(*db, s, o); }

    test::TempDir lib, biab;
    fs::path located = biab / "located", remembered = biab / "remembered", chosen = biab / "chosen";
    std::unique_ptr<TdmDB> db;
    std::int32_t ionian = 0, dorian = 0, schema = 0, pattern = 0;
};

// One order for the folder: chosen now, then found, then remembered while it exists.
TEST_F(GoChoiceTest, FolderComesFromTheChoiceThenTheLinkThenTheSettings) {
    const struct {
        const char* name;
        bool chosen, found, remembered, rememberedGone;
        const char* expected; // "" for none
    } cases[] = {
        {"chosen wins", true, true, true, false, "chosen"},
        {"found before remembered", false, true, true, false, "located"},
        {"remembered when none is found", false, false, true, false, "remembered"},
        {"remembered but gone", false, false, true, true, ""},
        {"nothing", false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(remembered);
        if (c.rememberedGone)
            fs::remove_all(remembered);
        RememberedSettings s;
        s.BiabFolder = c.remembered ? remembered.string() + "/" : "";
        GoOptions o;
        o.NeedFolder = true;
        if (c.chosen)
            o.BiabFolder = chosen;
        o.Locate = [&] { return c.found ? located.string() : std::string(); };
        fs::path folder = Choose(s, o).Params.BiabFolder;
        if (!folder.has_filename()) // a remembered folder keeps its final separator
            folder = folder.parent_path();
        if (*c.expected)
            EXPECT_TRUE(fs::equivalent(folder, biab / c.expected)) << folder;
        else
            EXPECT_TRUE(folder.empty()) << folder;
    }
    // A folder chosen now must be there.
    GoOptions o;
    o.NeedFolder = true;
    o.BiabFolder = biab / "missing";
    EXPECT_THROW(Choose({}, o), std::runtime_error);
}

// The metronome style goes with the song when this session has not written that same style,
// or when its file is gone; an external style is never written.
TEST_F(GoChoiceTest, MetronomeStyleIsWrittenWhenItChangedOrIsMissing) {
    const MetronomeSettings three{{80, 80, 80, 80}, 3, 16}, four{{80, 80, 80, 80}, 4, 16};
    const struct {
        const char* name;
        int accompaniment;
        std::optional<WrittenStyle> last;
        bool fileThere;
        std::optional<MetronomeSettings> written;
    } cases[] = {
        {"first of the session", kMetronome44, std::nullopt, true, four},
        {"same again", kMetronome44, WrittenStyle{kMetronome44, four}, true, std::nullopt},
        {"same, file gone", kMetronome44, WrittenStyle{kMetronome44, four}, false, four},
        {"other metre", kMetronome34, WrittenStyle{kMetronome44, four}, true, three},
        {"no choice works as 3/4, a new choice", -1, WrittenStyle{kMetronome34, three}, true,
         three},
        {"external style", kExternalStyle, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(located / kMetronomeStyleName);
        if (c.fileThere)
            std::ofstream(located / kMetronomeStyleName) << "style";
        RememberedSettings s;
        s.UseMetro = c.accompaniment;
        s.FileSty = "JAZZ.STY";
        s.BeatsPerBar = 4;
        GoOptions o;
        o.NeedFolder = true;
        o.BiabFolder = located;
        o.LastWritten = c.last;
        const GoChoice go = Choose(s, o);
        EXPECT_EQ(go.Params.MetronomeStyle, c.written);
        EXPECT_EQ(go.Params.StyleFile,
                  c.accompaniment == kExternalStyle ? "JAZZ.STY" : kMetronomeStyleName);
        EXPECT_EQ(go.Params.BeatsPerBar,
                  c.accompaniment == kMetronome34 || c.accompaniment == -1 ? 3 : 4);
    }
}

// The numbers of the boxes and of the run: remembered texts as the boxes leave them, run
// values as given; rows that are gone fall back to the first of their table.
TEST_F(GoChoiceTest, RememberedValuesAreBoundedAndRunValuesWin) {
    RememberedSettings s;
    s.Mode = 9999;
    s.Schema = schema;
    s.Pattern = pattern;
    const struct {
        const char* chorus;
        const char* tempo;
        std::optional<int> runTempo;
        int choruses, expectedTempo;
    } cases[] = {
        {"", "", std::nullopt, kFewestChoruses, 30},
        {"99", "9999", std::nullopt, kMostChoruses, 500},
        {"7", "abc", 144, 7, 144},
        {"-3", "120", std::nullopt, kFewestChoruses, 120},
    };
    for (const auto& c : cases) {
        s.Chorus = c.chorus;
        s.Tempo = c.tempo;
        GoOptions o;
        o.Tempo = c.runTempo;
        const GoChoice go = Choose(s, o);
        EXPECT_EQ(go.Params.Choruses, c.choruses) << c.chorus;
        EXPECT_EQ(go.Params.Tempo, c.expectedTempo) << c.tempo;
        EXPECT_EQ(go.Params.ModeID, ionian);
    }
    GoOptions o;
    o.ModeID = dorian;
    EXPECT_EQ(Choose(s, o).Params.ModeID, dorian);
}

// The keys: a random order drawn with the run's seed and repeated by it; practice values of
// the run over the remembered ones, which stay.
TEST_F(GoChoiceTest, KeysAndPracticeOfTheRun) {
    GoOptions o;
    o.Tonics = std::vector<int>{0, 7, 2, 9, 4, 11};
    o.RandomOrder = true;
    o.Seed = 42;
    const GoChoice first = Choose({}, o), again = Choose({}, o);
    EXPECT_EQ(first.Params.Tonics, again.Params.Tonics);
    EXPECT_TRUE(std::is_permutation(first.Params.Tonics.begin(), first.Params.Tonics.end(),
                                    o.Tonics->begin()));
    EXPECT_EQ(KeysLine(first).substr(KeysLine(first).size() - 9), "(seed 42)");
    o.RandomOrder = false;
    EXPECT_EQ(Choose({}, o).Params.Tonics, *o.Tonics);
    EXPECT_EQ(KeysLine(Choose({}, o)), "");

    PracticeSettings stored;
    stored.LadderOn = true;
    WritePracticeSettings(*db, stored);
    GoOptions run;
    run.LadderOn = false;
    run.Muted = MutedBarsRule{MutedBarsKind::EveryN, 3};
    const GoChoice go = Choose({}, run);
    EXPECT_FALSE(go.Practice.Settings.LadderOn);
    EXPECT_EQ(go.Practice.Settings.Muted.Every, 3);
    EXPECT_TRUE(ReadPracticeSettings(*db).LadderOn);
    run.Muted->Every = 1;
    EXPECT_ANY_THROW(Choose({}, run));
}

} // namespace
} // namespace orvanel
