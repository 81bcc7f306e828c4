// One request to Band-in-a-Box from this program: in this process (the link itself) and through
// the link server's line protocol (as with Band-in-a-Box under Wine), against the stand-in host
// on a private desktop. Also the first connection with the server starting: server start,
// discovery and handshake.
//
// The native cases run the server built for this machine against the stand-in desktop. The
// Wine cases (when the Windows build is there) run orvanel-link.exe and the Windows stand-in
// host in a private Wine prefix, made once per run: real Windows messages under Wine.

#include "link/Biab32.h"
#include "link/ServerLink.h"
#include "link/WineTestSupport.h"
#include "platform/Process.h"
#include "platform/Windowing.h"

#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace orvanel;

// A private desktop with one stand-in host, for the whole run.
class BenchDesktop {
public:
    BenchDesktop() {
        std::string pattern = (fs::temp_directory_path() / "orvanel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        ::setenv("ORVANEL_DESKTOP", (folder_ / "desktop").c_str(), 1);
        fs::create_directory(folder_ / "bb");
        const auto host =
            platform::StartProgram(std::string("\"") + ORVANEL_STANDIN_PATH + "\" --folder \"" +
                                   (folder_ / "bb").string() + "\"");
        if (!host)
            throw std::runtime_error("cannot start the stand-in host");
        host_ = *host;
    }
    ~BenchDesktop() {
        ::kill(static_cast<pid_t>(host_), SIGKILL);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
    platform::ProcessId host_ = 0;
};

BenchDesktop& Desktop() {
    static BenchDesktop desktop;
    return desktop;
}

LinkServerCommand NativeServer() {
    LinkServerCommand command;
    command.Arguments = {ORVANEL_LINK_PATH};
    command.ErrorLog = Desktop().Folder() / "server.log";
    return command;
}

void BM_TempoTextInProcess(benchmark::State& state) {
    Desktop();
    TBiab32 link;
    link.Connect();
    if (link.BiabWindow() == platform::kNoWindow)
        state.SkipWithError("no host");
    for (auto _ : state)
        benchmark::DoNotOptimize(link.TempoText());
}
BENCHMARK(BM_TempoTextInProcess)->Unit(benchmark::kMicrosecond);

// The tempo request: the server sends WM_GETTEXTLENGTH and WM_GETTEXT to the host.
void BM_TempoTextThroughServer(benchmark::State& state) {
    Desktop();
    auto link = MakeServerLink(NativeServer());
    link->Connect();
    if (!link->Connected())
        state.SkipWithError("no host");
    for (auto _ : state)
        benchmark::DoNotOptimize(link->TempoText());
}
BENCHMARK(BM_TempoTextThroughServer)->Unit(benchmark::kMicrosecond);

// The protocol alone: a request the server answers without a message to the host.
void BM_StateThroughServer(benchmark::State& state) {
    Desktop();
    auto link = MakeServerLink(NativeServer());
    link->Connect();
    for (auto _ : state)
        benchmark::DoNotOptimize(link->Connected());
}
BENCHMARK(BM_StateThroughServer)->Unit(benchmark::kMicrosecond);

// From nothing to a connected link: the server starts, greets, finds the host and shakes hands.
void BM_FirstConnectionThroughServer(benchmark::State& state) {
    Desktop();
    for (auto _ : state) {
        auto link = MakeServerLink(NativeServer());
        link->Connect();
        if (!link->Connected())
            state.SkipWithError("no host");
        state.PauseTiming();
        link.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstConnectionThroughServer)->Unit(benchmark::kMillisecond)->Iterations(20);

// One prefix for the whole run: making it costs Wine's whole first start.
test::WineBiab& Wine() {
    static test::WineBiab wine;
    return wine;
}

void BM_TempoTextUnderWine(benchmark::State& state) {
    if (!Wine().Missing().empty()) {
        state.SkipWithError(Wine().Missing().c_str());
        return;
    }
    auto link = MakeServerLink(Wine().Command());
    link->Connect();
    if (!link->Connected())
        state.SkipWithError("no host under Wine");
    for (auto _ : state)
        benchmark::DoNotOptimize(link->TempoText());
}
BENCHMARK(BM_TempoTextUnderWine)->Unit(benchmark::kMillisecond);

void BM_StateUnderWine(benchmark::State& state) {
    if (!Wine().Missing().empty()) {
        state.SkipWithError(Wine().Missing().c_str());
        return;
    }
    auto link = MakeServerLink(Wine().Command());
    link->Connect();
    for (auto _ : state)
        benchmark::DoNotOptimize(link->Connected());
}
BENCHMARK(BM_StateUnderWine)->Unit(benchmark::kMillisecond);

// The host runs already (started by the cases above) and Wine's server with it: this is the
// start of orvanel-link.exe under a running Wine, then discovery and handshake.
void BM_FirstConnectionUnderWine(benchmark::State& state) {
    if (!Wine().Missing().empty()) {
        state.SkipWithError(Wine().Missing().c_str());
        return;
    }
    for (auto _ : state) {
        auto link = MakeServerLink(Wine().Command());
        link->Connect();
        if (!link->Connected())
            state.SkipWithError("no host under Wine");
        state.PauseTiming();
        link.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstConnectionUnderWine)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
