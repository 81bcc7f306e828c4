#pragma once
// The program's start: its command line and opening the library of its folder.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

namespace orvanel {

class TdmDB;
class UserPrompts;

// Answers --help and --version (on `out`) before any window exists; an exit status when the
// program should end there, nothing when it should start.
std::optional<int> AnswerInfoArguments(int argc, const char* const* argv, std::ostream& out);

// After the window system took its own options: any word left is a mistake, reported on
// `err` with the usage; the exit status then, nothing when there is none.
std::optional<int> RejectLeftArguments(int argc, const char* const* argv, std::ostream& err);

// Opens the library of the folder. When it is missing or cannot be opened, tells the user
// (naming the folders searched) and gives nothing: the program then ends.
std::unique_ptr<TdmDB> OpenLibrary(const std::filesystem::path& folder,
                                   const std::vector<std::filesystem::path>& searched,
                                   UserPrompts& prompts);

} // namespace orvanel
