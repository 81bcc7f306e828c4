#pragma once
// The main window's practice actions: "Played it" records the last exercise in the practice
// log, "Practice" shows the log of the current exercise, "Weakest key first" makes the next
// "Go !" start from the key with the lowest tempo (the choice of the "Go !" reads it).

#include "practice/PracticeLog.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMainWindow;

namespace orvanel {

class TdmDB;
class UserPrompts;

class PracticeControls : public QObject {
    Q_OBJECT
public:
    // currentExercise and currentTempo read the window's choices when an action needs them.
    PracticeControls(QMainWindow* window, TdmDB& db, UserPrompts& prompts,
                     std::function<PracticeExercise()> currentExercise,
                     std::function<int()> currentTempo);

    // The practice menu before the window's last menu, "Played it" on its toolbar.
    void AddToWindow();

    // What was just played; "Played it" records it at tempo, or without one (Band-in-a-Box
    // plays it) at the Tempo box's tempo when recorded, with the figures of each key when it
    // was listened to.
    void Played(const PracticeExercise& exercise, std::vector<int> keys, bool circle,
                std::optional<int> tempo = std::nullopt, std::vector<KeyPlayFigures> figures = {});

    void RecordPlayed();
    void ShowPractice();
    void EditOptions();

    QAction* PlayedIt() const { return actPlayedIt_; }
    // The number of choruses a song has now, for saying when the tempo ladder stops short.
    void ChorusesFrom(std::function<int()> choruses) { choruses_ = std::move(choruses); }

private:
    struct Session {
        PracticeExercise Exercise;
        std::vector<int> Keys;
        bool Circle = false;
        std::optional<int> Tempo;
        std::vector<KeyPlayFigures> Figures;
    };

    QMainWindow* window_;
    TdmDB& db_;
    UserPrompts& prompts_;
    std::filesystem::path libraryFolder_;
    std::function<PracticeExercise()> currentExercise_;
    std::function<int()> currentTempo_;
    std::function<int()> choruses_;
    std::optional<Session> last_;
    QAction* actPlayedIt_;
    QAction* actPractice_;
    QAction* actWeakestFirst_;
    QAction* actPracticeOptions_;
};

} // namespace orvanel
