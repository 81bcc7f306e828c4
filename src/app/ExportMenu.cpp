/*
 * Builds the export submenus and carries out an export from choice to written file. A menu item
 * calls Export with its kind and range; Export gets the current choices from the params source,
 * asks for a file, and hands both to ExportExercise. The folder of the last successful export is
 * kept in the library's settings and proposed next time.
 */
#include "app/ExportMenu.h"

#include "app/StatusBadge.h"
#include "export/ExerciseExport.h"
#include "store/LibraryStore.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace orvanel {

namespace {

// The texts are kept untranslated and go through Tr where they are shown; the extension is used as
// it is.
struct KindTexts {
    const char* menu;
    const char* caption;
    const char* filter;
    const char* extension;
    const char* written;
};

KindTexts TextsOf(ExportMenu::Kind kind) {
    if (kind == ExportMenu::Kind::SheetMusic)
        return {"Export sheet music...", "Export sheet music", "MusicXML files (*.musicxml)",
                ".musicxml", "Sheet music written: %1"};
    return {"Export MIDI...", "Export MIDI", "MIDI files (*.mid)", ".mid", "MIDI file written: %1"};
}

// A wrapper with AskFile's four parameters, since a pointer to getSaveFileName would lose its
// default arguments.
QString SaveFileDialog(QWidget* parent, const QString& caption, const QString& proposed,
                       const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

} // namespace

ExportMenu::ExportMenu(QWidget* window, TdmDB& db, UserPrompts& prompts, ParamsSource params)
    : QObject(window), window_(window), db_(db), prompts_(prompts), params_(std::move(params)),
      askFile_(SaveFileDialog) {}

QMenu* ExportMenu::KindMenu(Kind kind) {
    auto* menu = new QMenu(Tr(TextsOf(kind).menu), window_);
    menu->setObjectName(kind == Kind::SheetMusic ? "mnuExportSheet" : "mnuExportMidi");
    QAction* single = menu->addAction(Tr("Single key"));
    QAction* circle = menu->addAction(Tr("Circle"));
    connect(single, &QAction::triggered, this, [this, kind] { Export(kind, false); });
    connect(circle, &QAction::triggered, this, [this, kind] { Export(kind, true); });
    // Kept so that SetEnabled can reach both submenus.
    menus_.push_back(menu);
    return menu;
}

void ExportMenu::AddTo(QMenu* menu) {
    menu->addMenu(KindMenu(Kind::SheetMusic));
    menu->addMenu(KindMenu(Kind::Midi));
}

void ExportMenu::SetEnabled(bool enabled) {
    for (QMenu* m : menus_)
        m->setEnabled(enabled);
}

void ExportMenu::Export(Kind kind, bool circle) {
    const KindTexts texts = TextsOf(kind);
    try {
        // Asked for inside the try, so a failure to gather the choices is also shown to the user.
        const GoChoice go = params_(circle);
        QString folder = FromUtf8(db_.ReadConfigString(kExportFolderSetting));
        // A remembered folder may have been deleted or never set; the home folder then stands in.
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        const QString proposed = QDir(folder).filePath(QString("Orvanel") + texts.extension);
        QString file = askFile_(window_, Tr(texts.caption), proposed, Tr(texts.filter));
        if (file.isEmpty())
            return;
        // "Waltz" becomes "Waltz.mid", while a name that already has a suffix, even another one,
        // is left alone.
        if (QFileInfo(file).suffix().isEmpty())
            file += texts.extension;
        // Only the chosen kind's path is filled in.
        ExportTargets targets;
        (kind == Kind::SheetMusic ? targets.MusicXml : targets.Midi) =
            std::filesystem::path(file.toStdU16String());
        ExportExercise(db_, go.Params, go.Practice, targets);
        // Reached only when the export did not throw, so a failed one leaves the remembered folder
        // unchanged.
        db_.WriteConfigString(kExportFolderSetting, QFileInfo(file).absolutePath().toStdString());
        if (auto* main = qobject_cast<QMainWindow*>(window_))
            ShowLastingMessage(main, Tr(texts.written).arg(QDir::toNativeSeparators(file)));
    } catch (const std::exception& e) {
        prompts_.ShowError(window_, QString::fromUtf8(e.what()));
    }
}

} // namespace orvanel
