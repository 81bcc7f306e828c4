#include "biabfiles/FileBytes.h"

#include "biabfiles/FileBytesSystem.h"
#include "biabfiles/FolderFlushes.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace orvanel {

namespace {

namespace fs = std::filesystem;
using filebytes::FileState;
using filebytes::FolderLock;
using filebytes::NewFile;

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
std::uint64_t TempOwner(const std::string& name, const std::string& target) {
    const std::size_t head = target.size() + 1;
    if (name.size() <= head + kTempRandomLength + 1 + kTempSuffix.size() ||
        name.compare(0, target.size(), target) != 0 || name[target.size()] != '.' ||
        !name.ends_with(kTempSuffix))
        return 0;
    const std::size_t pidEnd = name.size() - kTempSuffix.size() - kTempRandomLength - 1;
    if (name[pidEnd] != '.' || pidEnd - head > 9)
        return 0;
    std::uint64_t pid = 0;
    for (std::size_t i = head; i < pidEnd; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + static_cast<std::uint64_t>(name[i] - '0');
    }
    return pid;
}

// True at the first replacement of one of these files in this run. Only a process killed
// mid-write leaves a temporary file behind, and a Band-in-a-Box folder holds thousands of
// styles: the folder is read once a run for each file, not at every "Go !".
bool FirstReplacement(const std::vector<FileReplacement>& files) {
    static std::mutex guard;
    static std::set<fs::path> replaced;
    const std::lock_guard lock(guard);
    bool first = false;
    for (const FileReplacement& f : files)
        first = replaced.insert(f.File).second || first;
    return first;
}

// Temporary files of these targets left by processes that were killed mid-write.
void RemoveStaleTemps(const fs::path& folder, const std::vector<FileReplacement>& files) {
    if (!FirstReplacement(files))
        return;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const FileReplacement& f : files) {
            const std::uint64_t owner = TempOwner(name, f.File.filename().string());
            if (owner > 0 && owner != filebytes::CurrentProcess() && !filebytes::ProcessRuns(owner))
                fs::remove(entry.path(), ec);
        }
    }
}

// Calls make(name) with new names of our own beside `target` until one is not taken; 0 or the
// failure.
template <typename Make> int WithFreeName(const fs::path& target, fs::path& name, Make make) {
    std::string infix = ".";
    infix += std::to_string(filebytes::CurrentProcess());
    infix += '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target;
        name += infix + RandomCharacters() + std::string(kTempSuffix);
        const int err = make(name);
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}

// A new, exclusively created file beside `target`, named into `temp`; 0 or the failure.
int CreateTemp(const fs::path& target, NewFile& file, fs::path& temp) {
    return WithFreeName(target, temp, [&](const fs::path& name) { return file.Create(name); });
}

// The former file under a second name of our own, so that replacing it does not free it: a
// large file takes a while to free, which the background flush does after the "Go !" returned.
// Empty where no second name can be made; the file is then freed as it is replaced.
fs::path HoldFormer(const fs::path& target) {
    fs::path held;
    const int err = WithFreeName(
        target, held, [&](const fs::path& name) { return filebytes::Link(target, name); });
    return err ? fs::path() : held;
}

// The bytes in a flushed temporary file beside target, with the permissions of the file it
// replaces. Returns the temporary file's path; leaves nothing behind on failure.
fs::path Stage(const fs::path& target, std::string_view bytes, const FileState* existing) {
    fs::path temp;
    NewFile file;
    if (const int err = CreateTemp(target, file, temp))
        throw Failure(target, ErrnoText(err));
    try {
        int err = existing ? file.KeepPermissions(*existing) : 0;
        if (!err)
            err = file.Write(bytes);
        if (!err)
            err = file.Finish();
        if (err)
            throw Failure(target, ErrnoText(err));
    } catch (...) {
        filebytes::Remove(temp);
        throw;
    }
    return temp;
}

struct Target {
    fs::path File;
    std::string_view Bytes;
    FileState Status;
    std::string Former; // the former bytes, to put back when a later file fails
    fs::path Temp;
    fs::path Held; // the former file's second name, removed after the replacement
};

Target Inspect(const FileReplacement& f, bool keepFormer) {
    Target t;
    t.File = f.File;
    t.Bytes = f.Bytes;
    if (const int err = filebytes::StateOf(f.File, t.Status))
        throw Failure(f.File, ErrnoText(err));
    if (!t.Status.Exists)
        return t;
    if (t.Status.WriteProtected)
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
            if (!t.Status.Exists) {
                filebytes::Remove(t.File);
                continue;
            }
            const fs::path temp = Stage(t.File, t.Former, &t.Status);
            if (filebytes::Rename(temp, t.File) != 0)
                filebytes::Remove(temp);
        } catch (const std::exception&) {
            // Nothing more can be done for this file; the others are still put back.
        }
    }
}

void RemoveTemps(const std::vector<Target>& targets) {
    for (const Target& t : targets)
        if (!t.Temp.empty())
            filebytes::Remove(t.Temp);
}

void RemoveHeld(const std::vector<Target>& targets) {
    for (const Target& t : targets)
        if (!t.Held.empty())
            filebytes::Remove(t.Held);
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
    // A flush of this folder still running holds its lock; it ends first.
    WaitForFolderFlushes();
    auto lock = std::make_unique<FolderLock>(folder);
    RemoveStaleTemps(folder, files);

    std::vector<Target> targets;
    for (std::size_t i = 0; i < files.size(); ++i)
        targets.push_back(Inspect(files[i], i + 1 < files.size()));
    try {
        for (Target& t : targets)
            t.Temp = Stage(t.File, t.Bytes, t.Status.Exists ? &t.Status : nullptr);
    } catch (...) {
        RemoveTemps(targets);
        throw;
    }
    std::vector<fs::path> held;
    for (Target& t : targets) {
        if (t.Status.Exists)
            t.Held = HoldFormer(t.File);
        if (!t.Held.empty())
            held.push_back(t.Held);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (const int err = filebytes::Rename(targets[i].Temp, targets[i].File)) {
            RemoveTemps({targets.begin() + static_cast<std::ptrdiff_t>(i), targets.end()});
            Restore(targets, i);
            RemoveHeld(targets);
            lock->Flush();
            throw Failure(targets[i].File, ErrnoText(err));
        }
    }
    filebytes::FlushInBackground(std::move(lock), std::move(held));
}

} // namespace orvanel
