// Where the program keeps its files: the program's folder, the chosen folder, or the user's
// data folder with a copy of the starter library.

#include "platform/ProgramFolder.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace orvanel::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An installed tree PREFIX/bin and PREFIX/share/orvanel, and a home.
class ProgramFolderTest : public ::testing::Test {
protected:
    ProgramFolderTest() {
        places.programFile = root / "usr/bin";
        places.userData = root / "home/.local/share/Orvanel";
        places.starter = root / "usr/share/orvanel/Orvanel.tdb";
        fs::create_directories(places.programFile);
        Write(places.starter, "starter library");
    }

    fs::path UserLibrary() const { return places.userData / "Orvanel.tdb"; }

    test::TempDir root;
    ProgramPlaces places;
};

TEST_F(ProgramFolderTest, FolderThatHoldsTheLibraryComesFirst) {
    const struct {
        const char* what;
        bool chosen, libraryBesideProgram;
        fs::path ProgramPlaces::*expected;
    } cases[] = {
        {"chosen folder", true, true, &ProgramPlaces::chosen},
        {"chosen folder over an empty program folder", true, false, &ProgramPlaces::chosen},
        {"build tree or portable copy", false, true, &ProgramPlaces::programFile},
    };
    for (const auto& c : cases) {
        places.chosen = c.chosen ? root / "chosen" : fs::path();
        fs::remove(places.programFile / "Orvanel.tdb");
        if (c.libraryBesideProgram)
            Write(places.programFile / "Orvanel.tdb", "build tree library");
        EXPECT_EQ(ProgramFolder(places), places.*c.expected) << c.what;
        // The user's data folder is neither made nor filled.
        EXPECT_FALSE(fs::exists(places.userData)) << c.what;
    }
}

TEST_F(ProgramFolderTest, FirstStartCopiesTheStarterOnceAndKeepsTheUsersLibrary) {
    EXPECT_EQ(ProgramFolder(places), places.userData);
    EXPECT_EQ(ReadAll(UserLibrary()), "starter library");

    Write(UserLibrary(), "the user's own library");
    Write(places.starter, "a newer starter library");
    EXPECT_EQ(ProgramFolder(places), places.userData);
    EXPECT_EQ(ReadAll(UserLibrary()), "the user's own library");
    // Only the library is there: no half-made copy is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(places.userData), fs::directory_iterator()), 1);
}

TEST_F(ProgramFolderTest, CopyOfAReadOnlyStarterCanBeChanged) {
    fs::permissions(places.starter,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ProgramFolder(places);
    EXPECT_NE(fs::status(UserLibrary()).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(ProgramFolderTest, WithoutAStarterNothingIsMadeAndTheSearchIsNamed) {
    fs::remove(places.starter);
    EXPECT_EQ(ProgramFolder(places), places.userData);
    EXPECT_FALSE(fs::exists(UserLibrary()));
    EXPECT_EQ(SearchedFolders(places), (std::vector<fs::path>{places.programFile, places.userData,
                                                              root / "usr/share/orvanel"}));
    places.chosen = root / "chosen";
    EXPECT_EQ(SearchedFolders(places), std::vector<fs::path>{places.chosen});
}

#ifndef _WIN32 // HOME and XDG_DATA_HOME name the user's data folder on Linux only
// Sets an environment variable (or unsets it, for nothing) for the object's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataFolder, FollowsXdgDataHomeWhenItIsAbsolute) {
    const ScopedVariable home("HOME", "/home/player");
    const struct {
        std::optional<std::string> dataHome;
        fs::path expected;
    } cases[] = {
        {std::nullopt, "/home/player/.local/share/Orvanel"},
        {"", "/home/player/.local/share/Orvanel"},
        {"/data/player", "/data/player/Orvanel"},
        {"relative/data", "/home/player/.local/share/Orvanel"}, // invalid: ignored
    };
    for (const auto& c : cases) {
        const ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(UserDataFolder(), c.expected) << c.dataHome.value_or("(unset)");
    }
}

#endif

// Where each system's installer puts the starter library: beside the program's prefix on Linux,
// inside the program's own folder on Windows, never in the program folder itself (which would
// make an installed program look portable).
TEST(StarterLibrary, LiesWhereTheInstallerPutsIt) {
#ifdef _WIN32
    const fs::path program = "C:/Program Files/Orvanel";
    const fs::path expected = program / "starter" / "Orvanel.tdb";
#else
    const fs::path program = "/usr/bin";
    const fs::path expected = "/usr/share/orvanel/Orvanel.tdb";
#endif
    EXPECT_EQ(StarterLibrary(program), expected);
    EXPECT_NE(StarterLibrary(program).parent_path(), program);
}

} // namespace
} // namespace orvanel::platform
