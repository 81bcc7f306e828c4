/*
 * Keeps the last exercise played in memory until the user asks to log it, and ties the practice
 * actions to their dialogs and settings. Played stores a session and enables the action, and
 * RecordPlayed later turns that session into a log entry; before the first call to Played there is
 * nothing to record. The settings live in the library database, while the log is opened from the
 * folder that holds the library file. What the window currently shows comes through callbacks,
 * called when an action runs.
 */
#include "app/PracticeControls.h"

#include "app/ListeningInputs.h"
#include "app/StatusBadge.h"
#include "music/TempoBounds.h"
#include "practice/ListeningSettings.h"
#include "practice/PracticeError.h"
#include "practice/PracticeSession.h"
#include "practice/PracticeSettings.h"
#include "store/LibraryStore.h"
#include "windows/Actions.h"
#include "windows/GlyphIcon.h"
#include "windows/PracticeOptionsDialog.h"
#include "windows/PracticeWindow.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace orvanel {

PracticeControls::PracticeControls(QMainWindow* window, TdmDB& db, UserPrompts& prompts,
                                   std::function<PracticeExercise()> currentExercise,
                                   std::function<int()> currentTempo)
    : QObject(window), window_(window), db_(db), prompts_(prompts),
      libraryFolder_(db.Path().parent_path()), currentExercise_(std::move(currentExercise)),
      currentTempo_(std::move(currentTempo)) {
    const QColor colour(0xc0, 0x6a, 0x1a);
    const auto make = [this](const char* name, const char* caption, const char* hint,
                             const QIcon& icon) {
        return MakeAction(this, name, caption, hint, icon);
    };
    actPlayedIt_ = make("actPlayedIt", "Played it",
                        "Record in the practice log that you played the last exercise, at the "
                        "tempo shown",
                        GlyphIcon(QString(QChar(0x2713)), colour));
    actPlayedIt_->setEnabled(false);
    actPractice_ = make("actPractice", "Practice",
                        "Show the best tempo in each key and the history of the current exercise",
                        GlyphIcon(QString(QChar(0x2261)), colour));
    actWeakestFirst_ = make("actWeakestFirst", "Weakest key first",
                            "The next Go ! starts from the key with the lowest tempo", {});
    actWeakestFirst_->setCheckable(true);
    // Set before the toggled handler is connected below, so that restoring the saved choice does
    // not write it back.
    actWeakestFirst_->setChecked(ReadPracticeSettings(db_).WeakestFirst);

    actPracticeOptions_ = make("actPracticeOptions", "Practice options...",
                               "Tempo ladder, silent metronome bars and listening", {});

    connect(actPracticeOptions_, &QAction::triggered, this, [this] { EditOptions(); });
    connect(actPlayedIt_, &QAction::triggered, this, [this] { RecordPlayed(); });
    connect(actPractice_, &QAction::triggered, this, [this] { ShowPractice(); });
    connect(actWeakestFirst_, &QAction::toggled, this, [this](bool on) {
        try {
            // The whole settings are read again and written with one field changed, which keeps
            // values saved by the options dialog in the meantime.
            PracticeSettings s = ReadPracticeSettings(db_);
            s.WeakestFirst = on;
            WritePracticeSettings(db_, s);
        } catch (const std::exception& e) {
            prompts_.ShowError(window_, QString::fromUtf8(e.what()));
        }
    });
}

void PracticeControls::AddToWindow() {
    if (auto* toolbar = window_->findChild<QToolBar*>("ToolBar1")) {
        // A null last makes insertAction and insertSeparator append. Otherwise both go before the
        // last action: A, B becomes A, Played it, separator, B.
        QAction* last = toolbar->actions().isEmpty() ? nullptr : toolbar->actions().last();
        // Only "Played it" on the toolbar, which has no room to spare; the rest in the menu.
        toolbar->insertAction(last, actPlayedIt_);
        toolbar->insertSeparator(last);
    }
    auto* menu = new QMenu(Tr("&Practice"), window_);
    menu->setObjectName("mnuPractice");
    menu->addActions({actPlayedIt_, actPractice_});
    menu->addSeparator();
    menu->addAction(actWeakestFirst_);
    menu->addAction(actPracticeOptions_);
    const QList<QAction*> menus = window_->menuBar()->actions();
    window_->menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
}

void PracticeControls::Played(const PracticeExercise& exercise, std::vector<int> keys, bool circle,
                              std::optional<int> tempo, std::vector<KeyPlayFigures> figures) {
    // A preview's tempo moved by the Tempo box may pass the box's bounds; the log keeps to them.
    if (tempo)
        tempo = std::clamp(*tempo, kSlowestTempo, kFastestTempo);
    // Replaces the session before it, recorded or not. A missing tempo stays missing, which lets
    // RecordPlayed take the tempo shown when the user triggers the action.
    last_ = Session{exercise, std::move(keys), circle, tempo, std::move(figures)};
    actPlayedIt_->setEnabled(true);
}

void PracticeControls::RecordPlayed() {
    if (!last_)
        return;
    try {
        // The stored tempo wins over the current one: a stored 120 is passed on even if the box
        // now shows 90. last_ is kept afterwards, so a further press records the same session
        // again.
        PracticeEntry entry = PlayedEntry(db_, last_->Exercise, last_->Keys, last_->Circle,
                                          last_->Tempo.value_or(currentTempo_()));
        entry.Figures = last_->Figures;
        PracticeLog::In(libraryFolder_).Record(entry);
        ShowLastingMessage(window_,
                           Tr("Recorded in the practice log: %1, %2 at %3")
                               .arg(FromUtf8(ExerciseTitle(entry)), FromUtf8(KeysLabel(entry.Keys)))
                               .arg(entry.Tempo));
    } catch (const PracticeError& e) {
        prompts_.ShowError(window_, Tr("The practice log could not be saved.") + "\n" +
                                        QString::fromUtf8(e.what()));
    }
}

void PracticeControls::EditOptions() {
    try {
        // Without a supplier from ChorusesFrom the count is 0, and the dialog and the note below
        // both get that figure.
        const int choruses = choruses_ ? choruses_() : 0;
        TfmPracticeOptions dialog(ReadPracticeSettings(db_), window_, choruses,
                                  ReadListeningSettings(db_), PresentInputs());
        if (dialog.exec() != QDialog::Accepted)
            return;
        PracticeSettings s = dialog.Settings();
        // The menu action holds the current choice of this flag, so it replaces whatever the
        // dialog returns, and saving the options leaves it as it was.
        s.WeakestFirst = actWeakestFirst_->isChecked();
        WritePracticeSettings(db_, s);
        WriteListeningSettings(db_, dialog.Listening());
        // Reached only when both writes have succeeded; an empty note shows nothing.
        if (const QString note = LadderShortNote(s, choruses); !note.isEmpty())
            ShowLastingMessage(window_, note);
    } catch (const std::exception& e) {
        prompts_.ShowError(window_, QString::fromUtf8(e.what()));
    }
}

void PracticeControls::ShowPractice() {
    // currentExercise_ is called inside the try, so a failure to read the window's choices is
    // shown just like one of the practice window.
    try {
        RunPracticeWindow(window_, db_, libraryFolder_, currentExercise_());
    } catch (const std::exception& e) {
        prompts_.ShowError(window_, QString::fromUtf8(e.what()));
    }
}

} // namespace orvanel
