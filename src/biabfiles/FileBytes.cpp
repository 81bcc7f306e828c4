#include "biabfiles/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvanel {

namespace {

namespace fs = std::filesystem;

// Temporary files are "<file name>.<pid>.<6 characters>.part": the pid tells whether the
// process that made one still runs.
constexpr std::string_view kTempSuffix = ".part";
constexpr std::size_t kTempRandomLength = 6;

std::runtime_error Failure(const fs::path& file, const std::string& why) {
    return std::runtime_error("cannot write the file " + file.string() + ": " + why);
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The folder, locked against our other writers for the whole replacement, so that two
// generations never mix their files; flushed after the renames so that they last.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Without a lock (a file system that has none) each file is still replaced whole.
        if (fd_.Get() >= 0)
            while (::flock(fd_.Get(), LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    void Flush() const {
        // Some file systems cannot flush a folder; the files are in place either way.
        if (fd_.Get() >= 0)
            ::fsync(fd_.Get());
    }

private:
    Descriptor fd_;
};

std::string RandomCharacters() {
    static constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string s;
    for (std::size_t i = 0; i < kTempRandomLength; ++i)
        s += kChars[pick(random)];
    return s;
}

// The pid in the name of a temporary file of `target`; 0 for any other name.
pid_t TempOwner(const std::string& name, const std::string& target) {
    const std::size_t head = target.size() + 1;
    if (name.size() <= head + kTempRandomLength + 1 + kTempSuffix.size() ||
        name.compare(0, target.size(), target) != 0 || name[target.size()] != '.' ||
        !name.ends_with(kTempSuffix))
        return 0;
    const std::size_t pidEnd = name.size() - kTempSuffix.size() - kTempRandomLength - 1;
    if (name[pidEnd] != '.' || pidEnd - head > 9)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = head; i < pidEnd; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Temporary files of these targets left by processes that were killed mid-write.
void RemoveStaleTemps(const fs::path& folder, const std::vector<FileReplacement>& files) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const FileReplacement& f : files) {
            const pid_t owner = TempOwner(name, f.File.filename().string());
            if (owner > 0 && owner != ::getpid() && !ProcessRuns(owner))
                fs::remove(entry.path(), ec);
        }
    }
}

void WriteAll(int fd, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Failure(file, ErrnoText(n < 0 ? errno : EIO));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A new, exclusively created file beside `target`; created with 0666 so that the umask
// applies as for any new file.
int CreateTemp(const fs::path& target, fs::path& temp) {
    const std::string prefix = target.filename().string() + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target.parent_path() / (prefix + RandomCharacters() + std::string(kTempSuffix));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The bytes in a flushed temporary file beside target, with the permissions of the file it
// replaces. Returns the temporary file's path; leaves nothing behind on failure.
fs::path Stage(const fs::path& target, std::string_view bytes, const struct stat* existing) {
    fs::path temp;
    Descriptor fd(CreateTemp(target, temp));
    if (fd.Get() < 0)
        throw Failure(target, ErrnoText(errno));
    try {
        if (existing) {
            if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
                (void)::fchown(fd.Get(), existing->st_uid, existing->st_gid);
            if (::fchmod(fd.Get(), existing->st_mode & 07777) != 0)
                throw Failure(target, ErrnoText(errno));
        }
        WriteAll(fd.Get(), bytes, target);
        if (::fsync(fd.Get()) != 0 || ::close(fd.Release()) != 0)
            throw Failure(target, ErrnoText(errno));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return temp;
}

struct Target {
    fs::path File;
    std::string_view Bytes;
    bool Existed = false;
    struct stat Status {};
    std::string Former; // the former bytes, to put back when a later file fails
    fs::path Temp;
};

Target Inspect(const FileReplacement& f, bool keepFormer) {
    Target t;
    t.File = f.File;
    t.Bytes = f.Bytes;
    if (::stat(f.File.c_str(), &t.Status) != 0) {
        if (errno != ENOENT)
            throw Failure(f.File, ErrnoText(errno));
        return t;
    }
    t.Existed = true;
    if (S_ISREG(t.Status.st_mode) &&
        ((t.Status.st_mode & 0222) == 0 || ::access(f.File.c_str(), W_OK) != 0))
        throw std::runtime_error("the file " + f.File.string() +
                                 " is write-protected; it was left as it was");
    if (keepFormer) {
        std::ifstream in(f.File, std::ios::binary);
        t.Former.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            throw Failure(f.File, "the former file cannot be read");
    }
    return t;
}

// Puts back what the files replaced so far held.
void Restore(const std::vector<Target>& targets, std::size_t replaced) {
    for (std::size_t i = 0; i < replaced; ++i) {
        const Target& t = targets[i];
        try {
            if (!t.Existed) {
                ::unlink(t.File.c_str());
                continue;
            }
            const fs::path temp = Stage(t.File, t.Former, &t.Status);
            if (::rename(temp.c_str(), t.File.c_str()) != 0)
                ::unlink(temp.c_str());
        } catch (const std::exception&) {
            // Nothing more can be done for this file; the others are still put back.
        }
    }
}

void RemoveTemps(const std::vector<Target>& targets) {
    for (const Target& t : targets)
        if (!t.Temp.empty())
            ::unlink(t.Temp.c_str());
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

} // namespace

void ReplaceFilesTogether(const std::vector<FileReplacement>& files) {
    if (files.empty())
        return;
    const fs::path folder = FolderOf(files.front().File);
    for (const FileReplacement& f : files)
        if (FolderOf(f.File) != folder)
            throw std::invalid_argument("files replaced together share one folder");
    FolderLock lock(folder);
    RemoveStaleTemps(folder, files);

    std::vector<Target> targets;
    for (std::size_t i = 0; i < files.size(); ++i)
        targets.push_back(Inspect(files[i], i + 1 < files.size()));
    try {
        for (Target& t : targets)
            t.Temp = Stage(t.File, t.Bytes, t.Existed ? &t.Status : nullptr);
    } catch (...) {
        RemoveTemps(targets);
        throw;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (::rename(targets[i].Temp.c_str(), targets[i].File.c_str()) != 0) {
            const int err = errno;
            RemoveTemps({targets.begin() + static_cast<std::ptrdiff_t>(i), targets.end()});
            Restore(targets, i);
            lock.Flush();
            throw Failure(targets[i].File, ErrnoText(err));
        }
    }
    lock.Flush();
}

} // namespace orvanel
