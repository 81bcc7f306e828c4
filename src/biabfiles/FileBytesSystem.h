#pragma once
// The system's side of replacing files whole (FileBytes.cpp); each system's implementation is
// in its own folder. Failures are errno values, so that every system words them the same way.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace orvanel::filebytes {

// What replacing a file looks at and keeps of it.
struct FileState {
    bool Exists = false;
    bool Regular = false;
    bool WriteProtected = false; // a regular file that this user may not write
    std::uint32_t Mode = 0;      // the system's permission bits or file attributes
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
};

// 0 or the failure; a missing file is no failure.
int StateOf(const std::filesystem::path& file, FileState& state);

// The folder, locked against our other writers (in any process) while this lives. Without a
// lock (a file system that has none) each file is still replaced whole.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Makes the renames in the folder last, where the system needs that done separately.
    void Flush() const;

private:
    std::intptr_t handle_;
};

std::uint64_t CurrentProcess();
bool ProcessRuns(std::uint64_t process);

// A file of our own being written; closed (not removed) when this ends.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    // Creates the file only when no file of its name exists (EEXIST then).
    int Create(const std::filesystem::path& file);
    int KeepPermissions(const FileState& former);
    int Write(std::string_view bytes);
    // Flushed to the disk and closed.
    int Finish();

private:
    std::intptr_t handle_ = -1;
};

// A second name for an existing file; 0 or the failure (where the system or the file system
// has no such names, always a failure).
int Link(const std::filesystem::path& existing, const std::filesystem::path& name);

// Puts `from` in the place of `to`, replacing it at once.
int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
void Remove(const std::filesystem::path& file);

} // namespace orvanel::filebytes
