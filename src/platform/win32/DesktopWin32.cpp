// The desktop folder on Windows. Windows, atoms, shared memory and the registry are the
// system's own there; a private desktop for tests is a private Wine prefix, and the folder only
// gives such tests their scratch space.

#include "platform/Desktop.h"
#include "platform/win32/Win32Support.h"

#include <cstdlib>

namespace orvanel::platform {

namespace {

std::filesystem::path ResolveDesktopFolder() {
    std::filesystem::path folder;
    if (const wchar_t* chosen = ::_wgetenv(L"ORVANEL_DESKTOP"); chosen && *chosen)
        folder = std::filesystem::absolute(chosen);
    else if (const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA"); local && *local)
        folder = std::filesystem::path(local) / L"Orvanel" / L"desktop";
    else
        folder = std::filesystem::temp_directory_path() / L"orvanel-desktop";
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

const std::filesystem::path& DesktopFolder() {
    static const std::filesystem::path folder = ResolveDesktopFolder();
    return folder;
}

} // namespace orvanel::platform
