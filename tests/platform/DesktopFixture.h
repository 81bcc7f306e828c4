#pragma once
// Every test process gets a private desktop folder and short send time-outs; Peer starts the
// test peer program in it and ends it afterwards.

#include "platform/Process.h"
#include "platform/Windowing.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace orvanel::platform::test {

// The private desktop folder of this test process.
const std::filesystem::path& TestFolder();

inline constexpr std::chrono::milliseconds kTestSendTimeout{1500};

class Peer {
public:
    // Starts the peer with these arguments (title, class, options) and finds its window.
    explicit Peer(const std::string& arguments,
                  std::chrono::milliseconds idleWait = kProgramIdleWait);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    ProcessId pid() const { return pid_; }
    WindowHandle window() const { return window_; }
    void Kill(); // ends it at once, and waits until the process is gone

private:
    ProcessId pid_ = 0;
    WindowHandle window_ = kNoWindow;
};

// The top-level window with this title, or kNoWindow.
WindowHandle FindTopLevel(const std::string& title);

// Waits (bounded) until condition holds; false on time-out.
template <typename Condition> bool Eventually(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace orvanel::platform::test
