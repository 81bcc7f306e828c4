// Paths between Linux and a Wine prefix, over a prefix made of folders and drive links.

#include "link/WinePaths.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// Builds a prefix by hand, with drives as links in dosdevices: c: to drive_c, m: to a music folder
// beside the prefix, and z: to the root.
class WinePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(prefix / "drive_c" / "Program Files" / "PG Music" / "bb");
        std::ofstream(prefix / "drive_c" / "Program Files" / "PG Music" / "bb" / "bbw.exe");
        fs::create_directories(prefix / "dosdevices");
        fs::create_directories(temp / "music");
        // A relative link target is resolved from the folder that holds the link, so this leads
        // from dosdevices to the drive_c beside it.
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
        fs::create_directory_symlink(temp / "music", prefix / "dosdevices" / "m:");
        fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
        // Raw devices and broken links are no drives.
        fs::create_symlink("/dev/null", prefix / "dosdevices" / "c::");
        fs::create_directory_symlink(temp / "gone", prefix / "dosdevices" / "q:");
    }

    test::TempDir temp;
    fs::path prefix = temp / "prefix";
    // Expected paths are built on the resolved temp folder, as the answers have their links
    // resolved. canonical() is applied to temp and not to drive_c, because it throws on a missing
    // path and drive_c is only made later, in SetUp.
    fs::path driveC = fs::canonical(temp.Path()) / "prefix" / "drive_c";
};

// Covers both kinds of slash, names in another case, a file that does not exist yet and drives
// that lead nowhere. A path that is already a Linux path comes back as it is.
TEST_F(WinePathsTest, WindowsPathsNameTheirLinuxFiles) {
    const WinePaths paths(prefix);
    const fs::path bb = driveC / "Program Files" / "PG Music" / "bb";
    const struct {
        std::string windows;
        std::optional<fs::path> linux;
    } cases[] = {
        {R"(C:\Program Files\PG Music\bb\bbw.exe)", bb / "bbw.exe"},
        // Windows does not tell case apart; the disk's case is taken.
        {R"(c:\PROGRAM FILES\pg music\BB\BBW.EXE)", bb / "bbw.exe"},
        {"C:/Program Files/PG Music/bb/", bb},
        // A file still to be written keeps the name it is given.
        {R"(C:\Program Files\PG Music\bb\Orvanel.mgu)", bb / "Orvanel.mgu"},
        {R"(M:\a.mgu)", fs::canonical(temp / "music") / "a.mgu"},
        {R"(Z:\etc\hostname)", fs::path("/etc/hostname")},
        {R"(C:\)", driveC},
        {R"(D:\bb\bbw.exe)", std::nullopt}, // no such drive
        {R"(Q:\bb\bbw.exe)", std::nullopt}, // its link leads nowhere
        {"/already/linux.mgu", fs::path("/already/linux.mgu")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        // Both sides are optional, so a row with nullopt passes only if there is no answer at all;
        // an empty path would fail.
        EXPECT_EQ(paths.ToLinux(c.windows), c.linux);
    }
}

// A file in music lies below both m: and z:, and the deeper drive wins, giving M:\song.mgu. The
// folder musicbox begins with the same letters but is not inside music, so whole path parts must
// be compared and only Z: fits.
TEST_F(WinePathsTest, LinuxFilesTakeTheDriveThatReachesThemClosest) {
    const WinePaths paths(prefix);
    const struct {
        fs::path linux;
        std::optional<std::string> windows;
    } cases[] = {
        {driveC / "Program Files" / "PG Music" / "bb" / "Orvanel.mgu",
         R"(C:\Program Files\PG Music\bb\Orvanel.mgu)"},
        // Reached through the prefix's own link as well.
        {prefix / "dosdevices" / "c:" / "x.mgu", R"(C:\x.mgu)"},
        {temp / "music" / "song.mgu", R"(M:\song.mgu)"},
        {temp / "musicbox" / "song.mgu",
         "Z:" +
             [&] {
                 // The temp folder differs from run to run, so the expected text is put together
                 // from its parts. The root part is left out and each other part gets a backslash
                 // in front: /tmp/a becomes \tmp\a.
                 std::string s;
                 for (const auto& part : fs::canonical(temp.Path()) / "musicbox" / "song.mgu")
                     if (part != "/")
                         s += "\\" + part.string();
                 return s;
             }()},
        {driveC, R"(C:\)"},
        {"/", R"(Z:\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linux.string());
        EXPECT_EQ(paths.ToWindows(c.linux), c.windows);
    }
}

TEST_F(WinePathsTest, WithoutTheRootDriveOutsideFilesHaveNoWindowsPath) {
    // The link is removed before WinePaths is made, so the result does not depend on when the
    // drives are read.
    fs::remove(prefix / "dosdevices" / "z:");
    const WinePaths paths(prefix);
    // Only c: and m: are left and neither reaches /etc. Files inside drive_c still get their path.
    EXPECT_EQ(paths.ToWindows("/etc/hostname"), std::nullopt);
    EXPECT_EQ(paths.ToWindows(driveC / "x.mgu"), R"(C:\x.mgu)");
    // A prefix that does not exist has no drives, so both directions give nullopt instead of
    // throwing.
    const WinePaths none(temp / "no-prefix");
    EXPECT_EQ(none.ToWindows("/etc/hostname"), std::nullopt);
    EXPECT_EQ(none.ToLinux(R"(C:\x)"), std::nullopt);
}

} // namespace
} // namespace orvanel
