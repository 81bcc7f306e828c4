/*
 * Finds lilypond.exe among the places a caller supplies and remembers the program the user chose.
 * LilyPondCandidates lists the possible paths in order of preference without checking that the
 * programs exist, and FirstLilyPond returns the first that is a regular file. The remembered
 * choice does not enter the search by itself: the caller has to pass it in places.chosen.
 */
#include "export/LilyPondLookup.h"

#include <algorithm>
#include <mutex>
#include <sstream>

namespace orvanel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "lilypond.exe";

// Guards chosenProgram, which is read and set only under this lock; the getter returns a copy, so
// no reference outlives it.
std::mutex chosenMutex;
fs::path chosenProgram;

// The unpacked archives, lilypond-2.24.1 and the like, newest first.
std::vector<fs::path> VersionFolders(const fs::path& root) {
    std::vector<fs::path> found;
    std::error_code ec;
    // A root that is missing or cannot be opened sets ec and yields an empty list, not an
    // exception.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("lilypond-", 0) == 0 && it->is_directory(ec))
            found.push_back(it->path());
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        // Names are compared as text in descending order, so lilypond-2.24.4 comes before
        // lilypond-2.24.1.
        return a.filename().string() > b.filename().string();
    });
    return found;
}

} // namespace

std::vector<fs::path> LilyPondCandidates(const LilyPondPlaces& places) {
    std::vector<fs::path> candidates;
    if (!places.chosen.empty())
        candidates.push_back(places.chosen);
    std::istringstream folders(places.path);
    for (std::string folder; std::getline(folders, folder, places.pathSeparator);)
        if (!folder.empty())
            candidates.push_back(fs::path(folder) / kProgram);
    for (const fs::path& root : places.installRoots) {
        if (root.empty())
            continue;
        candidates.push_back(root / "LilyPond" / "usr" / "bin" / kProgram);
        candidates.push_back(root / "LilyPond" / "bin" / kProgram);
        for (const fs::path& version : VersionFolders(root))
            candidates.push_back(version / "bin" / kProgram);
    }
    return candidates;
}

fs::path FirstLilyPond(const LilyPondPlaces& places) {
    for (const fs::path& candidate : LilyPondCandidates(places)) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    // An empty path tells the caller that no candidate exists.
    return {};
}

void SetChosenLilyPond(const fs::path& program) {
    std::lock_guard lock(chosenMutex);
    chosenProgram = program;
}

fs::path ChosenLilyPond() {
    std::lock_guard lock(chosenMutex);
    return chosenProgram;
}

} // namespace orvanel
