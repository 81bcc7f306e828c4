/*
 * Does the file work of a replacement with Win32 calls and turns their errors into errno values.
 * Renames are written through, so the folder needs no flush of its own, and second names for files
 * are not offered. The folder's lock is a mutex named after a hash of its final path. In the
 * handle fields -1 stands for no handle, whichever call the handle came from.
 */
#include "biabfiles/FileBytesSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace orvanel::filebytes {

namespace {

// The errno of a system error, so that messages read as on other systems.
int Errno(DWORD error) {
    // StateOf takes ENOENT for a file that does not exist, so the codes in that first group are no
    // failure there, not even a missing drive or network name. A code not listed becomes EIO.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, which gives NewFile::Create
    // its promised EEXIST.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    default:
        return EIO;
    }
}

// Must come straight after the failed call, as a later system call may overwrite the thread's last
// error.
int LastErrno() {
    return Errno(::GetLastError());
}

HANDLE ToHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// CreateMutexW reports failure as null, but CreateFileW as INVALID_HANDLE_VALUE, which is -1
// already; both end up as -1.
std::intptr_t FromHandle(HANDLE handle) {
    return handle == nullptr ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// Attributes a replacement takes over; read-only files are refused, not replaced.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The name of the lock of a folder: one for every spelling of its path (case, short names,
// links), short enough for the system's object names.
std::wstring LockName(const std::filesystem::path& folder) {
    // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS. Sharing everything keeps this
    // short look from getting in the way of other programs.
    HANDLE dir = ::CreateFileW(folder.wstring().c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE)
        return {};
    std::wstring path(32768, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(dir, path.data(), static_cast<DWORD>(path.size()),
                                                FILE_NAME_NORMALIZED);
    ::CloseHandle(dir);
    // On success n leaves out the closing null; when the buffer is too small it is the size
    // needed, so n >= size means that no path was stored.
    if (n == 0 || n >= path.size())
        return {};
    // Lower case makes "C:\Songs" and "c:\SONGS" hash alike.
    path.resize(n);
    ::CharLowerBuffW(path.data(), n);
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (wchar_t c : path) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    // The name takes 37 characters, 21 of prefix and 16 hex digits, whatever the length of the
    // path.
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\orvanel-folder-%016llx",
                  static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

int StateOf(const std::filesystem::path& file, FileState& state) {
    // Owner and Group stay 0 here; Mode holds the raw attributes, which KeepPermissions filters
    // later.
    state = {};
    const DWORD attributes = ::GetFileAttributesW(file.wstring().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const int err = LastErrno();
        return err == ENOENT ? 0 : err;
    }
    state.Exists = true;
    state.Regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    state.WriteProtected = state.Regular && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    state.Mode = attributes;
    return 0;
}

// A named mutex rather than a lock file: nothing is left in the folder, and the system releases
// it when a writer dies.
FolderLock::FolderLock(const std::filesystem::path& folder) : handle_(-1) {
    const std::wstring name = LockName(folder);
    // With no name, or no mutex below, handle_ stays -1 and the writer goes on without a lock.
    if (name.empty())
        return;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr)
        return;
    const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
    // WAIT_ABANDONED also gives ownership: the former owner ended without releasing the mutex.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return;
    }
    handle_ = FromHandle(mutex);
}

FolderLock::~FolderLock() {
    if (handle_ == -1)
        return;
    ::ReleaseMutex(ToHandle(handle_));
    ::CloseHandle(ToHandle(handle_));
}

void FolderLock::Flush() const {
    // Each rename was written through to the disk already.
}

std::uint64_t CurrentProcess() {
    return ::GetCurrentProcessId();
}

bool ProcessRuns(std::uint64_t process) {
    // Process IDs have 32 bits here. Without this test the cast would cut 0x100000004 down to 4
    // and ask about another process.
    if (process > 0xFFFFFFFFull)
        return false;
    HANDLE handle =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // ERROR_INVALID_PARAMETER is the answer for an ID that no process has.
    if (handle == nullptr)
        // A process we may not look at still runs.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const BOOL known = ::GetExitCodeProcess(handle, &code);
    ::CloseHandle(handle);
    // A process that has ended can still be opened while someone holds a handle to it, so its exit
    // code decides. If that cannot be read, the process counts as running.
    return !known || code == STILL_ACTIVE;
}

NewFile::~NewFile() {
    if (handle_ != -1)
        ::CloseHandle(ToHandle(handle_));
}

int NewFile::Create(const std::filesystem::path& file) {
    // Share mode 0 keeps other programs from opening the file until it is closed.
    HANDLE handle = ::CreateFileW(file.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastErrno();
    handle_ = FromHandle(handle);
    return 0;
}

int NewFile::KeepPermissions(const FileState& former) {
    // Attributes outside the mask are dropped: 0x820, compressed and archive, keeps just 0x20.
    const DWORD kept = former.Mode & kKeptAttributes;
    if (kept == 0)
        return 0;
    FILE_BASIC_INFO info{}; // times of 0 stay as they are
    info.FileAttributes = kept;
    return ::SetFileInformationByHandle(ToHandle(handle_), FileBasicInfo, &info, sizeof info)
               ? 0
               : LastErrno();
}

int NewFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so a longer text goes out in pieces of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(ToHandle(handle_), bytes.data(), chunk, &written, nullptr))
            return LastErrno();
        if (written == 0)
            return EIO;
        bytes.remove_prefix(written);
    }
    return 0;
}

int NewFile::Finish() {
    if (!::FlushFileBuffers(ToHandle(handle_)))
        return LastErrno();
    // Cleared before the close, so that the destructor does not close the handle a second time.
    // After a failed flush it is still set and the destructor closes it.
    HANDLE handle = ToHandle(handle_);
    handle_ = -1;
    return ::CloseHandle(handle) ? 0 : LastErrno();
}

int Link(const std::filesystem::path&, const std::filesystem::path&) {
    // A file that Band-in-a-Box holds open could not lose a second name in the background.
    return ENOSYS;
}

// Without MOVEFILE_COPY_ALLOWED a move to another volume fails, rather than turning into a copy
// that could stop half way. Write-through makes the call return only once the move is on the disk,
// which FolderLock::Flush relies on.
int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::MoveFileExW(from.wstring().c_str(), to.wstring().c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastErrno();
}

void Remove(const std::filesystem::path& file) {
    ::DeleteFileW(file.wstring().c_str());
}

} // namespace orvanel::filebytes
