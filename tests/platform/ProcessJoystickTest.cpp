#include "DesktopFixture.h"
#include "platform/Joystick.h"
#include "support/Programs.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orvanel::platform::test {
namespace {

TEST(StartProgram, ParsesCommandLinesAsWindowsDoes) {
    std::filesystem::path folder = TestFolder() / "Program Files";
    std::filesystem::create_directories(folder);
    // Named with ".exe", which Windows adds to an unquoted program name that has none.
    std::filesystem::copy_file(PLATFORM_TEST_PEER, folder / "peer with blanks.exe");
    std::string peer = (folder / "peer with blanks.exe").string();
    struct Case {
        std::string commandLine;
        std::string title; // empty: it must not start
    };
    const Case cases[] = {
        {"\"" + peer + "\" \"Quoted Title\" TCase", "Quoted Title"},
        {peer + " Unquoted TCase", "Unquoted"},
#ifndef _WIN32 // Windows takes the program's name from the first character on
        {"  " + peer + "\tTabbed TCase", "Tabbed"},
#endif
        {(folder / "missing program").string() + " X TCase", ""},
        {"\"" + folder.string() + "\" X TCase", ""}, // a folder is not a program
        {"", ""},
    };
    for (const Case& c : cases) {
        auto pid = StartProgram(c.commandLine);
        EXPECT_EQ(pid.has_value(), !c.title.empty()) << c.commandLine;
        if (!pid)
            continue;
        WindowHandle window = FindTopLevel(c.title);
        EXPECT_NE(window, kNoWindow) << c.commandLine;
        EXPECT_EQ(WindowClassName(window), "TCase");
#ifndef _WIN32
        // It does not hold this process's standard streams (a caller's pipe would stay open).
        for (int stream = 0; stream <= 2; ++stream)
            EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(*pid) + "/fd/" +
                                                    std::to_string(stream)),
                      "/dev/null");
#endif
        orvanel::test::KillProcess(*pid);
    }
}

TEST(Paths, ShortNamesOfExistingFilesAndOwnProgram) {
    // A long folder name with blanks and letters beyond ASCII: the short form names the same
    // file, and on Windows it is plain ASCII without blanks (what an old program can open).
    const std::filesystem::path folder =
        TestFolder() / std::filesystem::path(u8"Chansons d'été pour le saxophone");
    std::filesystem::create_directories(folder);
    const std::filesystem::path song = folder / "Orvanel.mgu";
    std::ofstream(song) << "song";
    const std::string shortName =
        ShortPathName(reinterpret_cast<const char*>(song.u8string().c_str()));
    ASSERT_NE(shortName, "");
    EXPECT_TRUE(std::filesystem::equivalent(
        std::filesystem::path(std::u8string(shortName.begin(), shortName.end())), song));
#ifdef _WIN32
    for (const char c : shortName)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80 && c != ' ') << shortName;
#endif
    EXPECT_EQ(ShortPathName((TestFolder() / "no such song.mgu").string()), "");
    EXPECT_EQ(ShortPathName(""), "");
    EXPECT_EQ(OwnProgramPath().stem(), "platform_tests");
}

TEST(Joystick, FailuresAreReportedByCode) {
    Joystick& joystick = SystemJoystick();
    JoyInfoEx info;
    info.size = 51;
    EXPECT_EQ(joystick.GetPosEx(kJoystickId1, info), kMmSysErrInvalParam);
    info.size = 52;
    EXPECT_EQ(joystick.GetPosEx(99, info), kMmSysErrBadDeviceId);
    unsigned code = joystick.GetPosEx(kJoystickId1, info);
    if (code == kJoyErrNoError)
        GTEST_SKIP() << "a joystick is plugged in";
    EXPECT_TRUE(code == kJoyErrUnplugged || code == kMmSysErrNoDriver || code == kJoyErrParms)
        << code;
}

} // namespace
} // namespace orvanel::platform::test
