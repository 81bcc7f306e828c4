#pragma once
// The desktop: the one folder that holds this machine's stand-in of the windowing system
// (window records, atoms, shared memory, the registry, readiness marks of started programs).
//
// Use: set the environment variable ORVANEL_DESKTOP to a private folder before the first call
// into platform/ (tests, and programs they start, which inherit it); without it the folder is
// $XDG_RUNTIME_DIR/orvanel-desktop, or ~/.local/share/orvanel/desktop. The folder is created
// with mode 0700 and must belong to this user. Processes only meet when they share the folder.

#include <filesystem>

namespace orvanel::platform {

inline constexpr const char* kDesktopVariable = "ORVANEL_DESKTOP";

// The folder, resolved and created at the first call of this process.
const std::filesystem::path& DesktopFolder();

} // namespace orvanel::platform
