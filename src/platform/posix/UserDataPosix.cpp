/*
 * Works out the user's data folder from the environment, with the password database as the last
 * resort, and the starter library's place relative to the program's folder. It only builds paths
 * and does not create or check them.
 */
#include "platform/ProgramFolder.h"
#include "store/LibraryStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace orvanel::platform {

std::filesystem::path UserDataFolder() {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "Orvanel";
    std::filesystem::path home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return home / ".local" / "share" / "Orvanel";
}

// A program in /opt/orvanel/bin gets /opt/orvanel/share/orvanel plus the file name.
std::filesystem::path StarterLibrary(const std::filesystem::path& programFolder) {
    return programFolder.parent_path() / "share" / "orvanel" / kLibraryFileName;
}

} // namespace orvanel::platform
