// Starting programs on this machine. The program is started detached (a grandchild handed to
// init), so it never lingers as a zombie of ours, like a process on Windows.

#include "platform/Process.h"
#include "platform/posix/PosixSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvanel::platform {

namespace {

namespace fs = posix::fs;

bool IsRunnableFile(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A program named without a folder is looked for in the current folder, then on PATH.
std::optional<fs::path> ResolveProgram(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return IsRunnableFile(name) ? std::optional<fs::path>(name) : std::nullopt;
    if (IsRunnableFile(name))
        return fs::absolute(name);
    if (const char* path = std::getenv("PATH")) {
        std::string folders = path;
        std::size_t pos = 0;
        while (pos <= folders.size()) {
            std::size_t end = folders.find(':', pos);
            if (end == std::string::npos)
                end = folders.size();
            fs::path candidate = fs::path(folders.substr(pos, end - pos)) / name;
            if (end > pos && IsRunnableFile(candidate))
                return candidate;
            pos = end + 1;
        }
    }
    return std::nullopt;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words after the program: blanks split, double quotes group.
std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsBlank(c) && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

struct CommandLine {
    fs::path program;
    std::vector<std::string> arguments;
};

// The program is the quoted first word, or else the shortest run of blank-separated words
// that names a file that can be run (so an unquoted path with blanks still works).
std::optional<CommandLine> ParseCommandLine(const std::string& commandLine) {
    std::size_t start = 0;
    while (start < commandLine.size() && IsBlank(commandLine[start]))
        ++start;
    if (start < commandLine.size() && commandLine[start] == '"') {
        std::size_t close = commandLine.find('"', start + 1);
        std::string name = commandLine.substr(
            start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        auto program = ResolveProgram(name);
        if (!program)
            return std::nullopt;
        std::string_view rest;
        if (close != std::string::npos)
            rest = std::string_view(commandLine).substr(close + 1);
        return CommandLine{*program, SplitArguments(rest)};
    }
    for (std::size_t end = start; end <= commandLine.size(); ++end) {
        if (end < commandLine.size() && !IsBlank(commandLine[end]))
            continue;
        if (auto program = ResolveProgram(commandLine.substr(start, end - start)))
            return CommandLine{*program, SplitArguments(std::string_view(commandLine).substr(end))};
    }
    return std::nullopt;
}

// Starts the program detached; its process id, or nothing when it could not be run.
std::optional<ProcessId> Spawn(const CommandLine& command) {
    std::string programText = command.program.string();
    std::vector<char*> argv;
    argv.push_back(programText.data());
    std::vector<std::string> arguments = command.arguments;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // A started program gets no standard streams of ours (as a windowed program on Windows
    // gets none): otherwise it would hold a caller's pipe open long after the caller ended.
    int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0)
        return std::nullopt;
    int pidPipe[2];
    int execPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
        ::close(nothing);
        return std::nullopt;
    }
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        ::close(nothing);
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return std::nullopt;
    }
    pid_t middle = ::fork();
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        pid_t program = ::fork();
        if (program == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(nothing, 0);
            ::dup2(nothing, 1);
            ::dup2(nothing, 2);
            // No inherited descriptors beyond the standard three.
            ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
            ::execve(argv[0], argv.data(), environ);
            int error = errno;
            [[maybe_unused]] ssize_t n = ::write(execPipe[1], &error, sizeof error);
            ::_exit(127);
        }
        std::int64_t id = program;
        [[maybe_unused]] ssize_t n = ::write(pidPipe[1], &id, sizeof id);
        ::_exit(0);
    }
    ::close(nothing);
    ::close(pidPipe[1]);
    ::close(execPipe[1]);
    std::optional<ProcessId> started;
    if (middle > 0) {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        std::int64_t id = -1;
        int error = 0;
        // The exec pipe closes without data when the program replaced the child.
        if (posix::ReadExactly(pidPipe[0], &id, sizeof id) && id > 0 &&
            !posix::ReadExactly(execPipe[0], &error, sizeof error))
            started = id;
    }
    ::close(pidPipe[0]);
    ::close(execPipe[0]);
    return started;
}

bool IsReady(ProcessId process, std::uint64_t start) {
    auto mark = posix::ReadFileText(posix::DesktopArea("ready") / std::to_string(process));
    return mark && *mark == std::to_string(start);
}

} // namespace

std::optional<ProcessId> StartProgram(const std::string& commandLine,
                                      std::chrono::milliseconds idleWait) {
    auto command = ParseCommandLine(commandLine);
    if (!command)
        return std::nullopt;
    auto process = Spawn(*command);
    if (!process)
        return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + idleWait;
    while (std::chrono::steady_clock::now() < deadline) {
        auto start = posix::ProcessStartTime(*process);
        if (!start || IsReady(*process, *start))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return process;
}

bool IsProcessAlive(ProcessId process) {
    return posix::ProcessStartTime(process).has_value();
}

std::string ShortPathName(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) ? path : std::string();
}

std::filesystem::path OwnProgramPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

} // namespace orvanel::platform
