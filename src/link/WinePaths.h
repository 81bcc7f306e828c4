#pragma once
// Paths between this system and the programs of a Wine prefix, through the prefix's drive
// letters (the links in <prefix>/dosdevices: "c:" to drive_c, usually "z:" to /).
//
// Use:
//   WinePaths paths(std::filesystem::path(getenv("HOME")) / ".wine");
//   auto linux = paths.ToLinux(R"(C:\Program Files\bb\bbw.exe)");  // .../drive_c/Program
//   Files/bb/bbw.exe auto windows = paths.ToWindows("/home/me/song.mgu");             //
//   Z:\home\me\song.mgu

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

class WinePaths {
public:
    explicit WinePaths(std::filesystem::path prefix);

    const std::filesystem::path& Prefix() const { return prefix_; }

    // The file a Windows path names. Windows does not tell case apart: each part of the path
    // takes the case it has on disk when only that differs. A path without a drive letter is
    // taken as it is; nothing when its drive is not one of the prefix's.
    std::optional<std::filesystem::path> ToLinux(std::string_view windowsPath) const;

    // The Windows path of a file, on the drive that reaches it by the longest folder (C: before
    // Z: for a file inside drive_c); nothing when no drive reaches it.
    std::optional<std::string> ToWindows(const std::filesystem::path& linuxPath) const;

private:
    struct Drive {
        char letter;                // upper case
        std::filesystem::path root; // resolved folder
    };
    std::vector<Drive> Drives() const;

    std::filesystem::path prefix_;
};

} // namespace orvanel
