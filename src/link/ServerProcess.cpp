/*
 * Runs a child program over two pipes and trades lines of text with it. The constructor spawns it
 * and keeps the parent's end of each pipe; WriteLine sends into one, ReadLine gathers bytes from
 * the other in pending_ until a line break turns up, and the destructor closes the input, waits
 * for the child and reaps it. A descriptor of -1 means closed: once the other side is gone, later
 * calls fail or report Ended without touching the pipe.
 */
#ifndef _WIN32

#include "link/ServerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace orvanel {

namespace {

constexpr auto kEndGrace = std::chrono::milliseconds(3000);

std::string SystemError(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

// This process's environment with the given entries added or replaced.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> entries;
    // Keyed by the text before '=', so a later entry replaces an earlier one: with PATH=/bin
    // inherited and PATH=/opt in changes, only PATH=/opt remains.
    auto add = [&](const std::string& entry) { entries[entry.substr(0, entry.find('='))] = entry; };
    for (char** e = environ; *e; ++e)
        add(*e);
    for (const std::string& entry : changes)
        add(entry);
    std::vector<std::string> merged;
    for (auto& [name, entry] : entries)
        merged.push_back(entry);
    return merged;
}

// The pointers lead into texts and end with the null that posix_spawnp needs; they hold only while
// texts is neither changed nor destroyed.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Descriptors closed once, whatever path leaves the constructor.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (::pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error(SystemError("cannot make a pipe", errno));
    }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    // Hands the descriptor over and leaves -1, so the destructor does not close it too.
    int Take(int end) { return std::exchange(fd[end], -1); }
};

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// The program starts with no signal blocked, whatever the calling thread blocks.
struct Attributes {
    posix_spawnattr_t attributes;
    Attributes() {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        // Without this flag the mask set above is ignored and the child inherits the calling
        // thread's.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    ~Attributes() { posix_spawnattr_destroy(&attributes); }
};

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment,
                             const std::filesystem::path& errorLog) {
    if (arguments.empty())
        throw std::runtime_error("no program to start");
    Pipe in, out;
    FileActions fa;
    // dup2 clears close-on-exec on the copy, so the child keeps 0 and 1 while the pipes' own
    // descriptors close on exec.
    posix_spawn_file_actions_adddup2(&fa.actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&fa.actions, out.fd[1], 1);
    posix_spawn_file_actions_addopen(&fa.actions, 2, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Nothing else of ours (a caller's pipe above all) goes to the program.
    posix_spawn_file_actions_addclosefrom_np(&fa.actions, 3);
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = MergedEnvironment(environment);
    pid_t pid = -1;
    Attributes attributes;
    const int failed = ::posix_spawnp(&pid, args[0].c_str(), &fa.actions, &attributes.attributes,
                                      Pointers(args).data(), Pointers(env).data());
    if (failed != 0)
        throw std::runtime_error(SystemError("cannot start " + args[0], failed));
    // The child's ends stay in the Pipe objects and close on return. If this process kept
    // out.fd[1] open, ReadLine would never see the end of the output.
    pid_ = pid;
    input_ = in.Take(1);
    output_ = out.Take(0);
}

ServerProcess::~ServerProcess() {
    // The end of its input is the child's cue to finish. It is then polled every 5 ms for up to 3
    // s; after SIGKILL a blocking waitpid reaps it, so no zombie remains.
    CloseInput();
    const auto end = Clock::now() + kEndGrace;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (output_ >= 0)
        ::close(output_);
}

void ServerProcess::Kill() {
    ::kill(pid_, SIGKILL);
}

void ServerProcess::CloseInput() {
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
}

bool ServerProcess::WriteLine(const std::string& line) {
    if (input_ < 0)
        return false;
    // A program that has ended raises SIGPIPE on the write: keep it pending on this thread
    // only and take it away afterwards, so it never ends this process.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const std::string text = line + "\n";
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        const ssize_t n = ::write(input_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (!ok) {
        // Collects the blocked SIGPIPE before the old mask returns, since a pending one would be
        // delivered at that moment. The zero timeout ends the loop at once when none is left.
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
        CloseInput();
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

ServerProcess::ReadResult ServerProcess::ReadLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        // Gathered lines come first, even past the deadline or after the output ended, as one read
        // may bring several. A last piece without a line break stays in pending_ and is not
        // returned.
        const auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return ReadResult::Line;
        }
        if (output_ < 0)
            return ReadResult::Ended;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ReadResult::TimedOut;
        pollfd p{output_, POLLIN, 0};
        // The cast drops the fraction: with 12.7 ms left, left is 12 and poll waits 13, so the
        // timeout is not reported early.
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue; // the deadline is checked above
        char buffer[4096];
        const ssize_t n = ready > 0 ? ::read(output_, buffer, sizeof buffer) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the output; the next pass finds output_ at -1 and returns Ended.
        if (n <= 0) {
            ::close(output_);
            output_ = -1;
            continue;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace orvanel

#endif
