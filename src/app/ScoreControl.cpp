#include "app/ScoreControl.h"

#include "app/ChoiceChanges.h"
#include "export/ExerciseExport.h"
#include "export/LilyPond.h"
#include "export/LilyPondLookup.h"
#include "practice/PracticeSettings.h"
#include "store/LibraryStore.h"
#include "windows/DeferredIcon.h"
#include "windows/ScoreWindow.h"
#include "windows/Texts.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace orvanel {

namespace {

constexpr int kRefreshDelayMs = 300;
// Muted bars drawn at random are drawn the same way each time the score is made, so that the
// page does not change under the reader's eyes.
constexpr std::uint64_t kMutedBarsDraw = 1;
constexpr const char* kDash = " \xE2\x80\x94 ";

} // namespace

ScoreControl::ScoreControl(QMainWindow* window, TdmDB& db, UserPrompts& prompts,
                           ParamsSource params)
    : QObject(window), window_(window), db_(db), prompts_(prompts), params_(std::move(params)),
      action_(new QAction(Tr("Score"), window)), refresh_(new QTimer(this)) {
    action_->setObjectName("actScore");
    action_->setShortcut(QKeySequence(Qt::Key_F6));
    action_->setToolTip(Tr("Show the current choices as sheet music (F6)"));
    // The style's picture is decoded from a file when the toolbar is first drawn.
    action_->setIcon(DeferredIcon([window = QPointer<QMainWindow>(window)] {
        return window ? window->style()->standardIcon(QStyle::SP_FileDialogContentsView) : QIcon();
    }));
    connect(action_, &QAction::triggered, this, &ScoreControl::Open);
    refresh_->setSingleShot(true);
    refresh_->setInterval(kRefreshDelayMs);
    connect(refresh_, &QTimer::timeout, this, &ScoreControl::Refresh);
    const std::string chosen = db_.ReadConfigString(kLilyPondSetting); // UTF-8
    SetChosenLilyPond(std::filesystem::path(std::u8string(chosen.begin(), chosen.end())));
}

void ScoreControl::RefreshOnChange(const QList<QObject*>& widgets) {
    OnChoiceChange(widgets, this, [this] { ChoicesChanged(); });
}

void ScoreControl::ChoicesChanged() {
    if (!score_)
        return;
    score_->Supersede();
    refresh_->start();
}

TfmScore* ScoreControl::Window() const {
    return score_.data();
}

void ScoreControl::Open() {
    // A new window is painted with its placeholder first; the score is built and engraved once
    // it is on screen (or a moment later, whatever the window system does).
    refresh_->start(kRefreshDelayMs);
    if (!score_) {
        score_ = new TfmScore(prompts_, window_);
        score_->setAttribute(Qt::WA_DeleteOnClose);
        connect(
            score_, &TfmScore::FirstPainted, this,
            [this] {
                if (refresh_->isActive())
                    Refresh();
            },
            Qt::QueuedConnection);
        connect(score_, &TfmScore::LilyPondChosen, this, &ScoreControl::UseLilyPond);
    } else {
        refresh_->start(0);
    }
    score_->Supersede();
    score_->show();
    score_->raise();
    score_->activateWindow();
}

void ScoreControl::UseLilyPond(const QString& program) {
    db_.WriteConfigString(kLilyPondSetting, program.toStdString());
    SetChosenLilyPond(std::filesystem::path(program.toStdU16String()));
    Refresh();
}

void ScoreControl::Refresh() {
    refresh_->stop();
    refresh_->setInterval(kRefreshDelayMs);
    if (!score_)
        return;
    try {
        const Exercise e = BuildExercise(db_, params_());
        score_->setWindowTitle(Tr("Score") + kDash + FromUtf8(e.Title));
        const PracticeRun run{ReadPracticeSettings(db_), kMutedBarsDraw};
        LilyPondStages stages =
            LilyPondStagesOf(PracticeScoreOf(run, e, Tr("no click").toStdString()));
        score_->ShowScore(std::move(stages.Whole), std::move(stages.Opening));
    } catch (const std::exception& e) {
        score_->setWindowTitle(Tr("Score"));
        score_->ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace orvanel
