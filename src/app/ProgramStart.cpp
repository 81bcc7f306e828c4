#include "app/ProgramStart.h"

#include "windows/UserPrompts.h"
#include "store/LibraryStore.h"
#include "windows/Texts.h"

#include <QCoreApplication>
#include <cstdlib>

namespace orvanel {

std::filesystem::path ProgramFolder() {
    if (const char* folder = std::getenv("ORVANEL_PROGRAM_FOLDER"); folder && *folder)
        return folder;
    return QCoreApplication::applicationDirPath().toStdString();
}

std::unique_ptr<TdmDB> OpenLibrary(const std::filesystem::path& folder, UserPrompts& prompts) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(TdmDB::PathIn(folder), ec)) {
        prompts.ShowError(nullptr, Tr("The file Orvanel.tdb was not found"));
        return nullptr;
    }
    try {
        return std::make_unique<TdmDB>(folder);
    } catch (const std::exception& e) {
        prompts.ShowError(nullptr, QString::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace orvanel
