#pragma once
// Whole-file writes for the files Band-in-a-Box reads: replaced all at once, never left half
// written, never mixed from two writers.

#include <filesystem>
#include <string_view>
#include <vector>

namespace orvanel {

struct FileReplacement {
    std::filesystem::path File;
    std::string_view Bytes;
};

// Replaces the files, all in one folder, with their bytes, all or none. Each file's bytes go
// to a temporary file of its own beside it, flushed to the disk, before any file is replaced;
// a failure after that puts back the files already replaced. An existing file keeps its
// permissions; a write-protected one is refused and nothing changes. Temporary files that a
// process which no longer runs left behind are removed at a file's first replacement in a run.
// The folder is flushed after the files are in place, in the background (FolderFlushes.h), and
// the former files are freed there too.
// Throws with the file's name on failure.
void ReplaceFilesTogether(const std::vector<FileReplacement>& files);

inline void ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes) {
    ReplaceFilesTogether({{file, bytes}});
}

} // namespace orvanel
