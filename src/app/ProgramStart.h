#pragma once
// The program's start: where its folder is, and opening the library beside it.

#include <filesystem>
#include <memory>

namespace orvanel {

class TdmDB;
class UserPrompts;

// The folder of the program's files: ORVANEL_PROGRAM_FOLDER when set, else the folder of the
// program file.
std::filesystem::path ProgramFolder();

// Opens the library of the folder. When it is missing or cannot be opened, tells the user
// and gives nothing: the program then ends.
std::unique_ptr<TdmDB> OpenLibrary(const std::filesystem::path& folder, UserPrompts& prompts);

} // namespace orvanel
