/*
 * Gives the other posix sources their shared folder, file, text, process and socket helpers.
 * DesktopFolder settles once where the desktop lives, and DesktopArea makes subfolders below it.
 * To change a shared file, a caller holds a FileLock while it reads, edits and calls
 * WriteFileAtomically; the final rename lets readers do without the lock. EscapeLine takes tabs
 * and line ends out of a text, so that TabbedLines can split on them and UnescapeLine can bring
 * them back.
 */
#include "platform/posix/PosixSupport.h"

#include "platform/Desktop.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvanel::platform::posix {

void ThrowSystemError(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

bool LockExclusive(int fd) {
    // Locks are held for a few file operations only.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls without blocking, so that a holder that hangs costs five seconds and not forever. Any
    // error other than a busy lock or an interrupted call gives up at once.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

FileLock::FileLock(const fs::path& lockFile) {
    // O_CLOEXEC matters because a flock belongs to the open file: a program started meanwhile
    // would inherit the descriptor and could keep the lock alive.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        ThrowSystemError("cannot open lock file " + lockFile.string());
    if (!LockExclusive(fd_)) {
        // close may change errno, which ThrowSystemError reads for its message.
        int error = errno;
        ::close(fd_);
        errno = error;
        ThrowSystemError("cannot lock " + lockFile.string());
    }
}

FileLock::~FileLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

namespace {

// Creates folder with mode 0700 when missing and checks that it is a folder of this user.
void EnsurePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        ThrowSystemError("cannot create the folder " + folder.string());
    struct stat st {};
    // lstat does not follow links, so a symbolic link in the folder's place fails the directory
    // test below.
    if (::lstat(folder.c_str(), &st) != 0)
        ThrowSystemError("cannot read the folder " + folder.string());
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw std::runtime_error("the folder " + folder.string() + " is not a folder of this user");
}

// Tries the kDesktopVariable folder, then XDG_RUNTIME_DIR, then HOME, then the temporary folder.
// Processes that resolve to different folders do not see each other's windows or atoms.
fs::path ResolveDesktopFolder() {
    if (const char* chosen = std::getenv(kDesktopVariable); chosen && *chosen) {
        fs::path folder = fs::absolute(chosen);
        std::error_code ec;
        if (!fs::exists(folder, ec)) {
            fs::create_directories(folder.parent_path(), ec);
            EnsurePrivateFolder(folder);
        }
        struct stat st {};
        // stat follows links here, so the chosen folder may be a link to a folder of this user.
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            throw std::runtime_error("the desktop folder " + folder.string() +
                                     " is not a folder of this user");
        return folder;
    }
    fs::path base;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && fs::is_directory(runtime, ec)) {
        base = runtime;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share" / "orvanel";
        fs::create_directories(base, ec);
    } else {
        base = fs::temp_directory_path();
        // The temporary folder is shared by all users, so the user id keeps their desktops apart.
        fs::path folder = base / ("orvanel-desktop-" + std::to_string(::getuid()));
        EnsurePrivateFolder(folder);
        return folder;
    }
    // The base's last part decides the name: HOME=/home/u gives
    // /home/u/.local/share/orvanel/desktop, while a runtime folder R gives R/orvanel-desktop.
    fs::path folder = base / (base.filename() == "orvanel" ? "desktop" : "orvanel-desktop");
    EnsurePrivateFolder(folder);
    return folder;
}

} // namespace

fs::path DesktopArea(std::string_view name) {
    fs::path folder = DesktopFolder() / name;
    EnsurePrivateFolder(folder);
    return folder;
}

// Nothing means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileAtomically(const fs::path& file, std::string_view contents) {
    static std::atomic<unsigned> serial{0};
    fs::path temp = file;
    // Process id and serial keep writers in different processes and threads off each other's
    // temporary file. It lies beside the target because rename cannot cross file systems.
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        ThrowSystemError("cannot write " + file.string());
    std::size_t done = 0;
    while (done < contents.size()) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            ThrowSystemError("cannot write " + file.string());
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        ThrowSystemError("cannot replace " + file.string());
    }
}

// The backslash is escaped as well; otherwise a text holding a real backslash followed by n would
// come back as a line end.
std::string EscapeLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapeLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is kept as it is, having nothing to escape.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        // Any other escaped character stands for itself, which is also how a doubled backslash
        // becomes one.
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Percent-encodes everything but ASCII letters, digits, - and _, so "a b" becomes "a%20b", and
// slashes and dots cannot form a path. An empty text becomes a bare "%", which no other text
// gives, since elsewhere two hex digits follow each %.
std::string FileNameFor(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out.empty() ? "%" : out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A pid can be reused, so pid and start time together tell one process from a later one. Ended
// processes still waiting for their parent count as gone.
std::optional<std::uint64_t> ProcessStartTime(std::int64_t pid) {
    if (pid <= 0)
        return std::nullopt;
    auto stat = ReadFileText("/proc/" + std::to_string(pid) + "/stat");
    if (!stat)
        return std::nullopt;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so fields are
    // counted from the last ')'.
    std::size_t close = stat->rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat->substr(close + 1));
    std::string field;
    fields >> field; // field 3: state
    if (field == "Z" || field == "X" || field == "x")
        return std::nullopt;
    // Skips fields 4 to 21, which leaves field 22, the start time in clock ticks since boot, as
    // the next to read.
    for (int i = 4; i < 22 && fields >> field; ++i) {
    }
    std::uint64_t start = 0;
    if (!(fields >> start))
        return std::nullopt;
    return start;
}

// The views point into text, which must outlive the result. Lines with fewer than two tabs are
// dropped, and the third part keeps any further tabs.
std::vector<std::array<std::string_view, 3>> TabbedLines(std::string_view text) {
    std::vector<std::array<std::string_view, 3>> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos)
            continue;
        lines.push_back(
            {line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return lines;
}

// False means an error or an end of data before size bytes; part of data may already be filled and
// those bytes are gone from the stream.
bool ReadExactly(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Works on sockets only, because of send. After false, the peer may have received part of the
// data.
bool WriteExactly(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // send() rather than write(): a peer that went away must not raise SIGPIPE.
        const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace orvanel::platform::posix

namespace orvanel::platform {

// The folder is resolved on the first call, so later changes to the environment have no effect. If
// that throws, nothing is stored and the next call tries again.
const std::filesystem::path& DesktopFolder() {
    // Never destroyed: the clean-up at exit that takes this process's windows off the desktop
    // may run after the static objects are gone.
    static const auto* folder = new std::filesystem::path(posix::ResolveDesktopFolder());
    return *folder;
}

} // namespace orvanel::platform
