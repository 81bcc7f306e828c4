// Orvanel: practice songs of scales and modes for Band-in-a-Box. Takes no arguments besides
// --help and --version.

#include "app/AppTranslations.h"
#include "app/FontsWarmUp.h"
#include "app/MainWindow.h"
#include "app/ProgramIcon.h"
#include "app/ProgramStart.h"
#include "biabfiles/FolderFlushes.h"
#include "link/LinkChoice.h"
#include "platform/MemoryReuse.h"
#include "platform/ProgramFolder.h"
#include "store/LibraryStore.h"
#include "windows/DeferredIcon.h"
#include "windows/GlyphIcon.h"
#include "windows/UserPrompts.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <iostream>

int main(int argc, char* argv[]) {
    orvanel::platform::KeepFreedMemoryForReuse();
    // Answered before the window system starts, so they work without a display.
    if (const auto status = orvanel::AnswerInfoArguments(argc, argv, std::cout))
        return *status;
    orvanel::FontsWarmUp fonts;
    QApplication app(argc, argv);
    fonts.ContinueWithQt();
    // Qt's font list is filled on the other thread only while the application exists.
    const auto finishFonts = qScopeGuard([&fonts] { fonts.Finish(); });
    // QApplication took out the options it knows; nothing else is expected.
    if (const auto status = orvanel::RejectLeftArguments(argc, argv, std::cerr))
        return *status;
    // Only the name: a display name would be appended to every window's caption.
    QApplication::setApplicationName("Orvanel");
    QGuiApplication::setDesktopFileName(ORVANEL_APP_ID);
    QApplication::setStyle(new orvanel::DeferringStyle);
    orvanel::InstallTranslations(QLocale::system());

    orvanel::UserPrompts prompts;
    std::filesystem::path folder;
    try {
        folder = orvanel::platform::ProgramFolder();
    } catch (const std::exception& e) { // the starter library could not be copied
        prompts.ShowError(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }
    const std::unique_ptr<orvanel::TdmDB> db =
        orvanel::OpenLibrary(folder, orvanel::platform::SearchedFolders(), prompts);
    if (!db)
        return 1;
    int result = 0;
    {
        orvanel::LinkChoiceSettings linkSettings;
        linkSettings.RelayFolder = folder;
        linkSettings.WinePrefix = db->ReadConfigString("KeyWinePrefix");
        orvanel::TfrmScales window(*db, folder, orvanel::MakeChosenLink(linkSettings));
        // The window opens in the middle of the screen.
        if (const QScreen* screen = window.screen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
        // Finding the theme's icon searches the icon folders; the window is shown first.
        QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(orvanel::ProgramIcon()); });
        result = app.exec();
    }
    // The files written last are flushed to the disk before the program ends.
    orvanel::WaitForFolderFlushes();
    return result;
}
