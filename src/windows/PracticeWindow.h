#pragma once
// The Practice window: for one exercise, the best tempo reached in each key as a picture (for
// the keys listened to, the best tempo played cleanly and the notes right at it), the weakest
// key, and the history of the sessions played with how right they were. It opens on the exercise
// last recorded, with a button to show the main window's current choice instead.

#include "practice/CleanChorusLadder.h"
#include "practice/PracticeLog.h"

#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace orvanel {

class KeyTempoChart;
class TdmDB;

class TfmPractice : public QDialog {
    Q_OBJECT
public:
    // names: the exercise's names (as PlayedEntry gives them); history: its entries, oldest
    // first; problem: why the log could not be read, or empty; rule: what a clean key is.
    TfmPractice(const PracticeEntry& names, const std::vector<PracticeEntry>& history,
                const QString& problem, QWidget* parent = nullptr, CleanChorusRule rule = {});

    // Shows another exercise in place of the one shown.
    void ShowExercise(const PracticeEntry& names, const std::vector<PracticeEntry>& history,
                      const QString& problem);
    // A button that shows the other exercise: its caption, and what it does.
    void OfferOther(const QString& caption, const std::function<void()>& show);

private:
    void FillHistory(const std::vector<PracticeEntry>& history);

    CleanChorusRule rule_;
    QLabel* lblExercise_;
    KeyTempoChart* chart_;
    QLabel* lblWeakest_;
    QTableWidget* tblHistory_;
    QLabel* lblProblem_;
    QPushButton* btnOther_;
    std::function<void()> showOther_;
};

// Shows the Practice window on the exercise last recorded in the practice file beside the
// library (the current one when nothing is recorded), with a button to switch between it and
// the current one; a log that cannot be read is said in the window, which still opens.
void RunPracticeWindow(QWidget* parent, TdmDB& db, const std::filesystem::path& libraryFolder,
                       const PracticeExercise& exercise);

} // namespace orvanel
