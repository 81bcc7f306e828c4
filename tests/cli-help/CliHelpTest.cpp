// orvanel-cli's own help: --version, the usage of each command, the answer to wrong words,
// and the bash completion, all made from the command table.

#include "cli/CommandHelp.h"
#include "store/LibraryStore.h"
#include "support/Programs.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace orvanel::cli {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32 // read back after the shell
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#endif

struct Outcome {
    int exit;
    std::string out, err;
};

class CliHelp : public ::testing::Test {
protected:
#ifndef _WIN32 // a POSIX shell
    // Runs `command` in the shell, in the temporary folder.
    Outcome Shell(const std::string& command) {
        const std::string line = "cd '" + tmp.Path().string() + "' && " + command + " >'" +
                                 (tmp / "out").string() + "' 2>'" + (tmp / "err").string() + "'";
        const int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(tmp / "out"),
                ReadAll(tmp / "err")};
    }
#endif
    // Runs orvanel-cli with the words of `args`, without a shell.
    Outcome Cli(const std::string& args) {
        const test::ProgramRun r = test::RunProgram(ORVANEL_CLI, test::Words(args));
        return {r.exitCode, r.out, r.err};
    }

    test::TempDir tmp;
};

TEST_F(CliHelp, AnswersForEachCommandLine) {
    const struct {
        std::string args;
        int exit;
        bool onStdout;
        std::string starts, notIn; // the beginning of the text; a text it must not hold
    } cases[] = {
        {"--version", 0, true, "orvanel-cli (Orvanel) " + ProgramVersion() + "\n", "usage"},
        {"--help", 0, true, "Usage: orvanel-cli COMMAND [OPTIONS]\n", "unknown"},
        {"generate --help", 0, true, "usage: orvanel-cli generate [OPTIONS]\n", "read-song"},
        {"generate --circle -h", 0, true, "usage: orvanel-cli generate [OPTIONS]\n", "read-song"},
        {"help styles", 0, true, "usage: orvanel-cli styles [OPTIONS]\n", "generate"},
        {"biab --help", 0, true,
         "usage: orvanel-cli biab locate | load FILE | play | stop | tempo [up|down] [OPTIONS]\n",
         "generate"},
        // A wrong option: the error and the usage of that command only.
        {"generate --bogus", 2, false,
         "orvanel-cli: unknown option --bogus\nusage: orvanel-cli generate [OPTIONS]\n",
         "read-song"},
        {"library --library", 2, false,
         "orvanel-cli: option --library needs a value\nusage: orvanel-cli library [OPTIONS]\n",
         "generate"},
        // --help as the value of an option is that value, not a request for help.
        {"styles --biab-folder --help", 1, false,
         "orvanel-cli: the Band-in-a-Box folder --help was not found\n", "usage"},
        {"read-song", 2, false,
         "orvanel-cli: read-song takes one song file\nusage: orvanel-cli read-song FILE\n",
         "generate"},
        {"frobnicate", 2, false, "orvanel-cli: unknown command 'frobnicate'\nUsage:", "--tempo"},
        {"", 2, false, "Usage: orvanel-cli COMMAND", "--tempo"},
    };
    for (const auto& c : cases) {
        const Outcome r = Cli(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args;
        const std::string& text = c.onStdout ? r.out : r.err;
        EXPECT_EQ(text.substr(0, c.starts.size()), c.starts) << c.args << ":\n" << text;
        EXPECT_EQ(text.find(c.notIn), std::string::npos) << c.args << ":\n" << text;
        EXPECT_TRUE((c.onStdout ? r.err : r.out).empty()) << c.args;
    }
}

TEST_F(CliHelp, HelpNamesEveryCommandAndOptionWithItsLine) {
    const std::string all = ProgramUsage(true);
    for (const CommandInfo& c : CommandTable()) {
        EXPECT_NE(all.find("\n  " + std::string(c.name) + " "), std::string::npos) << c.name;
        const std::string usage = CommandUsage(c);
        for (const OptionInfo& o : c.options) {
            const std::string head =
                std::string(o.name) + (o.value.empty() ? "" : " ") + std::string(o.value);
            EXPECT_NE(all.find(head), std::string::npos) << c.name << " " << o.name;
            EXPECT_NE(usage.find(head), std::string::npos) << c.name << " " << o.name;
            // The line on what it does follows, perhaps wrapped: its first word is there.
            const std::string firstWord(o.help.substr(0, o.help.find(' ')));
            EXPECT_NE(usage.find(firstWord, usage.find(head)), std::string::npos) << o.name;
        }
    }
    // No line is wider than a terminal.
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

#ifndef _WIN32 // bash completion is run by bash, which Windows does not have
// The words bash offers for the command line `words` (the last word is being completed).
class Completion : public CliHelp {
protected:
    void SetUp() override {
        std::ofstream(tmp / "completion.bash") << BashCompletion();
        fs::create_directories(tmp / "my songs");
        std::ofstream(tmp / "notes.txt") << "x";
    }

    std::set<std::string> Offered(const std::vector<std::string>& words) {
        std::string array;
        for (const std::string& w : words)
            array += " '" + w + "'";
        const Outcome r = Shell("bash -c 'source completion.bash; COMP_WORDS=(" + Escaped(array) +
                                "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                                "; _orvanel_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"'");
        EXPECT_EQ(r.exit, 0) << r.err;
        std::set<std::string> offered;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                offered.insert(line);
        return offered;
    }

    // Single quotes inside the single-quoted bash -c text.
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char ch : text)
            out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return out;
    }
};

TEST_F(Completion, OffersCommandsOptionsAndValues) {
    using Set = std::set<std::string>;
    const struct {
        std::vector<std::string> words;
        Set offered;
    } cases[] = {
        {{"orvanel-cli", "gen"}, {"generate"}},
        {{"orvanel-cli", "--v"}, {"--version"}},
        {{"orvanel-cli", "generate", "--te"}, {"--tempo"}},
        {{"orvanel-cli", "generate", "--tonic", "D"}, {"D", "Db"}},
        {{"orvanel-cli", "generate", "--tempo", ""}, {}},
        {{"orvanel-cli", "generate", "--style", "metro"}, {"metronome-3/4", "metronome-4/4"}},
        {{"orvanel-cli", "biab", "lo"}, {"locate", "load"}},
        {{"orvanel-cli", "read-song", "--"}, {"--help"}},
        // Folders only where a folder is asked for; names with blanks stay whole.
        {{"orvanel-cli", "styles", "--biab-folder", ""}, {"my songs"}},
        {{"orvanel-cli", "biab", "--wine-prefix", ""}, {"my songs"}},
        {{"orvanel-cli", "read-song", ""},
         {"my songs", "notes.txt", "completion.bash", "out", "err"}},
        {{"orvanel-cli", "nothing", ""}, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        EXPECT_EQ(Offered(c.words), c.offered) << line;
    }
    // Every command is offered first.
    const Set first = Offered({"orvanel-cli", ""});
    for (const CommandInfo& c : CommandTable())
        EXPECT_EQ(first.count(std::string(c.name)), 1u) << c.name;
}
#endif

} // namespace
} // namespace orvanel::cli
