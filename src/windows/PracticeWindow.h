#pragma once
// The Practice window: for one exercise, the best tempo reached in each key as a picture, the
// weakest key, and the history of the sessions played.

#include "practice/PracticeLog.h"

#include <QDialog>
#include <filesystem>
#include <vector>

class QLabel;
class QTableWidget;

namespace orvanel {

class KeyTempoChart;
class TdmDB;

class TfmPractice : public QDialog {
    Q_OBJECT
public:
    // names: the exercise's names (as PlayedEntry gives them); history: its entries, oldest
    // first; problem: why the log could not be read, or empty.
    TfmPractice(const PracticeEntry& names, const std::vector<PracticeEntry>& history,
                const QString& problem, QWidget* parent = nullptr);

private:
    void FillHistory(const std::vector<PracticeEntry>& history);

    QLabel* lblExercise_;
    KeyTempoChart* chart_;
    QLabel* lblWeakest_;
    QTableWidget* tblHistory_;
    QLabel* lblProblem_;
};

// Shows the Practice window for an exercise, its log read from the practice file beside the
// library; a log that cannot be read is said in the window, which still opens.
void RunPracticeWindow(QWidget* parent, TdmDB& db, const std::filesystem::path& libraryFolder,
                       const PracticeExercise& exercise);

} // namespace orvanel
