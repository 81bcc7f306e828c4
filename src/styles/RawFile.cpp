/*
 * Holds one file descriptor for the object's lifetime and works on it with direct system calls, on
 * Windows through the C runtime's counterparts. Opening, appending and cutting throw on failure,
 * while Size and ReadAt answer 0, so a reader sees trouble as the end of the data. Append relies
 * on Size and Truncate to undo a partial write.
 */
#include "styles/RawFile.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvanel::styles_detail {

namespace {
[[noreturn]] void Fail(int err, const std::string& text) {
    throw std::system_error(err, std::generic_category(), text);
}
} // namespace

RawFile::RawFile(const std::filesystem::path& file, Mode mode, const std::string& what)
    : name_(file.string()) {
#ifdef _WIN32
    const int flags = mode == Mode::Read ? (_O_RDONLY | _O_BINARY)
                                         : (_O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY);
    fd_ = _wopen(file.c_str(), flags, _S_IREAD | _S_IWRITE);
#else
    // Non-blocking open: a pipe named like a style must not stall the reader.
    const int flags =
        mode == Mode::Read ? (O_RDONLY | O_NONBLOCK) : (O_WRONLY | O_APPEND | O_CREAT);
    fd_ = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
#endif
    // Throwing from the constructor skips the destructor, so a negative descriptor is never
    // closed.
    if (fd_ < 0)
        Fail(errno, "cannot open " + what + " '" + name_ + "'");
}

RawFile::~RawFile() {
#ifdef _WIN32
    _close(fd_);
#else
    ::close(fd_);
#endif
}

std::int64_t RawFile::Size() const {
#ifdef _WIN32
    struct _stat64 st;
    if (_fstat64(fd_, &st) != 0 || (st.st_mode & _S_IFREG) == 0)
        return 0;
#else
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
#endif
    return st.st_size;
}

std::size_t RawFile::ReadAt(std::int64_t offset, void* data, std::size_t size) const {
#ifdef _WIN32
    if (_lseeki64(fd_, offset, SEEK_SET) < 0)
        return 0;
    const int got = _read(fd_, data, static_cast<unsigned>(size));
#else
    ssize_t got;
    do {
        // A signal that arrives before any byte is read gives EINTR, which is not an error; the
        // same read is repeated.
        got = ::pread(fd_, data, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
#endif
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void RawFile::Append(const void* data, std::size_t size) {
#ifdef _WIN32
    const int put = _write(fd_, data, static_cast<unsigned>(size));
#else
    ssize_t put;
    do {
        put = ::write(fd_, data, size);
    } while (put < 0 && errno == EINTR);
#endif
    if (put < 0)
        Fail(errno, "cannot write to '" + name_ + "'");
    if (static_cast<std::size_t>(put) != size) {
        // Example: a 10-byte record added to 200 bytes stops after 6; the size is now 206, the
        // file is cut back to 206 - 6 = 200, and then the error is thrown.
        const std::int64_t end = Size();
        if (end >= put)
            Truncate(end - put);
        Fail(ENOSPC, "cannot write a whole record to '" + name_ + "'");
    }
}

// Needs a file opened with Mode::Append, since a read-only descriptor cannot be resized.
void RawFile::Truncate(std::int64_t size) {
#ifdef _WIN32
    // _chsize_s returns the error code itself, while ftruncate leaves it in errno.
    const int rc = _chsize_s(fd_, size);
    if (rc != 0)
        Fail(rc, "cannot cut '" + name_ + "'");
#else
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        Fail(errno, "cannot cut '" + name_ + "'");
#endif
}

} // namespace orvanel::styles_detail
