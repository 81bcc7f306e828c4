#include "export/LilyPond.h"

#include "notation/ScoreBuild.h"
#include "support/SongFixtures.h"
#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace orvanel {
namespace {

using namespace test;

struct Engraving {
    int exit = -1;
    std::string messages;
};

Engraving Engrave(const TempDir& dir, const std::string& input) {
    std::ofstream(dir / "score.ly") << input;
    const std::string command =
        "cd '" + dir.Path().string() + "' && lilypond --svg -o score score.ly 2>&1";
    Engraving e;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        e.messages.append(buffer.data(), n);
    const int status = pclose(pipe);
    e.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return e;
}

// Tuplets, notes tied over the bar, a key change with its mark, chord symbols, a transposing
// instrument, a title with quotes, a tempo ladder's step and silent bars: LilyPond reads it all
// without a warning.
TEST(LilyPond, EngravesTupletsTiesChordsAndTranspositionWithoutWarning) {
    if (std::system("command -v lilypond >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lilypond is not installed";
    const SongInputs in = Inputs(kMajorSteps,
                                 {kTriplet, kTriplet, kTriplet, kDottedHalf, kDottedQuarter,
                                  kStaccatoQuarter, kSlurQuarter, kQuarterRest},
                                 58, 82, 10); // a B-flat instrument
    GenerationParams params = Params({0, 6}, 4, 1);
    params.ChordPerBar = true;
    const Score score = BuildScore(in, params, BuildSong(in, params), "Ionian \"up\" \\ down",
                                   "Clarinet in B\xE2\x99\xAD");
    std::vector<bool> muted(score.Bars.size() * 2, false);
    muted[1] = muted[score.Bars.size()] = true; // a silent bar and a silent first bar of a chorus
    const std::string input = LilyPondText(PracticeScore(score, {80, 96}, muted, "no \"click\""));
    for (const char* used : {"\\tuplet 3/2 {", "~", "\\key ", "\\mark", "\\chordmode",
                             "\\tempo 4 = 96", "^\\markup \\italic \"no \\\"click\\\"\""})
        ASSERT_NE(input.find(used), std::string::npos) << "the case lacks " << used;
    TempDir dir;
    const Engraving e = Engrave(dir, input);
    EXPECT_EQ(e.exit, 0) << e.messages;
    EXPECT_EQ(e.messages.find("warning"), std::string::npos) << e.messages;
    EXPECT_EQ(e.messages.find("error"), std::string::npos) << e.messages;
    EXPECT_TRUE(std::filesystem::exists(dir / "score.svg") ||
                std::filesystem::exists(dir / "score-1.svg"));
}

// A part wider than its staff with three ledger lines each side (no instrument: C3 to C7) begins
// in the bass clef where its first notes are, and changes clef up to the treble and the high
// treble clef and back; LilyPond reads the changes without a warning.
TEST(LilyPond, EngravesClefChangesOfAWidePart) {
    if (std::system("command -v lilypond >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lilypond is not installed";
    const SongInputs in = Inputs(kMajorSteps, {kEighth}, 48, 96);
    const GenerationParams params = Params({0});
    const std::string input =
        LilyPondText(BuildScore(in, params, BuildSong(in, params), "Wide", "Melody"));
    for (const char* used : {"\\clef \"bass\"\n", "\\clef \"treble^8\"", "\\clef \"treble\" b'"})
        EXPECT_NE(input.find(used), std::string::npos) << used << "\n" << input;
    TempDir dir;
    const Engraving e = Engrave(dir, input);
    EXPECT_EQ(e.exit, 0) << e.messages;
    EXPECT_EQ(e.messages.find("warning"), std::string::npos) << e.messages;
}

// The chord line: each chord at its place until the next (over the silent bars between two
// keys), roots spelled as the key's letters, the shapes' modifiers; and the staff's clef
// follows the written range.
TEST(LilyPond, ChordLineAndClef) {
    struct Case {
        int min, max;
        std::vector<int> tonics;
        const char* chords;
        const char* clef;
    };
    for (const Case& c :
         {Case{60, 72, {0, 7}, "\\chordmode { c4*20:maj7 g4*16:maj7 }", "\\clef \"treble\""},
          Case{60, 72, {10}, "\\chordmode { bes4*4:maj7 g4*4:m7 c4*4:m7 ", "\\clef \"treble\""},
          Case{36, 48, {5}, "\\chordmode { f4*4:maj7 ", "\\clef \"bass_8\""}}) {
        SCOPED_TRACE(c.chords);
        const SongInputs in = Inputs(kMajorSteps, {kQuarter}, c.min, c.max);
        GenerationParams params = Params(c.tonics);
        params.SilenceBars = 1;
        params.ChordPerBar = c.tonics.size() == 1;
        const Score score = BuildScore(in, params, BuildSong(in, params), "T", "P");
        const std::string input = LilyPondText(score);
        EXPECT_NE(input.find(c.chords), std::string::npos) << input;
        EXPECT_NE(input.find(c.clef), std::string::npos) << input;
    }
}

// The opening holds the first two keys whole and nothing after them, on the same paper as the
// whole score; a score of no more keys has no opening.
TEST(LilyPond, OpeningIsTheFirstKeys) {
    struct Case {
        std::vector<int> tonics;
        std::vector<const char*> inOpening, notInOpening;
    };
    for (const Case& c :
         {Case{{0}, {}, {}}, Case{{0, 5}, {}, {}},
          Case{{0, 5, 10, 3}, {"\"C\"", "\"F\"", "f4*"}, {"bes4*", "ees4*", "\\key bes"}}}) {
        SCOPED_TRACE(c.tonics.size());
        const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72);
        GenerationParams params = Params(c.tonics);
        params.SilenceBars = 1;
        const Score score = BuildScore(in, params, BuildSong(in, params), "T", "P");
        const LilyPondStages stages = LilyPondStagesOf(score);
        EXPECT_EQ(stages.Whole, LilyPondText(score));
        if (c.inOpening.empty()) {
            EXPECT_EQ(stages.Opening, "");
            continue;
        }
        const std::size_t staff = stages.Whole.find("\\new Staff");
        EXPECT_EQ(stages.Opening.substr(0, stages.Opening.find("\\chordmode")),
                  stages.Whole.substr(0, stages.Whole.find("\\chordmode")));
        EXPECT_EQ(stages.Opening.substr(stages.Opening.find("\\new Staff"), 60),
                  stages.Whole.substr(staff, 60));
        for (const char* text : c.inOpening)
            EXPECT_NE(stages.Opening.find(text), std::string::npos) << text;
        for (const char* text : c.notInOpening)
            EXPECT_EQ(stages.Opening.find(text), std::string::npos) << text;
    }
}

} // namespace
} // namespace orvanel
