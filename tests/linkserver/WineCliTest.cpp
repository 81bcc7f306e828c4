// orvanel-cli on a Linux desktop without the stand-in variable: it reaches Band-in-a-Box through
// "wine" and a prefix. Here "wine" is a script that starts the link server built for this
// machine on the test desktop, so the whole chain but Wine itself is exercised: the choice,
// the server's start, the protocol and the paths coming back.

#include "link/LinkTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>

namespace orvanel::test {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exitCode;
    std::string output; // stdout and stderr
};

// Single quotes keep blanks and dollar signs from the shell. The path itself must not contain a
// single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A file that does not exist gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces a file that is already there, which the last part of EachMissingPieceIsNamed uses to
// swap the host's program.
void WriteScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
}

class WineCli : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temp / "bin");
        fs::create_directories(temp / "no-wine");
        fs::create_directories(temp / "home");
        fs::create_directories(prefix / "drive_c");
        // This file only has to exist, because the script below starts the native server whatever
        // arguments it is given.
        std::ofstream(temp / "orvanel-link.exe");
        // The script notes the prefix and its arguments in calls, then becomes the server through
        // exec, so that the server takes over its input and output directly. ORVANEL_DESKTOP is
        // set for the server alone; if the command line program saw it, it would choose the direct
        // way and never run wine. The path of env is written out because PATH holds only the
        // test's own folder.
        WriteScript(temp / "bin" / "wine",
                    "echo \"$WINEPREFIX $*\" >> " + Quoted(temp / "calls") + "\nexec " +
                        "/usr/bin/env ORVANEL_DESKTOP=" + Quoted(TestDesktop()) + " " +
                        Quoted(ORVANEL_LINK_PATH) + "\n");
        fs::copy_file(ORVANEL_STARTER_LIBRARY, temp / "Orvanel.tdb");
    }

    // Output through a file: a host the command starts keeps its standard output open.
    CliRun Cli(const std::string& words, const std::string& environment = "") {
        // Variables of the surrounding session that would change the choice, the log's place or
        // Wine's diagnostics are removed first. The case's own assignments come after the
        // defaults, and env lets the later one win, so "PATH=..." in a case replaces the PATH
        // given here. timeout needs its full path for the same reason as env in the script.
        const std::string command =
            "env -u ORVANEL_DESKTOP -u XDG_STATE_HOME -u WINEDEBUG HOME=" + Quoted(temp / "home") +
            " PATH=" + Quoted(temp / "bin") + " WINEPREFIX=" + Quoted(prefix) +
            " ORVANEL_LINK_SERVER=" + Quoted(temp / "orvanel-link.exe") + " " + environment +
            " /usr/bin/timeout 60 " + Quoted(ORVANEL_CLI_PATH) + " " + words + " >" +
            Quoted(temp / "output") + " 2>&1";
        const int status = std::system(command.c_str());
        // A command ended by a signal gives -1. One that runs past 60 seconds gives 124, the exit
        // code of timeout, so neither passes for the 0 or 1 the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(temp / "output")};
    }

    // Follows from HOME as set by Cli and from XDG_STATE_HOME being removed there.
    std::string Log() const {
        return (temp / "home" / ".local" / "state" / "orvanel" / "orvanel-link.log").string();
    }

    // Declared before prefix, which is built from it.
    TempDir temp;
    fs::path prefix = temp / "prefix";
};

TEST_F(WineCli, LocateGenerateAndTempoReachTheHostThroughWine) {
    StandinHost host({}, false);
    host.Register();

    const CliRun locate = Cli("biab locate");
    EXPECT_EQ(locate.exitCode, 0) << locate.output;
    EXPECT_EQ(locate.output, host.ProgramFile().string() + "\n");

    // No folder given or remembered: the song goes where Band-in-a-Box was found.
    const CliRun generate =
        Cli("generate --library " + Quoted(temp / "Orvanel.tdb") + " --instrument 4");
    EXPECT_EQ(generate.exitCode, 0) << generate.output;
    // rfind with position 0 matches only at the very start, so this asks whether the output begins
    // with the text. What follows the colon is left open.
    EXPECT_EQ(generate.output.rfind("wrote " + (host.Folder() / "Orvanel.mgu").string() + ": ", 0),
              0u)
        << generate.output;
    EXPECT_TRUE(fs::is_regular_file(host.Folder() / "Orvanel.mgu"));
    EXPECT_TRUE(fs::is_regular_file(host.Folder() / "scales.sty"));

    const CliRun tempo = Cli("biab tempo up");
    host.AdoptStartedHost();
    EXPECT_EQ(tempo.exitCode, 0) << tempo.output;
    EXPECT_EQ(tempo.output, "141\n");
    // Three commands ran, but only the tempo step got in touch with the host. Finding the folder
    // does not start it.
    EXPECT_EQ(OnlyMessages(host.Log(), {"0x503"}).size(), 1u);

    // Each command started the server once, in the prefix.
    const std::string call = prefix.string() + " " + (temp / "orvanel-link.exe").string() + "\n";
    // The calls are those of locate, generate and tempo, in that order. generate needs the server
    // too, to learn the folder.
    EXPECT_EQ(ReadAll(temp / "calls"), call + call + call);
}

// Each row takes away one thing from a working setup, either through the environment that
// overrides Cli's defaults or through an option. The output is compared whole, so nothing else may
// be printed.
TEST_F(WineCli, EachMissingPieceIsNamed) {
    WriteScript(temp / "no-wine" / "wine",
                "echo 'wine: could not load kernel32.dll' >&2\nexit 1\n");
    const struct {
        const char* name;
        std::string words;
        std::string environment;
        std::string output;
    } cases[] = {
        {"no wine", "biab play", "PATH=" + Quoted(temp / "home"),
         "orvanel-cli: Band-in-a-Box cannot be reached: Wine is not installed\n"},
        {"no prefix", "biab play", "WINEPREFIX=" + Quoted(temp / "none"),
         "orvanel-cli: Band-in-a-Box cannot be reached: there is no Wine prefix at " +
             (temp / "none").string() + "\n"},
        {"the setting's prefix", "biab --wine-prefix " + Quoted(temp / "other") + " locate", "",
         "orvanel-cli: Band-in-a-Box cannot be reached: there is no Wine prefix at " +
             (temp / "other").string() + "\n"},
        {"wine fails", "biab tempo", "PATH=" + Quoted(temp / "no-wine"),
         "orvanel-cli: Band-in-a-Box under Wine cannot be reached: the link server ended as it "
         "started (see " +
             Log() + ")\n"},
        {"nothing registered", "biab play", "", "orvanel-cli: Band-in-a-Box was not found\n"},
        {"generate with nothing registered", "generate --library " + Quoted(temp / "Orvanel.tdb"),
         "",
         "orvanel-cli: no Band-in-a-Box folder is remembered or found; give one with "
         "--biab-folder\n"},
    };
    // With no program registered, the last two rows fail for that reason. The rows before them
    // stop earlier, at Wine, the prefix or the start of the server.
    SetRegistryRows("", "", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Cli(c.words, c.environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, c.output);
    }
    // Read after all rows: later ones start the server again with the same log, so the line still
    // being there shows that a new start does not wipe the log.
    EXPECT_NE(ReadAll(Log()).find("wine: could not load kernel32.dll"), std::string::npos);

    // Registered, but its program does not start.
    StandinHost host({}, false);
    // Fills the registry again after it was emptied for the table. The program is now found and
    // can be run, but it exits at once, which gives another message than a program that is not
    // found.
    host.Register();
    WriteScript(host.ProgramFile(), "exit 1\n");
    const CliRun run = Cli("biab play");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "orvanel-cli: Band-in-a-Box did not answer\n");
}

} // namespace
} // namespace orvanel::test
