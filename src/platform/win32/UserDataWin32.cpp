// The user's data folder on Windows: the roaming application data folder.

#include "platform/ProgramFolder.h"
#include "store/LibraryStore.h"

#include <cstdlib>

namespace orvanel::platform {

std::filesystem::path UserDataFolder() {
    for (const wchar_t* variable : {L"APPDATA", L"LOCALAPPDATA"})
        if (const wchar_t* folder = ::_wgetenv(variable); folder && *folder)
            return std::filesystem::path(folder) / L"Orvanel";
    return std::filesystem::temp_directory_path() / L"Orvanel";
}

// Program Files is the installer's alone: the starter lies in a subfolder of the program
// folder, so that the program folder itself holds no library and counts as installed.
std::filesystem::path StarterLibrary(const std::filesystem::path& programFolder) {
    return programFolder / "starter" / kLibraryFileName;
}

} // namespace orvanel::platform
