#include "DesktopFixture.h"

#include "platform/Desktop.h"
#include "platform/Messages.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvanel::platform::test {

namespace {

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvanel-platform-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = MakeFolder();
        ::setenv(kDesktopVariable, folder_.c_str(), 1);
        ::setenv("ORVANEL_SEND_TIMEOUT_MS", std::to_string(kTestSendTimeout.count()).c_str(), 1);
        ASSERT_EQ(DesktopFolder(), folder_);
        ASSERT_EQ(SendTimeout(), kTestSendTimeout);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
};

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

Peer::Peer(const std::string& arguments, std::chrono::milliseconds idleWait) {
    auto pid = StartProgram(std::string("\"") + PLATFORM_TEST_PEER + "\" " + arguments, idleWait);
    if (!pid)
        throw std::runtime_error("the test peer did not start");
    pid_ = *pid;
    for (WindowHandle window : TopLevelWindows())
        if (WindowProcessId(window) == pid_)
            window_ = window;
}

void Peer::Kill() {
    if (pid_ > 0 && IsProcessAlive(pid_)) {
        ::kill(static_cast<pid_t>(pid_), SIGKILL);
        Eventually([this] { return !IsProcessAlive(pid_); });
    }
}

Peer::~Peer() {
    Kill();
}

} // namespace orvanel::platform::test
