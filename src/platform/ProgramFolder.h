#pragma once
// Where the program keeps its files: the library Orvanel.tdb, the style catalogue and the
// relay program's copy.
//
// A program folder that holds Orvanel.tdb (a build tree, a portable copy) is used as it is.
// An installed program's folder holds no library and cannot be written: its files then live in
// the user's data folder, where the starter library that comes with the program is copied at
// the first start (never over a library that is already there). ORVANEL_PROGRAM_FOLDER names
// the folder outright.
//
// Use:
//   const std::filesystem::path folder = platform::ProgramFolder();
//   ... on a missing library, name platform::SearchedFolders() to the user.

#include <filesystem>
#include <vector>

namespace orvanel::platform {

inline constexpr const char* kProgramFolderVariable = "ORVANEL_PROGRAM_FOLDER";

// The rule above as the programs' --help tells it, in lines of a terminal's width.
inline constexpr const char* kProgramFolderHelp =
    "Files:\n"
    "The library Orvanel.tdb is the one in the program's folder when that folder\n"
    "holds one (a build tree or a portable copy). Otherwise it lives in the user's\n"
    "data folder, $XDG_DATA_HOME/Orvanel (by default ~/.local/share/Orvanel), with\n"
    "the style catalogue bb_styles.dat; at the first start the starter library that\n"
    "comes with the program is copied there, never over a library already there.\n"
    "orvanel and orvanel-cli use the same library.\n"
    "\n"
    "Environment:\n"
    "  ORVANEL_PROGRAM_FOLDER  The folder of the library and the style catalogue;\n"
    "                          no other folder is then searched.\n";

// The places that decide the folder.
struct ProgramPlaces {
    std::filesystem::path chosen;      // ORVANEL_PROGRAM_FOLDER; empty when unset
    std::filesystem::path programFile; // the folder of the program file
    std::filesystem::path userData;    // the user's data folder for Orvanel
    std::filesystem::path starter;     // the starter library installed with the program
};

// The places of this process: the environment, the program file and the system's rules.
ProgramPlaces CurrentProgramPlaces();

// The folder of the program's files, after copying the starter library into the user's data
// folder when that is the folder and it has no library yet.
std::filesystem::path ProgramFolder(const ProgramPlaces& places);
std::filesystem::path ProgramFolder();

// The folders where the library was looked for, in order (for a message when none is found).
std::vector<std::filesystem::path> SearchedFolders(const ProgramPlaces& places);
std::vector<std::filesystem::path> SearchedFolders();

// The user's data folder for Orvanel: $XDG_DATA_HOME/Orvanel, by default
// ~/.local/share/Orvanel; on Windows %APPDATA%\Orvanel.
std::filesystem::path UserDataFolder();

// The starter library installed with the program whose file lies in programFolder:
// PREFIX/share/orvanel/Orvanel.tdb beside PREFIX/bin; on Windows starter\Orvanel.tdb inside
// the program's own folder.
std::filesystem::path StarterLibrary(const std::filesystem::path& programFolder);

} // namespace orvanel::platform
