// Orvanel: practice songs of scales and modes for Band-in-a-Box. Takes no arguments.

#include "app/AppTranslations.h"
#include "app/BiabLink.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "windows/UserPrompts.h"
#include "store/LibraryStore.h"
#include "windows/GlyphIcon.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Only the name: a display name would be appended to every window's caption.
    QApplication::setApplicationName("Orvanel");
    QApplication::setWindowIcon(
        orvanel::GlyphIcon(QString(QChar(0x266B)), QColor(0x2f, 0x5d, 0x8c)));
    orvanel::InstallTranslations(QLocale::system());

    const std::filesystem::path folder = orvanel::ProgramFolder();
    orvanel::UserPrompts prompts;
    const std::unique_ptr<orvanel::TdmDB> db = orvanel::OpenLibrary(folder, prompts);
    if (!db)
        return 1;
    int result = 0;
    {
        orvanel::LinkChoiceSettings linkSettings;
        linkSettings.WinePrefix = db->ReadConfigString("KeyWinePrefix");
        orvanel::TfrmScales window(*db, folder, orvanel::MakeBiabLink(linkSettings));
        // The window opens in the middle of the screen.
        if (const QScreen* screen = window.screen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
        result = app.exec();
    }
    return result;
}
