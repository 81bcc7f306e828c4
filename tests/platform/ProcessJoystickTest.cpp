#include "DesktopFixture.h"
#include "platform/Joystick.h"

#include <csignal>
#include <gtest/gtest.h>

namespace orvanel::platform::test {
namespace {

TEST(StartProgram, ParsesCommandLinesAsWindowsDoes) {
    std::filesystem::path folder = TestFolder() / "Program Files";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(PLATFORM_TEST_PEER, folder / "peer with blanks");
    std::string peer = (folder / "peer with blanks").string();
    struct Case {
        std::string commandLine;
        std::string title; // empty: it must not start
    };
    const Case cases[] = {
        {"\"" + peer + "\" \"Quoted Title\" TCase", "Quoted Title"},
        {peer + " Unquoted TCase", "Unquoted"},
        {"  " + peer + "\tTabbed TCase", "Tabbed"},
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
        // It does not hold this process's standard streams (a caller's pipe would stay open).
        for (int stream = 0; stream <= 2; ++stream)
            EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(*pid) + "/fd/" +
                                                    std::to_string(stream)),
                      "/dev/null");
        ::kill(static_cast<pid_t>(*pid), SIGKILL);
    }
}

TEST(Paths, ShortNamesOfExistingFilesAndOwnProgram) {
    EXPECT_EQ(ShortPathName(PLATFORM_TEST_PEER), PLATFORM_TEST_PEER);
    EXPECT_EQ(ShortPathName((TestFolder() / "no such song.mgu").string()), "");
    EXPECT_EQ(ShortPathName(""), "");
    EXPECT_EQ(OwnProgramPath().filename(), "platform_tests");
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
    EXPECT_TRUE(code == kJoyErrUnplugged || code == kMmSysErrNoDriver) << code;
}

} // namespace
} // namespace orvanel::platform::test
