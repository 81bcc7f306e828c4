/*
 * Holds the steps the library editors share around their lists and their saving. ConfirmDelete
 * turns the uses it is given into one question, while MayClose and ReportFailure turn exceptions
 * into messages through UserPrompts. No state is kept between calls and nothing is deleted or
 * stored here directly: the caller acts on the result.
 */
#include "windows/EditorSupport.h"

#include "artwork/ListPaper.h"
#include "store/LibraryStore.h"
#include "store/LibraryUses.h"
#include "windows/ArtImages.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QPixmap>
#include <QStringList>

namespace orvanel {

void ApplyListPaper(QAbstractItemView* list) {
    const QBrush paper(QPixmap::fromImage(ToQImage(ListPaperImage(), false)));
    QPalette palette = list->palette();
    palette.setBrush(QPalette::Base, paper);
    palette.setBrush(QPalette::AlternateBase, paper);
    list->setPalette(palette);
    list->setAlternatingRowColors(false);
}

bool MovesWithinWindow(const QWidget* window, const QEvent* focusEvent) {
    // The cast needs a focus event, so the caller has to check the event's type first.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(focusEvent)->reason();
    return window->isActiveWindow() && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason;
}

QString Quoted(const QString& name) {
    return "\"" + name + "\"";
}

bool ConfirmDelete(UserPrompts& prompts, QWidget* parent, const QString& entry,
                   const EntryUses& uses) {
    if (uses.Empty())
        return true;
    QStringList users;
    if (!uses.Presets.empty()) {
        QStringList captions;
        for (const std::string& caption : uses.Presets)
            captions << "\"" + FromUtf8(caption) + "\"";
        users << Tr("the presets %1").arg(captions.join(", "));
    }
    if (uses.MainWindow)
        users << Tr("the main window");
    if (uses.Remembered)
        users << Tr("the choices Orvanel opens with");
    // For the presets "A" and "B" plus the main window, the second text is: the presets "A", "B"
    // and the main window. Both texts go into one arg call, so a "%2" inside a name is not taken
    // for a placeholder.
    const QString question =
        Tr("%1 is used by %2. Delete it all the same ?").arg(entry, users.join(Tr(" and ")));
    return prompts.Confirm(parent, question);
}

bool MayClose(UserPrompts& prompts, QWidget* editor, const std::function<bool()>& saveIfWanted) {
    try {
        return saveIfWanted();
    } catch (const std::exception& e) {
        prompts.ShowError(editor, QString::fromUtf8(e.what()));
        return false;
    }
}

QString LibraryLockedReason(TdmDB& db) {
    if (!db.IsReadOnly())
        return {};
    return Tr("The library file is read-only: changes cannot be saved");
}

void ReportFailure(UserPrompts& prompts, QWidget* parent, const std::exception& failure) {
    prompts.ShowError(parent,
                      Tr("The change was not saved.") + '\n' + QString::fromUtf8(failure.what()));
}

} // namespace orvanel
