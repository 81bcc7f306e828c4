#include "platform/ProgramFolder.h"

#include "names/ProgramFileNames.h"
#include "platform/Process.h"

#include <cstdlib>
#include <random>
#include <string>

namespace orvanel::platform {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Copies the starter library to `target` unless something is there already. The copy is
// made under a temporary name and then linked into place, which fails rather than replaces
// when another start made the library in the meantime.
void CopyStarterOnce(const fs::path& starter, const fs::path& target) {
    std::error_code ec;
    if (Exists(target) || !fs::is_regular_file(starter, ec))
        return;
    fs::create_directories(target.parent_path());
    // A name of its own, so that two first starts at once never write into one file.
    const fs::path part = target.parent_path() / ("." + target.filename().string() + "." +
                                                  std::to_string(std::random_device{}()));
    try {
        fs::copy_file(starter, part, fs::copy_options::overwrite_existing);
        fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
        fs::create_hard_link(part, target, ec);
        if (ec && !Exists(target))
            fs::rename(part, target); // a file system without hard links
    } catch (...) {
        fs::remove(part, ec); // a full disk leaves no half copy behind
        throw;
    }
    fs::remove(part, ec);
}

} // namespace

ProgramPlaces CurrentProgramPlaces() {
    ProgramPlaces places;
    if (const char* chosen = std::getenv(kProgramFolderVariable); chosen && *chosen)
        places.chosen = chosen;
    places.programFile = OwnProgramPath().parent_path();
    places.userData = UserDataFolder();
    places.starter = StarterLibrary(places.programFile);
    return places;
}

fs::path ProgramFolder(const ProgramPlaces& places) {
    if (!places.chosen.empty())
        return places.chosen;
    if (!places.programFile.empty() && Exists(places.programFile / kLibraryFileName))
        return places.programFile;
    CopyStarterOnce(places.starter, places.userData / kLibraryFileName);
    return places.userData;
}

fs::path ProgramFolder() {
    return ProgramFolder(CurrentProgramPlaces());
}

std::vector<fs::path> SearchedFolders(const ProgramPlaces& places) {
    if (!places.chosen.empty())
        return {places.chosen};
    return {places.programFile, places.userData, places.starter.parent_path()};
}

std::vector<fs::path> SearchedFolders() {
    return SearchedFolders(CurrentProgramPlaces());
}

} // namespace orvanel::platform
