// The windowed program started as a process until its first window is shown, beside a Qt
// window with one label started the same way ("vs_hello": the program's median time over the
// label's, each program start paired with a label start just before it). Both run under a private X
// server; the program runs from a private copy of its folder with its starter library, its desktop
// and data folders private too. The main thread's time on the processor until then ("cpu_ms",
// "cpu_vs_hello") changes less with the load of a shared machine than the time on the clock.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

namespace fs = std::filesystem;

fs::path PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvanel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// A private X server on the first free display, for the whole run.
class XServer {
public:
    XServer() {
        int pipe[2];
        if (::pipe(pipe) != 0)
            std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            ::close(pipe[0]);
            const std::string fd = std::to_string(pipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(pipe[1]);
        // The server writes the number and its newline apart; closing the pipe before the
        // newline ends the server with SIGPIPE.
        std::string number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (!number.empty())
            display_ = ":" + std::to_string(std::atoi(number.c_str()));
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

const XServer& Server() {
    static const XServer server;
    return server;
}

struct Folders {
    Folders() : root(PrivateFolder()) {
        fs::create_directories(root / "program");
        fs::create_directories(root / "home" / "runtime");
        fs::permissions(root / "home" / "runtime", fs::perms::owner_all);
        fs::copy_file(ORVANEL_PROGRAM, root / "program" / "orvanel");
        fs::copy_file(ORVANEL_STARTER_LIBRARY, root / "program" / "Orvanel.tdb");
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

struct Start {
    double Seconds = -1;   // on the clock
    double CpuSeconds = 0; // the main thread's, on the processor
};

// The time a thread group's main thread has run, from the scheduler's own count.
double CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds / 1e9;
}

// From starting the program to the first top-level window mapped on the server; the program
// is stopped at once, then ended.
Start TimeToFirstWindow(const std::string& program, const Folders& folders) {
    Start start;
    xcb_connection_t* x = xcb_connect(Server().Display().c_str(), nullptr);
    if (xcb_connection_has_error(x))
        return start;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const fs::path home = folders.root / "home";
        setenv("DISPLAY", Server().Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        setenv("ORVANEL_DESKTOP", (folders.root / "desktop").c_str(), 1);
        // Its messages would mix with the benchmark's table.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
        std::free(event);
        if (mapped) {
            start.Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            ::kill(pid, SIGSTOP);
            start.CpuSeconds = CpuSecondsOf(pid);
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return start;
}

// The label's window alone, for its own time.
void BM_HelloWindow(benchmark::State& state) {
    Folders folders;
    if (Server().Display().empty()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    for (auto _ : state) {
        const Start one = TimeToFirstWindow(ORVANEL_HELLO, folders);
        if (one.Seconds < 0) {
            state.SkipWithError("no window shown");
            return;
        }
        state.SetIterationTime(one.Seconds);
    }
}
BENCHMARK(BM_HelloWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each start of the program follows a start of the label's window, so that a machine getting
// busier or quieter during the run moves both alike; the ratios are of their medians.
void BM_ProgramStart(benchmark::State& state) {
    Folders folders;
    const std::string program = (folders.root / "program" / "orvanel").string();
    if (Server().Display().empty()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    std::vector<double> programs, hellos, programsCpu, hellosCpu;
    for (auto _ : state) {
        const Start hello = TimeToFirstWindow(ORVANEL_HELLO, folders);
        const Start one = TimeToFirstWindow(program, folders);
        if (one.Seconds < 0 || hello.Seconds < 0) {
            state.SkipWithError("no window shown");
            return;
        }
        state.SetIterationTime(one.Seconds);
        programs.push_back(one.Seconds);
        hellos.push_back(hello.Seconds);
        programsCpu.push_back(one.CpuSeconds);
        hellosCpu.push_back(hello.CpuSeconds);
    }
    state.counters["cpu_ms"] = 1000 * Median(programsCpu);
    state.counters["hello_ms"] = 1000 * Median(hellos);
    state.counters["vs_hello"] = Median(programs) / Median(hellos);
    state.counters["cpu_vs_hello"] = Median(programsCpu) / Median(hellosCpu);
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
