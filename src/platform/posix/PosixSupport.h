#pragma once
// Small helpers shared by the POSIX stand-in of the platform layer: locked files, atomic
// rewrites, names made safe as file names, and the liveness of processes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::platform::posix {

namespace fs = std::filesystem;

// Takes an exclusive flock on an open file, waiting at most a few seconds (a holder that was
// stopped must not hang everyone else); false when it stays taken.
bool LockExclusive(int fd);

// An exclusive flock on a lock file, held for the object's lifetime; throws when it stays
// taken for seconds.
class FileLock {
public:
    explicit FileLock(const fs::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// A subfolder of the desktop (created with mode 0700 when missing; it must be ours).
fs::path DesktopArea(std::string_view name);

// The file's contents; nothing when it cannot be read.
std::optional<std::string> ReadFileText(const fs::path& file);

// Replaces the file's contents at once (readers see the old or the new contents, never a mix).
void WriteFileAtomically(const fs::path& file, std::string_view contents);

// Text kept on one line: backslash, newline, tab and carriage return escaped.
std::string EscapeLine(std::string_view text);
std::string UnescapeLine(std::string_view text);

// The lines of a text that hold three tab-separated fields (the last one runs to the end of
// the line); other lines are skipped.
std::vector<std::array<std::string_view, 3>> TabbedLines(std::string_view text);

// Reads or writes exactly size bytes on a blocking descriptor, retrying after signals; false
// when the descriptor ends, fails or times out first.
bool ReadExactly(int fd, void* data, std::size_t size);
bool WriteExactly(int fd, const void* data, std::size_t size);

// A file name standing for any text: letters, digits, '-' and '_' kept, the rest as %XX.
std::string FileNameFor(std::string_view text);

// ASCII lower case.
std::string LowerAscii(std::string_view text);

// The start time of a running process (from /proc), which tells it apart from a later process
// with the same id; nothing when it has ended or is a zombie.
std::optional<std::uint64_t> ProcessStartTime(std::int64_t pid);

// Throws std::runtime_error with the message and the text of errno.
[[noreturn]] void ThrowSystemError(const std::string& what);

} // namespace orvanel::platform::posix
