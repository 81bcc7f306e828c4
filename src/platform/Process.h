#pragma once
// Starting programs, and paths as the system gives them.
//
// Use:
//   if (auto pid = platform::StartProgram("\"/opt/bb/bbw.exe\" /s song.mgu")) ... started
//   std::string shortName = platform::ShortPathName(fileName);  // empty when it does not exist
//   std::filesystem::path folder = platform::OwnProgramPath().parent_path();
//
// StartProgram parses the command line as Windows does: words split at blanks, double quotes
// group; an unquoted program path with blanks is tried at each blank from the left until a
// file exists. The program runs on its own (it is not a child to be waited for, and its
// standard streams are not the caller's but /dev/null); StartProgram
// returns once it is ready for input (it has entered its message handling, platform/Messages.h),
// it has ended, or the idle wait is over.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orvanel::platform {

using ProcessId = std::int64_t;

inline constexpr std::chrono::milliseconds kProgramIdleWait{8000};

// The process id when the program was started; nothing when it could not be.
std::optional<ProcessId> StartProgram(const std::string& commandLine,
                                      std::chrono::milliseconds idleWait = kProgramIdleWait);

// Whether a process is running (not ended, not a zombie).
bool IsProcessAlive(ProcessId process);

// The short (8.3) form of an existing file's path; empty when the file does not exist. On
// this machine paths have no short form, so it is the path itself.
std::string ShortPathName(const std::string& path);

// The full path of this process's program file.
std::filesystem::path OwnProgramPath();

} // namespace orvanel::platform
