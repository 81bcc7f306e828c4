// Where lilypond.exe is looked for on Windows, tried on folders made here.

#include "export/LilyPondLookup.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream creates none. The stream is a temporary,
// so the file is closed and on disk when the call returns.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "program";
}

class LilyPondLookupTest : public ::testing::Test {
protected:
    // PATH reads "tools;;bin" under root, and the install roots have an empty path in the middle,
    // so each list holds a blank that must give no candidate. Nothing is created on disk here.
    LilyPondPlaces Places() const {
        LilyPondPlaces places;
        places.path = (root / "tools").string() + ";;" + (root / "bin").string();
        places.installRoots = {root / "Program Files", fs::path(), root / "Programs"};
        return places;
    }
    test::TempDir root;
};

TEST_F(LilyPondLookupTest, CandidatesInTheirOrder) {
    // Archive folders are found by reading the install root, so these have to exist; the other
    // candidates are listed whether or not anything is there.
    fs::create_directories(root / "Programs" / "lilypond-2.22.0");
    fs::create_directories(root / "Programs" / "lilypond-2.24.1");
    Touch(root / "Programs" / "lilypond-notes.txt"); // a file, not an unpacked archive
    LilyPondPlaces places = Places();
    places.chosen = root / "mine" / "lilypond.exe";
    const std::vector<fs::path> expected = {
        places.chosen,
        root / "tools" / "lilypond.exe",
        root / "bin" / "lilypond.exe", // the empty PATH entry is skipped
        root / "Program Files" / "LilyPond" / "usr" / "bin" / "lilypond.exe",
        root / "Program Files" / "LilyPond" / "bin" / "lilypond.exe",
        root / "Programs" / "LilyPond" / "usr" / "bin" / "lilypond.exe",
        root / "Programs" / "LilyPond" / "bin" / "lilypond.exe",
        root / "Programs" / "lilypond-2.24.1" / "bin" / "lilypond.exe", // newest first
        root / "Programs" / "lilypond-2.22.0" / "bin" / "lilypond.exe",
    };
    // Nine paths: the choice, two from PATH, two for each of the two non-empty install roots, and
    // two archives. No lilypond.exe exists at any of them.
    EXPECT_EQ(LilyPondCandidates(places), expected);
}

TEST_F(LilyPondLookupTest, FirstThatExistsWins) {
    // Paths are relative to the case's own folder; an empty found means that no program may be
    // found.
    const struct {
        const char* what;
        std::vector<fs::path> present;
        fs::path found;
    } cases[] = {
        {"nothing installed", {}, {}},
        {"an unpacked archive",
         {"Programs/lilypond-2.24.1/bin/lilypond.exe"},
         "Programs/lilypond-2.24.1/bin/lilypond.exe"},
        {"the installer's folder before an archive",
         {"Programs/lilypond-2.24.1/bin/lilypond.exe",
          "Program Files/LilyPond/usr/bin/lilypond.exe"},
         "Program Files/LilyPond/usr/bin/lilypond.exe"},
        {"the PATH before the install folders",
         {"bin/lilypond.exe", "Program Files/LilyPond/usr/bin/lilypond.exe"},
         "bin/lilypond.exe"},
        {"a folder named like the program is not it", {"tools/lilypond.exe/x"}, {}},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps a file of an earlier case from being found.
        test::TempDir fresh;
        for (const fs::path& file : c.present)
            Touch(fresh.Path() / file);
        LilyPondPlaces places;
        places.path = (fresh.Path() / "tools").string() + ";" + (fresh.Path() / "bin").string();
        places.installRoots = {fresh.Path() / "Program Files", fresh.Path() / "Programs"};
        // An empty found is not joined to the folder, since that would give the folder's own path
        // instead of an empty one.
        EXPECT_EQ(FirstLilyPond(places), c.found.empty() ? fs::path() : fresh.Path() / c.found)
            << c.what;
    }
}

TEST_F(LilyPondLookupTest, TheUsersChoiceComesFirstEvenWhenMissing) {
    Touch(root / "bin" / "lilypond.exe");
    LilyPondPlaces places = Places();
    places.chosen = root / "gone" / "lilypond.exe";
    EXPECT_EQ(LilyPondCandidates(places).front(), places.chosen);
    EXPECT_EQ(FirstLilyPond(places),
              root / "bin" / "lilypond.exe"); // a stale choice is passed over
    SetChosenLilyPond(places.chosen);
    EXPECT_EQ(ChosenLilyPond(), places.chosen);
    // The choice outlives the test, so it is cleared here. EXPECT_EQ does not leave the test on
    // failure, so this line is still reached.
    SetChosenLilyPond({});
}

} // namespace
} // namespace orvanel
