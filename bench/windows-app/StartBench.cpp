// The Windows program under Wine: from starting orvanel.exe to its main window shown, beside
// the smallest Qt window built the same way (orvanel-hello.exe), in one run, and their ratio;
// with the installer's size and the installed program folder's. Each start is in a private Wine
// prefix (made once, before the clock) on a private X server, with Wine's X11 driver; a window
// counts as shown once the X server has it, found by its title. Skipped while the Windows
// program is not built (tools/build-windows.sh with Qt for Windows).

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kBin = ORVANEL_WINDOWS_BIN;
constexpr auto kWindowWait = std::chrono::seconds(120);

pid_t Spawn(std::vector<std::string> args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int RunToEnd(std::vector<std::string> args, const fs::path& log) {
    const pid_t pid = Spawn(std::move(args), log);
    int status = -1;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return status;
}

// A private X server and Wine prefix for the whole run.
class WineDesktop {
public:
    WineDesktop() {
        std::string pattern = (fs::temp_directory_path() / "orvanel-start-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        folder_ = pattern;
        log_ = folder_ / "wine.log";
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"),
                        const_cast<char*>("-displayfd"),
                        const_cast<char*>("3"),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        const_cast<char*>("1280x1024x24"),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char display[16] = {};
        const ssize_t got = ::read(fds[0], display, sizeof(display) - 1);
        ::close(fds[0]);
        if (got <= 0)
            return;
        ::setenv("DISPLAY", (":" + std::string(display, std::strcspn(display, "\n"))).c_str(), 1);
        ::setenv("WINEPREFIX", (folder_ / "prefix").c_str(), 1);
        ::setenv("WINEDEBUG", "-all", 1);
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
        ready_ = RunToEnd({"wine", "wineboot", "-i"}, log_) == 0 &&
                 RunToEnd({"wineserver", "-w"}, log_) == 0;
    }
    ~WineDesktop() {
        RunToEnd({"wineserver", "-k"}, log_);
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    bool Ready() const { return ready_; }

    // Seconds from starting the program to its window titled `title` on the X server; -1 when
    // it never shows. The program and Wine end afterwards.
    double SecondsToWindow(const fs::path& program, const std::string& title) {
        const auto start = Clock::now();
        const pid_t pid = Spawn({"wine", program.string()}, log_);
        double seconds = -1;
        while (pid > 0 && Clock::now() - start < kWindowWait) {
            if (HasWindow(title)) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        RunToEnd({"wineserver", "-k"}, log_);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        return seconds;
    }

private:
    static bool HasWindow(const std::string& title) {
        FILE* tree = ::popen("xwininfo -root -tree 2>/dev/null", "r");
        if (!tree)
            return false;
        bool found = false;
        char line[1024];
        while (std::fgets(line, sizeof(line), tree))
            found = found || std::string(line).find("\"" + title) != std::string::npos;
        ::pclose(tree);
        return found;
    }

    fs::path folder_, log_;
    pid_t xvfb_ = -1;
    bool ready_ = false;
};

double FolderBytes(const fs::path& folder) {
    double bytes = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            bytes += static_cast<double>(it->file_size(ec));
    return bytes;
}

void StartOrvanelAndHello(benchmark::State& state) {
    const fs::path orvanel = kBin / "orvanel.exe", hello = kBin / "orvanel-hello.exe";
    if (!fs::exists(orvanel) || !fs::exists(hello)) {
        state.SkipWithError(
            "the Windows program is not built (tools/build-windows.sh with Qt for Windows)");
        return;
    }
    WineDesktop desktop;
    if (!desktop.Ready()) {
        state.SkipWithError("no private X server or Wine prefix could be made");
        return;
    }
    // Wine's own first start of a Qt program in a fresh prefix is not the program's.
    desktop.SecondsToWindow(hello, "Orvanel hello");
    double programs = 0, yardsticks = 0;
    for (auto _ : state) {
        const double program = desktop.SecondsToWindow(orvanel, "Orvanel v.");
        const double yardstick = desktop.SecondsToWindow(hello, "Orvanel hello");
        if (program < 0 || yardstick < 0) {
            state.SkipWithError("a window was not shown within two minutes");
            return;
        }
        state.SetIterationTime(program);
        programs += program;
        yardsticks += yardstick;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["orvanel_s"] = programs / runs;
    state.counters["hello_s"] = yardsticks / runs;
    state.counters["ratio"] = programs / yardsticks;
    const fs::path build = kBin.parent_path();
    for (const auto& entry : fs::directory_iterator(build))
        if (entry.path().filename().string().ends_with("-win64-setup.exe"))
            state.counters["installer_MB"] = static_cast<double>(entry.file_size()) / 1e6;
    state.counters["installed_MB"] = FolderBytes(build / "stage" / "Orvanel") / 1e6;
}
BENCHMARK(StartOrvanelAndHello)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
