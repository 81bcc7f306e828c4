// The user's data folder on Windows: the roaming application data folder.

#include "platform/ProgramFolder.h"

#include <cstdlib>

namespace orvanel::platform {

std::filesystem::path UserDataFolder() {
    for (const wchar_t* variable : {L"APPDATA", L"LOCALAPPDATA"})
        if (const wchar_t* folder = ::_wgetenv(variable); folder && *folder)
            return std::filesystem::path(folder) / L"Orvanel";
    return std::filesystem::temp_directory_path() / L"Orvanel";
}

} // namespace orvanel::platform
