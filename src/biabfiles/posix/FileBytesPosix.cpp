/*
 * Does the file work of a replacement with POSIX calls: looks at the former file, locks its
 * folder, writes and flushes a new file, then renames it into place. Calls that can fail return 0
 * or errno, while a folder that cannot be opened just leaves the lock without effect. A descriptor
 * of -1 means nothing is open.
 */
#include "biabfiles/FileBytesSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel::filebytes {

int StateOf(const std::filesystem::path& file, FileState& state) {
    state = {};
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    state.Exists = true;
    state.Regular = S_ISREG(st.st_mode);
    // The mode bits are tested as well because access() lets root write a file that has no write
    // bit at all.
    state.WriteProtected =
        state.Regular && ((st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0);
    state.Mode = st.st_mode & 07777;
    state.Owner = st.st_uid;
    state.Group = st.st_gid;
    return 0;
}

FolderLock::FolderLock(const std::filesystem::path& folder)
    : handle_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // The lock belongs to this open descriptor, so closing it releases the lock, from whichever
    // thread. A signal can interrupt the wait, hence the retry.
    if (handle_ >= 0)
        while (::flock(static_cast<int>(handle_), LOCK_EX) != 0 && errno == EINTR) {
        }
}

FolderLock::~FolderLock() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

void FolderLock::Flush() const {
    // Some file systems cannot flush a folder; the files are in place either way.
    if (handle_ >= 0)
        ::fsync(static_cast<int>(handle_));
}

std::uint64_t CurrentProcess() {
    return static_cast<std::uint64_t>(::getpid());
}

// Signal 0 sends nothing and just tests the process; EPERM still means that it runs.
bool ProcessRuns(std::uint64_t process) {
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

NewFile::~NewFile() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

int NewFile::Create(const std::filesystem::path& file) {
    // 0666, so that the umask applies as for any new file.
    handle_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return handle_ >= 0 ? 0 : errno;
}

int NewFile::KeepPermissions(const FileState& former) {
    const int fd = static_cast<int>(handle_);
    // The owner goes first, since changing it can clear the set-ID bits that fchmod then restores.
    // A refused change of owner is let pass.
    if (former.Owner != ::geteuid() || former.Group != ::getegid())
        (void)::fchown(fd, former.Owner, former.Group);
    return ::fchmod(fd, former.Mode) == 0 ? 0 : errno;
}

int NewFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes would otherwise repeat for ever.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int NewFile::Finish() {
    if (::fsync(static_cast<int>(handle_)) != 0)
        return errno;
    // Forgotten before the close, so that the destructor cannot close the same number again after
    // it was reused.
    const int fd = static_cast<int>(handle_);
    handle_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int Link(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return ::link(existing.c_str(), name.c_str()) == 0 ? 0 : errno;
}

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void Remove(const std::filesystem::path& file) {
    ::unlink(file.c_str());
}

} // namespace orvanel::filebytes
