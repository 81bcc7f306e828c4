// Which way Band-in-a-Box is reached, for environments made up in a private folder.

#include "link/LinkChoice.h"

#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// Gives every test a private home, PATH folder and set of prefixes under temp. ChooseLink reads
// its variables through a lookup that answers from a map made up by the test, so a case has only
// to name what differs from a working Wine setup.
class LinkChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temp / "bin");
        fs::create_directories(temp / "empty-bin");
        std::ofstream(temp / "bin" / "wine") << "#!/bin/sh\n";
        // A stream creates a file without execute permission, so this line is what makes bin/wine
        // count as a program. The file in empty-bin is left without it, and the "no wine" case
        // depends on that.
        fs::permissions(temp / "bin" / "wine", fs::perms::owner_all);
        // A file named wine that cannot be run is not Wine.
        std::ofstream(temp / "empty-bin" / "wine");
        // The drive_c folder is what makes a folder a prefix here: .wine and other have one and
        // are accepted, while no-drive exists without it and is refused.
        fs::create_directories(temp / "home" / ".wine" / "drive_c");
        fs::create_directories(temp / "other" / "drive_c");
        fs::create_directories(temp / "no-drive");
        // The braces matter: with round brackets this would declare a local stream named server
        // and create no file. An empty file is enough, since the tests only need the server
        // program to exist.
        std::ofstream{server};
    }

    // Runs ChooseLink with defaults that lead to Wine. try_emplace fills in HOME and PATH only
    // where the case has not named them, so a case can replace either, even with an empty string.
    LinkChoice Choose(std::map<std::string, std::string> env, LinkChoiceSettings settings = {}) {
        env.try_emplace("HOME", (temp / "home").string());
        // The first entry does not exist, so the search for wine has to go on to the next folder
        // of PATH.
        env.try_emplace("PATH", "/nowhere:" + (temp / "bin").string());
        if (settings.ServerProgram.empty())
            settings.ServerProgram = server;
        // The lookup tells a variable that is not set (nullopt) from one that is set but empty. It
        // refers to the local env, so it is valid only until Choose returns.
        return ChooseLink(settings, [&](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }

    // Must stay above server, because members are initialised in the order they are declared and
    // server is built from temp.
    test::TempDir temp;
    fs::path server = temp / "orvanel-link.exe";
};

// Each row changes one thing in the working setup. An empty ORVANEL_DESKTOP counts as not set:
// "/d" gives Direct, "" gives Wine. In the row with both a setting and WINEPREFIX, the variable
// names a folder that does not exist, so preferring it would show up as Unreachable.
TEST_F(LinkChoiceTest, EachEnvironmentGivesItsWay) {
    const std::string home = (temp / "home").string();
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        fs::path settingPrefix;
        LinkKind kind;
        // For Unreachable this is the exact text of Why, for Wine the prefix expected in the
        // command. Direct rows leave it empty and only their kind is checked.
        std::string whyOrPrefix;
    } cases[] = {
        {"stand-in desktop", {{"ORVANEL_DESKTOP", "/d"}}, {}, LinkKind::Direct, ""},
        {"empty desktop variable", {{"ORVANEL_DESKTOP", ""}}, {}, LinkKind::Wine, home + "/.wine"},
        {"usual prefix", {}, {}, LinkKind::Wine, home + "/.wine"},
        {"WINEPREFIX",
         {{"WINEPREFIX", (temp / "other").string()}},
         {},
         LinkKind::Wine,
         (temp / "other").string()},
        {"setting before WINEPREFIX",
         {{"WINEPREFIX", (temp / "none").string()}},
         temp / "other",
         LinkKind::Wine,
         (temp / "other").string()},
        {"no wine",
         {{"PATH", (temp / "empty-bin").string()}},
         {},
         LinkKind::Unreachable,
         "Wine is not installed"},
        {"no PATH", {{"PATH", ""}}, {}, LinkKind::Unreachable, "Wine is not installed"},
        {"prefix missing",
         {{"WINEPREFIX", (temp / "none").string()}},
         {},
         LinkKind::Unreachable,
         "there is no Wine prefix at " + (temp / "none").string()},
        {"folder that is no prefix",
         {},
         temp / "no-drive",
         LinkKind::Unreachable,
         "there is no Wine prefix at " + (temp / "no-drive").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkChoiceSettings settings;
        // An empty path means that no prefix is set, and the choice then falls to WINEPREFIX and
        // after it to .wine in HOME.
        settings.WinePrefix = c.settingPrefix;
        const LinkChoice choice = Choose(c.env, settings);
        EXPECT_EQ(choice.Kind, c.kind);
        if (c.kind == LinkKind::Unreachable) {
            EXPECT_EQ(choice.Why, c.whyOrPrefix);
        } else if (c.kind == LinkKind::Wine) {
            EXPECT_EQ(choice.Command.WinePrefix, fs::path(c.whyOrPrefix));
        }
    }
}

// Checks the whole command for the default setup, then again with two variables set by the user.
TEST_F(LinkChoiceTest, WineStartsTheServerInThePrefix) {
    const LinkChoice choice = Choose({});
    ASSERT_EQ(choice.Kind, LinkKind::Wine);
    const LinkServerCommand& c = choice.Command;
    // The first argument is the full path found by searching PATH, not the bare word wine. The
    // server's path is an argument of its own, so blanks in it need no quoting.
    EXPECT_EQ(c.Arguments,
              (std::vector<std::string>{(temp / "bin" / "wine").string(), server.string()}));
    // The vectors are compared whole, so an additional variable or another order fails as well.
    EXPECT_EQ(c.Environment,
              (std::vector<std::string>{"WINEPREFIX=" + (temp / "home" / ".wine").string(),
                                        "WINEDEBUG=-all"}));
    // XDG_STATE_HOME is not set here, so the log goes below .local/state in HOME. With "/st" set,
    // the same two last parts follow /st directly.
    EXPECT_EQ(c.ErrorLog, temp / "home" / ".local" / "state" / "orvanel" / "orvanel-link.log");

    // The user's own Wine diagnostics and state folder are kept.
    const LinkChoice own = Choose({{"WINEDEBUG", "+relay"}, {"XDG_STATE_HOME", "/st"}});
    // With WINEDEBUG set by the user, the command carries no entry for it at all, neither -all nor
    // a copy of +relay.
    EXPECT_EQ(own.Command.Environment,
              (std::vector<std::string>{"WINEPREFIX=" + (temp / "home" / ".wine").string()}));
    EXPECT_EQ(own.Command.ErrorLog, fs::path("/st/orvanel/orvanel-link.log"));
}

// A build folder or a portable copy holds the server beside the program; an installed
// program finds it where its package puts it.
TEST_F(LinkChoiceTest, ServerBesideTheProgramElseWhereItIsInstalled) {
    const fs::path usr = temp / "usr";
    const struct {
        const char* name;
        std::vector<fs::path> servers;
        fs::path found;
    } cases[] = {
        {"beside", {usr / "bin/orvanel-link.exe"}, usr / "bin/orvanel-link.exe"},
        {"installed", {usr / "lib/orvanel/orvanel-link.exe"}, usr / "lib/orvanel/orvanel-link.exe"},
        {"both: the one beside",
         {usr / "bin/orvanel-link.exe", usr / "lib/orvanel/orvanel-link.exe"},
         usr / "bin/orvanel-link.exe"},
        {"none: the one beside, named as missing", {}, usr / "bin/orvanel-link.exe"},
        {"a folder of that name is no server",
         {usr / "lib/orvanel/orvanel-link.exe/"},
         usr / "bin/orvanel-link.exe"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty tree. Without this, the server made for "beside" would
        // still be in bin and would be found in the "installed" case.
        fs::remove_all(usr);
        fs::create_directories(usr / "bin");
        for (const fs::path& server : c.servers) {
            fs::create_directories(server.parent_path());
            // A path that ends in a slash has an empty filename, which marks a folder in this
            // table. Its parent_path() is then usr/lib/orvanel/orvanel-link.exe itself, and no
            // file may be opened under that name.
            if (server.filename().empty())
                fs::create_directories(server);
            else
                std::ofstream{server};
        }
        // The argument is the folder that holds the program, not the program's own path.
        EXPECT_EQ(ServerProgramFor(usr / "bin"), c.found) << c.name;
    }
}

TEST_F(LinkChoiceTest, MissingServerAndUnreachableLinkAreReportedPlainly) {
    LinkChoiceSettings settings;
    // Wine and the prefix are in order here, so the missing server is the only reason left. Choose
    // keeps this path because it is not empty.
    settings.ServerProgram = temp / "none.exe";
    const LinkChoice missing = Choose({}, settings);
    EXPECT_EQ(missing.Kind, LinkKind::Unreachable);
    EXPECT_EQ(missing.Why, "the link server " + (temp / "none.exe").string() + " is missing");

    // An unreachable choice still gives a backend object. Questions about its state answer
    // quietly, while the actions below throw.
    const auto link = MakeLinkBackend(Choose({{"PATH", ""}}));
    EXPECT_EQ(link->Unreachable(), "Wine is not installed");
    EXPECT_EQ(link->BiabPath(), "");
    EXPECT_FALSE(link->Connected());
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { link->LocateBiab(); }, [&] { link->Play(); }, [&] { link->LoadSong("/x.mgu"); },
             [&] { link->TempoStep(true); }, [&] { link->TempoText(); }}) {
        try {
            // An action that returns goes on to ADD_FAILURE. Only a runtime_error is caught, so an
            // exception of another type also fails the test.
            action();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Band-in-a-Box cannot be reached: Wine is not installed");
        }
    }
}

} // namespace
} // namespace orvanel
