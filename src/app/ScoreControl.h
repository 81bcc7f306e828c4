#pragma once
// The main window's "Score": opens the Score window on the current choices (the circle, for
// the chosen instrument, as the sheet music export writes it) and keeps it up to date while
// the choices change.

#include "generator/SongAssembly.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMainWindow;
class QTimer;

namespace orvanel {

class TdmDB;
class TfmScore;
class UserPrompts;

class ScoreControl : public QObject {
    Q_OBJECT
public:
    using ParamsSource = std::function<GenerationParams()>;

    ScoreControl(QMainWindow* window, TdmDB& db, UserPrompts& prompts, ParamsSource params);

    // "Score" (F6): opens the window, or brings it to the front.
    QAction* Action() const { return action_; }
    // Any change of these widgets shows the new score.
    void RefreshOnChange(const QList<QObject*>& widgets);
    // The choices changed: an open window shows their score a moment later (a burst of
    // changes engraves once).
    void ChoicesChanged();

    void Open();
    // The open window; nothing once it is closed.
    TfmScore* Window() const;

private:
    void Refresh();
    // Remembers the lilypond program the user pointed to and engraves with it.
    void UseLilyPond(const QString& program);

    QMainWindow* window_;
    TdmDB& db_;
    UserPrompts& prompts_;
    ParamsSource params_;
    QAction* action_;
    QTimer* refresh_;
    QPointer<TfmScore> score_;
};

} // namespace orvanel
