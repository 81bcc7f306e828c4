#pragma once
// A helper program started with pipes on its standard input and output, speaking in lines,
// its standard error appended to a log file. Every read has a deadline; writing to a program
// that has ended fails instead of ending this process. (POSIX systems only.)

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace orvanel {

class ServerProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts arguments[0] (looked up on PATH) with environment entries "NAME=value" added to
    // or replacing this process's own. Throws std::runtime_error when it cannot be started.
    ServerProcess(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment,
                  const std::filesystem::path& errorLog);
    // Closes its input, gives it a moment to end by itself, then ends it.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False when the program no longer reads its input.
    bool WriteLine(const std::string& line);

    enum class ReadResult { Line, TimedOut, Ended };
    // The next output line (without its line break) into line.
    ReadResult ReadLine(std::string& line, Clock::time_point deadline);

    // Ends it at once (a program that failed gets no moment to end by itself).
    void Kill();

    int ProcessId() const { return pid_; }

private:
    void CloseInput();

    int pid_ = -1;
    int input_ = -1;  // the program's standard input, our end
    int output_ = -1; // its standard output, our end
    std::string pending_;
};

} // namespace orvanel
