#pragma once
// Where lilypond.exe may be on Windows, where LilyPond is a separate install: the program the
// user chose, the PATH, then the folders its installers and archives usually go to.

#include <filesystem>
#include <string>
#include <vector>

namespace orvanel {

// What the lookup reads from the system, so that it can be given outright (tests).
struct LilyPondPlaces {
    std::filesystem::path chosen; // the user's setting; empty when none
    std::string path;             // the PATH variable
    char pathSeparator = ';';
    std::vector<std::filesystem::path> installRoots; // Program Files (both), local programs
};

// The settings key of the lilypond program the user chose.
inline constexpr const char* kLilyPondSetting = "LilyPondProgram";

// The candidates in the order they are tried: the chosen program; lilypond.exe in each PATH
// folder; in each install root, LilyPond\usr\bin, LilyPond\bin and every lilypond-*\bin (the
// newest version first).
std::vector<std::filesystem::path> LilyPondCandidates(const LilyPondPlaces& places);

// The first candidate that is a file, or empty.
std::filesystem::path FirstLilyPond(const LilyPondPlaces& places);

// The program the user chose (the Score window's setting), tried before everything else by
// the engraver on Windows; any thread may read it.
void SetChosenLilyPond(const std::filesystem::path& program);
std::filesystem::path ChosenLilyPond();

} // namespace orvanel
