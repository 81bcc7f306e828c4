// orvanel-cli biab: each command runs one link operation in its own process.

#include "LinkTestSupport.h"
#include "support/Programs.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

struct CliRun {
    int exitCode;
    std::string output; // stdout and stderr
};

// Puts the word biab in front, so callers write just the command and its operands. All of stdout
// comes before all of stderr in output, so an exact comparison also fails on stray text in the
// other stream.
CliRun RunCli(const std::string& words) {
    std::vector<std::string> arguments = Words(words);
    arguments.insert(arguments.begin(), "biab");
    const ProgramRun run = RunProgram(ORVANEL_CLI_PATH, arguments);
    return {run.exitCode, run.out + run.err};
}

TEST(BiabCommands, LocateReportsTheRegisteredProgram) {
    SetRegistryRows("", "", "");
    const CliRun missing = RunCli("locate");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "orvanel-cli: Band-in-a-Box was not found\n");

    // With startNow false no host runs yet: locate has to find the program from what Register()
    // wrote.
    StandinHost host({}, false);
    host.Register();
    const CliRun found = RunCli("locate");
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.output, host.ProgramFile().string() + "\n");
}

TEST(BiabCommands, CommandsStartTheHostAndDriveIt) {
    StandinHost host({}, false);
    host.Register();
    const std::filesystem::path song = host.Temp() / "Orvanel.mgu";
    WriteSong(song, 95);

    const CliRun load = RunCli("load '" + song.string() + "'");
    EXPECT_EQ(load.exitCode, 0) << load.output;
    EXPECT_EQ(load.output, "loaded " + platform::ShortPathName(song.string()) + "\n");
    // The load command started the host, so this test does not know its process. Its first log
    // line shows that it is up, and adopting the owner of its window lets the destructor of host
    // end it.
    ASSERT_TRUE(WaitUntil([&] { return !host.Log().empty(); }));
    for (platform::WindowHandle w : platform::TopLevelWindows())
        if (platform::WindowClassName(w) == "TBandWindow")
            host.Adopt(platform::WindowProcessId(w));

    // The song was written with tempo 95, so one step up gives 96. The next command is a new
    // process and still reads 96, because the tempo lives in the host.
    const CliRun tempo = RunCli("tempo up");
    EXPECT_EQ(tempo.exitCode, 0) << tempo.output;
    EXPECT_EQ(tempo.output, "96\n");
    EXPECT_EQ(RunCli("tempo").output, "96\n");
    EXPECT_EQ(RunCli("play").exitCode, 0);
    EXPECT_EQ(RunCli("stop").exitCode, 0);
    EXPECT_EQ(RunCli("tempo sideways").exitCode, 2);

    // One host served every command; each command ended with its goodbye.
    const auto log = host.Log();
    EXPECT_EQ(OnlyMessages(log, {"0x4F3"}), (std::vector<std::string>{"0x4F3 0 0 -> 1"}));
    EXPECT_EQ(OnlyMessages(log, {"0x4D6"}), (std::vector<std::string>{"0x4D6 0 0 -> 1"}));
    // Five goodbyes come from load, tempo up, tempo, play and stop. The refused "tempo sideways"
    // exits with 2 and adds none.
    EXPECT_EQ(OnlyMessages(log, {"0x4F1"}).size(), 5u);
}

TEST(BiabCommands, LoadOfAMissingSongFails) {
    const CliRun run = RunCli("load /nonexistent/Orvanel.mgu");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("was not found"), std::string::npos);
}

} // namespace
} // namespace orvanel::test
