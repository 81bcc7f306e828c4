// Band-in-a-Box under Wine for real: the Windows build's stand-in host registered in a private
// prefix's registry, reached by the Linux orvanel-cli through `wine orvanel-link.exe` with real
// window messages. Skipped where Wine or the Windows build is missing.

#include "link/LinkTestSupport.h"
#include "link/WineTestSupport.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace orvanel::test {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exitCode;
    std::string output;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class WineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wine.Missing().empty())
            GTEST_SKIP() << wine.Missing();
        fs::copy_file(ORVANEL_STARTER_LIBRARY, temp / "Orvanel.tdb");
    }

    CliRun Cli(const std::string& words) {
        const fs::path output = temp / "output";
        const int code =
            wine.Run("env " + wine.Environment() + " HOME='" + temp.Path().string() +
                         "' PATH=/usr/bin:/bin timeout 120 '" + ORVANEL_CLI_PATH + "' " + words,
                     output);
        std::ifstream in(output);
        return {code, std::string(std::istreambuf_iterator<char>(in), {})};
    }

    WineBiab wine;
    TempDir temp;
};

TEST_F(WineEndToEnd, CliFindsWritesLoadsAndPlaysInThePrefix) {
    const CliRun locate = Cli("biab locate");
    EXPECT_EQ(locate.exitCode, 0) << locate.output;
    EXPECT_EQ(locate.output, (wine.Folder() / "bbw.exe").string() + "\n");

    const fs::path song = wine.Folder() / "Orvanel.mgu";
    const CliRun generate = Cli("generate --library '" + (temp / "Orvanel.tdb").string() +
                                "' --instrument 4 --tempo 90");
    EXPECT_EQ(generate.exitCode, 0) << generate.output;
    EXPECT_EQ(generate.output.rfind("wrote " + song.string() + ": ", 0), 0u) << generate.output;

    const CliRun load = Cli("biab load '" + song.string() + "'");
    EXPECT_EQ(load.exitCode, 0) << load.output;
    EXPECT_EQ(load.output, "loaded " + song.string() + "\n");
    const CliRun tempo = Cli("biab tempo up");
    EXPECT_EQ(tempo.exitCode, 0) << tempo.output;
    EXPECT_EQ(tempo.output, "91\n");
    EXPECT_EQ(Cli("biab play").exitCode, 0);
    EXPECT_EQ(Cli("biab stop").exitCode, 0);

    const auto log = wine.HostLog();
    EXPECT_TRUE(Has(Answers(OnlyMessages(log, {"0x503"})), "0x503 -> 259"));
    EXPECT_EQ(Answers(OnlyMessages(log, {"0x4F3", "0x4D6"})),
              (std::vector<std::string>{"0x4F3 -> 1", "0x4D6 -> 1"}));
    EXPECT_TRUE(Has(Heads(OnlyMessages(log, {"0x100"})), "0x100 38")); // the Up key
    EXPECT_GE(OnlyMessages(log, {"0x4D7"}).size(), 2u);                // before the load, and Stop

    // Not running, and its program gone: not found, and nothing waits for it. (In the same
    // prefix: a new one costs Wine's whole first start.)
    wine.EndPrograms();
    fs::remove(wine.Folder() / "bbw.exe");
    const CliRun play = Cli("biab play");
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_EQ(play.output, "orvanel-cli: Band-in-a-Box was not found\n");
}

} // namespace
} // namespace orvanel::test
