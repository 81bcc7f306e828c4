/*
 * Sets up the private surroundings of the platform tests. An environment registered during static
 * initialisation makes the folder and sets the variables before the first test runs. After that
 * each Peer starts a program and looks for its window among the top-level ones; destroying the
 * Peer ends the program, even when a test stops early.
 */
#include "DesktopFixture.h"

#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "support/Programs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace orvanel::platform::test {

namespace {

class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        temp_ = std::make_unique<orvanel::test::TempDir>();
        folder_ = temp_->Path();
        orvanel::test::SetEnvironment(kDesktopVariable, folder_.string());
        orvanel::test::SetEnvironment("ORVANEL_SEND_TIMEOUT_MS",
                                      std::to_string(kTestSendTimeout.count()));
        // Stops here if the platform code does not report the values just set, since the tests
        // would then run with other settings.
        ASSERT_EQ(DesktopFolder(), folder_);
        ASSERT_EQ(SendTimeout(), kTestSendTimeout);
    }
    void TearDown() override { temp_.reset(); }
    std::unique_ptr<orvanel::test::TempDir> temp_;
    std::filesystem::path folder_;
};

// GoogleTest owns and deletes the environment; this pointer only lets TestFolder reach folder_,
// which is empty until SetUp has run.
DesktopEnvironment* const environment =
    static_cast<DesktopEnvironment*>(::testing::AddGlobalTestEnvironment(new DesktopEnvironment));

} // namespace

const std::filesystem::path& TestFolder() {
    return environment->folder_;
}

WindowHandle FindTopLevel(const std::string& title) {
    for (WindowHandle window : TopLevelWindows())
        if (WindowTitle(window) == title)
            return window;
    return kNoWindow;
}

// Throws if the program does not start. If it shows no top-level window, window_ stays kNoWindow.
Peer::Peer(const std::string& arguments, std::chrono::milliseconds idleWait) {
    auto pid = StartProgram(std::string("\"") + PLATFORM_TEST_PEER + "\" " + arguments, idleWait);
    if (!pid)
        throw std::runtime_error("the test peer did not start");
    pid_ = *pid;
    // Its main window is its visible one (the system may give a process hidden ones of its own).
    for (WindowHandle window : TopLevelWindows())
        if (WindowProcessId(window) == pid_ && IsWindowVisible(window) && window_ == kNoWindow)
            window_ = window;
}

void Peer::Kill() {
    if (pid_ > 0 && IsProcessAlive(pid_)) {
        orvanel::test::KillProcess(pid_);
        Eventually([this] { return !IsProcessAlive(pid_); });
    }
}

Peer::~Peer() {
    Kill();
}

} // namespace orvanel::platform::test
