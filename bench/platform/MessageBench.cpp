// The round trip of one synchronous window message to another process: the stand-in host's
// main window answers 0x4C8 (the question every link operation starts with) with 2.
// On Linux through the desktop stand-in; built for Windows, through the system (under Wine).
// The host runs in a private desktop folder (and, under Wine, a private prefix).

#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/Process.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace orvanel::platform {
namespace {

constexpr MessageId kAlive = 0x4C8;

WindowHandle HostWindow(ProcessId host) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        for (WindowHandle window : TopLevelWindows())
            if (WindowProcessId(window) == host && WindowClassName(window) == "TBandWindow")
                return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return kNoWindow;
}

void SendRoundTrip(benchmark::State& state) {
    const auto host = StartProgram(std::string("\"") + ORVANEL_STANDIN_PATH + "\"");
    const WindowHandle window = host ? HostWindow(*host) : kNoWindow;
    if (window == kNoWindow) {
        state.SkipWithError("the stand-in host did not start");
        return;
    }
    for (auto _ : state)
        if (SendWindowMessage(window, kAlive) != 2)
            state.SkipWithError("the host did not answer 2");
    PostWindowMessage(window, 0x0010 /* WM_CLOSE */);
}
BENCHMARK(SendRoundTrip)->Unit(benchmark::kMicrosecond);

// A private desktop folder, set before anything of the platform layer starts.
std::filesystem::path PrivateDesktop() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvanel-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
#ifdef _WIN32
    ::_putenv_s(kDesktopVariable, folder.string().c_str());
#else
    ::setenv(kDesktopVariable, folder.c_str(), 1);
#endif
    return folder;
}

} // namespace
} // namespace orvanel::platform

int main(int argc, char** argv) {
    const std::filesystem::path desktop = orvanel::platform::PrivateDesktop();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(desktop, ec);
    return 0;
}
