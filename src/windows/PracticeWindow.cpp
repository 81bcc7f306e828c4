/*
 * Shows what has been practised for one exercise: a chart of tempi by key, a line on the weakest
 * key and a table of sessions. RunPracticeWindow reads the log once, picks out the entries of an
 * exercise and hands them to TfmPractice, whose constructor fills the window through ShowExercise.
 * The same method later replaces the page when the extra button is clicked. That button runs a
 * function kept by OfferOther, which in turn offers the way back. The function works on local
 * variables of RunPracticeWindow, which stay alive because exec() returns only when the window
 * closes.
 */
#include "windows/PracticeWindow.h"

#include "music/Pitch.h"
#include "practice/KeyOrder.h"
#include "practice/PracticeError.h"
#include "practice/PracticeSession.h"
#include "practice/PracticeSettings.h"
#include "windows/KeyTempoChart.h"
#include "windows/Texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace orvanel {
namespace {

// The key is used as an index without a check, so it must be a pitch class from 0 up; the callers
// here pass the weakest key, chosen from such a list.
QString KeyName(int key) {
    return FromUtf8(std::string(TonicNames[static_cast<std::size_t>(key)]));
}

QString KeysText(const PracticeEntry& e) {
    const QString keys = FromUtf8(KeysLabel(e.Keys));
    return e.Circle ? Tr("Circle: %1").arg(keys) : keys;
}

} // namespace

TfmPractice::TfmPractice(const PracticeEntry& names, const std::vector<PracticeEntry>& history,
                         const QString& problem, QWidget* parent, CleanChorusRule rule)
    : QDialog(parent), rule_(rule) {
    setObjectName("TfmPractice");
    setWindowTitle(Tr("Practice"));

    lblExercise_ = new QLabel(this);
    lblExercise_->setObjectName("lblExercise");
    QFont big = lblExercise_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lblExercise_->setFont(big);

    chart_ = new KeyTempoChart(this);
    lblWeakest_ = new QLabel(this);
    lblWeakest_->setObjectName("lblWeakest");
    tblHistory_ = new QTableWidget(0, 4, this);
    tblHistory_->setObjectName("tblHistory");
    tblHistory_->setHorizontalHeaderLabels({Tr("Date"), Tr("Keys"), Tr("Tempo"), Tr("Right")});
    tblHistory_->verticalHeader()->hide();
    tblHistory_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblHistory_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblHistory_->setAlternatingRowColors(true);
    // The date and the tempo whole, the keys in the room left.
    tblHistory_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblHistory_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tblHistory_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    tblHistory_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    lblProblem_ = new QLabel(this);
    lblProblem_->setObjectName("lblProblem");
    lblProblem_->setWordWrap(true);
    lblProblem_->setStyleSheet("color: #b01010;");
    // Stays hidden until OfferOther supplies an action for it.
    btnOther_ = new QPushButton(this);
    btnOther_->setObjectName("btnOther");
    btnOther_->hide();
    // showOther_ is looked up at the moment of the click, so a later OfferOther changes what the
    // button does without a new connection.
    connect(btnOther_, &QPushButton::clicked, this, [this] {
        // A copy: what it does may offer another button in its place.
        const std::function<void()> show = showOther_;
        if (show)
            show();
    });
    // Comes after the labels, the chart and the table are made, because it writes to all of them.
    // It also uses rule_, set before the constructor's body.
    ShowExercise(names, history, problem);

    auto* close = new QPushButton(Tr("Close"), this);
    close->setObjectName("btnClose");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* legend = new QLabel(Tr("Best tempo reached in each key; dashed boxes: never played. "
                                 "Keys listened to: the best tempo played cleanly, and the "
                                 "notes right at it (\u2717: never clean)."),
                              this);
    legend->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblProblem_, 1);
    buttons->addWidget(btnOther_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExercise_);
    layout->addWidget(legend);
    layout->addWidget(chart_, 3);
    layout->addWidget(lblWeakest_);
    layout->addWidget(new QLabel(Tr("History"), this));
    layout->addWidget(tblHistory_, 2);
    layout->addLayout(buttons);
    resize(620, 560);
}

// Replaces the title, the problem text, the chart, the weakest key and the table together. The
// names and the history must belong to the same exercise; nothing here compares them.
void TfmPractice::ShowExercise(const PracticeEntry& names,
                               const std::vector<PracticeEntry>& history, const QString& problem) {
    lblExercise_->setText(FromUtf8(ExerciseTitle(names)));
    lblProblem_->setText(problem);
    lblProblem_->setVisible(!problem.isEmpty());
    // Keys listened to count by their clean tempo, as "weakest key first" does.
    const KeyTempi best = WeakestKeyTempi(history, rule_.MinRightPercent, rule_.MaxMedianOffsetMs);
    const CleanKeys clean = BestCleanTempi(history, rule_.MinRightPercent, rule_.MaxMedianOffsetMs);
    // Lists each pitch class from 0 to kPitchClasses - 1, so the weakest key may also be one that
    // was never played.
    std::vector<int> all(kPitchClasses);
    std::iota(all.begin(), all.end(), 0);
    // Without any history no key is called weakest, and the text below then takes its first
    // branch.
    const std::optional<int> weakest = history.empty() ? std::nullopt : WeakestKey(all, best);
    chart_->SetTempi(best, weakest);
    chart_->SetClean(clean);
    if (history.empty()) {
        lblWeakest_->setText(Tr("No practice recorded yet for this exercise."));
    } else {
        // Reached only with a history, where weakest holds the answer of WeakestKey; the
        // dereference relies on that function finding a key in a full list.
        const auto key = static_cast<std::size_t>(*weakest);
        // The order of the tests matters. A clean entry with a tempo above 0 is a key played
        // cleanly; an entry with tempo 0 is one listened to but never clean; only a key without a
        // clean entry falls back to its best tempo, and then to "never played". The share is
        // rounded: 93.6 is shown as 94.
        if (clean[key] && clean[key]->Tempo > 0)
            lblWeakest_->setText(Tr("Weakest key: %1 (played cleanly at %2, %3 % right)")
                                     .arg(KeyName(*weakest))
                                     .arg(clean[key]->Tempo)
                                     .arg(std::lround(clean[key]->RightPercent)));
        else if (clean[key])
            lblWeakest_->setText(
                Tr("Weakest key: %1 (never played cleanly)").arg(KeyName(*weakest)));
        else if (best[key])
            lblWeakest_->setText(
                Tr("Weakest key: %1 (best tempo %2)").arg(KeyName(*weakest)).arg(*best[key]));
        else
            lblWeakest_->setText(Tr("Weakest key: %1 (never played)").arg(KeyName(*weakest)));
    }
    FillHistory(history);
}

// An empty function hides the button and clears the action. This may run from inside the button's
// own click, when the page is switched.
void TfmPractice::OfferOther(const QString& caption, const std::function<void()>& show) {
    btnOther_->setText(caption);
    btnOther_->setVisible(static_cast<bool>(show));
    showOther_ = show;
}

// Counts on a history ordered oldest first and walks it backwards: of three entries, the third
// lands in row 0.
void TfmPractice::FillHistory(const std::vector<PracticeEntry>& history) {
    // Newest first: the last sessions are the ones looked for.
    tblHistory_->setRowCount(static_cast<int>(history.size()));
    int row = 0;
    for (auto e = history.rbegin(); e != history.rend(); ++e, ++row) {
        tblHistory_->setItem(row, 0, new QTableWidgetItem(FromUtf8(e->PlayedAt)));
        tblHistory_->setItem(row, 1, new QTableWidgetItem(KeysText(*e)));
        auto* tempo = new QTableWidgetItem(QString::number(e->Tempo));
        tempo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tblHistory_->setItem(row, 2, tempo);
        if (const std::optional<double> right = RightPercentOf(*e)) {
            auto* item = new QTableWidgetItem(QString("%1 %").arg(std::lround(*right)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The colour is chosen from the exact value, not the rounded one: with a minimum of
            // 90, a share of 89.6 reads "90 %" and is still red.
            item->setForeground(*right >= rule_.MinRightPercent ? QColor(0x2e, 0x9d, 0x3a)
                                                                : QColor(0xb0, 0x10, 0x10));
            tblHistory_->setItem(row, 3, item);
        }
    }
    tblHistory_->resizeColumnToContents(0);
    // Leaves no row current, so none looks chosen when the page appears.
    tblHistory_->setCurrentItem(nullptr);
}

void RunPracticeWindow(QWidget* parent, TdmDB& db, const std::filesystem::path& libraryFolder,
                       const PracticeExercise& current) {
    std::vector<PracticeEntry> all;
    QString problem;
    // Only a PracticeError is handled here. The list then stays empty, so the window opens on the
    // current exercise with the reason shown and no history.
    try {
        all = PracticeLog::In(libraryFolder).Entries();
    } catch (const PracticeError& e) {
        problem = Tr("The practice log could not be read.") + "\n" + QString::fromUtf8(e.what());
    }
    // copy_if keeps the order of the log, which FillHistory needs to put the newest session on
    // top.
    const auto historyOf = [&all](const PracticeExercise& exercise) {
        std::vector<PracticeEntry> history;
        std::copy_if(all.begin(), all.end(), std::back_inserter(history),
                     [&exercise](const PracticeEntry& e) { return e.Exercise == exercise; });
        return history;
    };
    // The last entry of the log decides the opening page. With an empty log it is the current
    // exercise, and no second button is offered below.
    const PracticeExercise recorded = all.empty() ? current : all.back().Exercise;
    // This entry serves only for its title, so the arguments after the exercise are left blank.
    // The rule for a clean key is read once and holds for both pages.
    TfmPractice window(PlayedEntry(db, recorded, {}, false, 0), historyOf(recorded), problem,
                       parent, ReadPracticeSettings(db).Clean);
    // Two pages, the button always naming the one not shown; both live until the window closes.
    bool showingRecorded = true;
    // A named std::function, captured by reference, lets the lambda pass itself on to OfferOther
    // for the next click. The copy kept by the window still refers to the variables here.
    std::function<void()> flip = [&] {
        // Switched first, so the page and the caption below are both chosen from the new state.
        showingRecorded = !showingRecorded;
        const PracticeExercise& shown = showingRecorded ? recorded : current;
        window.ShowExercise(PlayedEntry(db, shown, {}, false, 0), historyOf(shown), problem);
        window.OfferOther(showingRecorded ? Tr("Show the current choice")
                                          : Tr("Show the last recorded exercise"),
                          flip);
    };
    if (!(recorded == current))
        window.OfferOther(Tr("Show the current choice"), flip);
    window.exec();
}

} // namespace orvanel
