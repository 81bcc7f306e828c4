/*
 * Handles what comes before the main window: the command line and the library file. The two
 * argument functions give an exit status when the program is to end and nothing when it goes on,
 * while OpenLibrary shows an error box and gives a null pointer on failure.
 */
#include "app/ProgramStart.h"

#include "platform/ProgramFolder.h"
#include "store/LibraryStore.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <ostream>
#include <string_view>

namespace orvanel {

namespace {

const char* kUsage =
    "Usage: orvanel [OPTION]\n"
    "Practice songs of scales and modes for Band-in-a-Box: opens Orvanel's window.\n"
    "\n"
    "Options:\n"
    "  --help, -h     Show this text and end.\n"
    "  --version, -v  Show the program's name and version and end.\n";

} // namespace

std::optional<int> AnswerInfoArguments(int argc, const char* const* argv, std::ostream& out) {
    // Starts at 1 to pass over the program's name. The first word known here decides, so
    // "--version --help" prints the version only; unknown words are passed over.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            out << kUsage << "\n" << platform::kProgramFolderHelp;
            return 0;
        }
        if (word == "--version" || word == "-v") {
            out << "orvanel (Orvanel) " << ProgramVersion() << "\n";
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> RejectLeftArguments(int argc, const char* const* argv, std::ostream& err) {
    if (argc < 2)
        return std::nullopt;
    // Only the first word left is named, and the status 2 differs from the 0 of an answered
    // option.
    err << "orvanel: unknown option " << argv[1] << "\n" << kUsage;
    return 2;
}

std::unique_ptr<TdmDB> OpenLibrary(const std::filesystem::path& folder,
                                   const std::vector<std::filesystem::path>& searched,
                                   UserPrompts& prompts) {
    std::error_code ec;
    // With the error code the test does not throw; a path that cannot be examined counts as not
    // found.
    if (!std::filesystem::is_regular_file(TdmDB::PathIn(folder), ec)) {
        QString message = Tr("The file Orvanel.tdb was not found") + "\n\n" + Tr("Looked in:");
        for (const std::filesystem::path& place : searched)
            message += "\n" + QString::fromStdString(place.string());
        prompts.ShowError(nullptr, message);
        return nullptr;
    }
    try {
        // The file may exist and still fail to open; the exception's own text is then shown
        // instead of the folders searched.
        return std::make_unique<TdmDB>(folder);
    } catch (const std::exception& e) {
        prompts.ShowError(nullptr, QString::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace orvanel
