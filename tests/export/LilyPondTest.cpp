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
    const std::string command = "cd '" + dir.Path().string() +
                                "' && lilypond --svg -o score score.ly 2>&1";
    Engraving e;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        e.messages.append(buffer.data(), n);
    const int status = pclose(pipe);
    e.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return e;
}

// Tuplets, notes tied over the bar, a key change with its mark, a transposing instrument and
// a title with quotes: LilyPond reads it all without a warning.
TEST(LilyPond, EngravesTupletsTiesAndTranspositionWithoutWarning) {
    if (std::system("command -v lilypond >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lilypond is not installed";
    const SongInputs in = Inputs(kMajorSteps, {kTriplet, kTriplet, kTriplet, kDottedHalf,
                                               kDottedQuarter, kStaccatoQuarter, kSlurQuarter,
                                               kQuarterRest},
                                 58, 82, 2); // a B-flat instrument
    const GenerationParams params = Params({0, 6}, 4, 1);
    const Score score = BuildScore(in, params, BuildSong(in, params), "Ionian \"up\" \\ down",
                                   "Clarinet in B\xE2\x99\xAD");
    const std::string input = LilyPondText(score);
    for (const char* used : {"\\tuplet 3/2 {", "~", "\\key ", "\\mark"})
        ASSERT_NE(input.find(used), std::string::npos) << "the case lacks " << used;
    TempDir dir;
    const Engraving e = Engrave(dir, input);
    EXPECT_EQ(e.exit, 0) << e.messages;
    EXPECT_EQ(e.messages.find("warning"), std::string::npos) << e.messages;
    EXPECT_EQ(e.messages.find("error"), std::string::npos) << e.messages;
    EXPECT_TRUE(std::filesystem::exists(dir / "score.svg") ||
                std::filesystem::exists(dir / "score-1.svg"));
}

} // namespace
} // namespace orvanel
