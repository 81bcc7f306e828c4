// Practice mode in the windows: keys in random order, "Played it", the practice log's window,
// weakest key first, and a practice file that cannot be used.

#include "app/AppFixture.h"
#include "app/AppTranslations.h"
#include "biabfiles/MetronomeStyle.h"
#include "generator/SongAssembly.h"
#include "practice/PracticeLog.h"
#include "practice/PracticeSession.h"
#include "practice/PracticeSettings.h"
#include "support/MissingTexts.h"
#include "support/PracticeEntries.h"
#include "windows/CirclesDialog.h"
#include "windows/KeyTempoChart.h"
#include "windows/PracticeOptionsDialog.h"
#include "windows/PracticeWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <set>
#include <tuple>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Drives the windows as a user would, with clicks, typed text and triggered actions, and then
// checks what reached the settings, the song file, the practice log and the labels. A test that
// needs the whole program makes its own TestProgram, writes its settings before Start and finds
// widgets by object name, so renaming a widget breaks the tests. Modal dialogs are handled by a
// function given to OnNextModal before the action that opens them, because the trigger does not
// return until the dialog is closed. Tests of a single window build it directly from made-up
// entries.
QAction* Action(QWidget* w, const char* name) {
    return Child<QAction>(w, name);
}

// A library ready for "Go !": the flute chosen, the metronome 4/4, a custom circle G C D.
void ReadyToGo(TestProgram& p) {
    // These settings have to be stored before Start for the window to come up with them. A test
    // that wants something different overwrites single entries after this call.
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    p.Db().WriteConfigInt("KeyUseMetro", 1);
    p.Db().WriteConfigInt("KeyIdxCycles", 2);
    // Each group is a two-digit key counted in semitones from C, then O for a key in the circle or
    // N for one left out. So 07O 00O 02O 03N plays 7, 0, 2, which is G C D, and skips 3.
    p.Db().WriteConfigString("KeyCycles", "07O00O02O03N");
}

// Closes a dialog the test opened when the check that runs it stops early, so that a failed
// check fails the test instead of leaving the dialog waiting.
auto CloseAfter(QWidget* dialog) {
    // QVERIFY and QCOMPARE leave the enclosing function at the first failure, which would skip the
    // click that closes the dialog. The guard runs on that path too. The caller must keep the
    // result in a named variable, as an unnamed one would be destroyed at once and close the
    // dialog before the checks.
    return qScopeGuard([dialog] {
        // After a normal OK or Cancel the dialog is already hidden, so its result is not
        // overwritten by a reject.
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->reject();
    });
}

// Reads the exercise from the window's present choices, so it matches the last Go only while no
// combo has been changed since. The values are given in the order mode, schema, pattern,
// instrument. The rhythm list is looked up by row and needs a current row, since -1 lies outside
// the pattern list.
PracticeExercise Current(TfrmScales& w) {
    return {Child<QComboBox>(&w, "cbxMode")->currentData().toInt(),
            Child<QComboBox>(&w, "cbxSchema")->currentData().toInt(),
            w.PatternIDs().at(Child<QComboBox>(&w, "cbxRhythms")->currentIndex()),
            w.InstrumentID()};
}

// Makes a log entry without going through the windows, so a test can choose keys, tempo and time
// freely. The time is text in the form 2026-12-01 10:00.
PracticeEntry Played(const PracticeExercise& exercise, std::vector<int> keys, int tempo,
                     const char* when) {
    return Session(exercise, std::move(keys), tempo, when);
}

} // namespace

// Qt Test runs the private slots one after another as separate test functions. A new test needs
// only a slot here and its definition.
class PracticeTest : public QObject {
    Q_OBJECT
private slots:
    void randomOrderIsKeptByTheCirclesDialog();
    void everyCircleGoDrawsANewOrderThatTheSongPlays();
    void playedItRecordsTheLastGoAtTheTempoShown();
    void unusablePracticeFileIsReportedAndTheRestWorks();
    void weakestKeyFirstChoosesTheKeyOfTheNextGo();
    void practiceWindowShowsBestTempiWeakestKeyAndHistory();
    void practiceOptionsAreWrittenAtOkOnly();
    void practiceWindowOpensOnTheLastRecordedAndSwitchesToTheCurrentChoice();
    void chartScaleAndHistoryDatesAreReadable();
    void ladderStoppingShortIsSaidInTheOptionsAndTheStatusBar();
    void frenchTexts();
};

// Opens the dialog three times on the same database: cancelled, accepted, then only looked at. The
// inner blocks destroy each dialog before the next is made, so the last one can know the choice
// only from what was stored.
void PracticeTest::randomOrderIsKeptByTheCirclesDialog() {
    TestProgram p(false);
    {
        TfmCycles d(p.Db(), 0);
        auto* random = Child<QCheckBox>(&d, "chkRandomOrder");
        QVERIFY(!random->isChecked());
        random->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(&d, "btnCancel"), Qt::LeftButton);
    }
    // Cancel must leave the entry unwritten, so it is read as text, where a stored 0 would show.
    QCOMPARE(p.Db().ReadConfigString("KeyRandomOrder"), std::string());
    {
        TfmCycles d(p.Db(), 0);
        Child<QCheckBox>(&d, "chkRandomOrder")->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(&d, "btnOK"), Qt::LeftButton);
    }
    QCOMPARE(p.Db().ReadConfigInt("KeyRandomOrder"), 1);
    TfmCycles d(p.Db(), 0);
    QVERIFY(Child<QCheckBox>(&d, "chkRandomOrder")->isChecked());
}

// The order is drawn inside Go and cannot be predicted, so each round records it with "Played it",
// reads it back from the log and builds the expected song from it. That ties the log and the song
// file to the same draw.
void PracticeTest::everyCircleGoDrawsANewOrderThatTheSongPlays() {
    TestProgram p;
    ReadyToGo(p);
    // Must follow ReadyToGo, whose three-key circle it replaces. Twelve keys make a repeated order
    // by chance very unlikely, where three keys have only 6 orders.
    p.Db().WriteConfigString("KeyCycles", "00O01O02O03O04O05O06O07O08O09O10O11O");
    p.Db().WriteConfigInt("KeyRandomOrder", 1);
    TfrmScales& w = p.Start();
    Action(&w, "actAutoLoad")->setChecked(false);
    std::set<std::vector<int>> orders;
    for (int go = 0; go < 4; ++go) {
        QTest::mouseClick(Child<QPushButton>(&w, "btnGenCycle"), Qt::LeftButton);
        QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
        Action(&w, "actPlayedIt")->trigger();
        const std::vector<int> keys = PracticeLog::In(p.Folder()).Entries().back().Keys;
        // The sorted copy shows that the draw is a permutation, with no key lost or doubled. The
        // unsorted keys are still needed for the song, where order matters.
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QVERIFY(ReadFile(p.BiabFolder() / kSongFileName) ==
                ExpectedSong(p, keys, 4, kMetronomeStyleName));
        orders.insert(keys);
    }
    // One repeat among the four draws is allowed; the test fails only if all four are the same.
    // With 12! = 479001600 possible orders, evenly drawn, that does not happen in practice.
    QVERIFY(orders.size() > 1);
    // The draw must not rearrange the chosen circle itself, which still lists its keys in the
    // stored order.
    QCOMPARE(w.CircleTonics(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Records one single-key Go and one circle Go, then compares both entries. The keys come from the
// Go, while the tempo is taken from the box at the moment "Played it" is triggered.
void PracticeTest::playedItRecordsTheLastGoAtTheTempoShown() {
    TestProgram p;
    ReadyToGo(p);
    TfrmScales& w = p.Start();
    QAction* played = Action(&w, "actPlayedIt");
    // Before the first Go there is nothing to record, so the action must be disabled.
    QVERIFY(!played->isEnabled());
    // Row 3 of the key list is key 3, as the first log entry confirms below.
    Child<QComboBox>(&w, "cbxNoteBase")->setCurrentIndex(3);
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenScale"), Qt::LeftButton);
    QVERIFY(played->isEnabled());
    // The tempo reached with Band-in-a-Box (typed, or moved by the joystick) is what counts.
    Child<QLineEdit>(&w, "edtTempo")->setText("132");
    played->trigger();
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenCycle"), Qt::LeftButton);
    Child<QLineEdit>(&w, "edtTempo")->setText("999"); // beyond the box: its bound
    played->trigger();
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Recorded in the practice log: Major Ionian - Plain - Flute, G C D at 500"));

    // Entries come back oldest first, so index 0 is the single key at 132 and index 1 the circle,
    // whose typed 999 was cut to 500.
    const std::vector<PracticeEntry> log = PracticeLog::In(p.Folder()).Entries();
    QCOMPARE(log.size(), std::size_t{2});
    QCOMPARE(log[0].Keys, std::vector<int>{3});
    QVERIFY(!log[0].Circle);
    QCOMPARE(log[0].Tempo, 132);
    // Comparing with the present choices is valid here because no mode, schema, rhythm or
    // instrument was changed after the Go.
    QVERIFY(log[0].Exercise == Current(w));
    QCOMPARE(log[0].Instrument, std::string("Flute"));
    QCOMPARE(log[1].Keys, (std::vector<int>{7, 0, 2}));
    QVERIFY(log[1].Circle);
    QCOMPARE(log[1].Tempo, 500);
}

// Goes through the three uses of the log, which are reading for weakest first, recording and
// showing the window. The running count of errors shows which of them raise a message.
void PracticeTest::unusablePracticeFileIsReportedAndTheRestWorks() {
    TestProgram p;
    ReadyToGo(p);
    // A folder where the practice file should be: it can be neither made nor read.
    std::filesystem::create_directory(p.Folder() / "Orvanel-practice.db");
    TfrmScales& w = p.Start();
    // Without weakest first, Go would have no reason to read the log and the first error would not
    // appear.
    Action(&w, "actWeakestFirst")->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenCycle"), Qt::LeftButton);
    QCOMPARE(p.Prompts().Errors.size(), 1); // weakest first could not read the log...
    QVERIFY(p.Prompts().Errors[0].startsWith("The practice log could not be read.\n"));
    // ...and the song was still written, in the stored order.
    QVERIFY(ReadFile(p.BiabFolder() / kSongFileName) ==
            ExpectedSong(p, {7, 0, 2}, 4, kMetronomeStyleName));
    Action(&w, "actPlayedIt")->trigger();
    QCOMPARE(p.Prompts().Errors.size(), 2);
    QVERIFY(p.Prompts().Errors[1].startsWith("The practice log could not be saved.\n"));
    QVERIFY(p.Prompts().Errors[1].contains(QString("Orvanel-practice.db")));

    // The window tells of the trouble in its own label and with an empty table, so the error count
    // must still be 2 after it closes.
    OnNextModal([](QWidget* d) {
        const auto closing = CloseAfter(d);
        QVERIFY(Child<QLabel>(d, "lblProblem")->isVisibleTo(d));
        QVERIFY(Child<QLabel>(d, "lblProblem")->text().startsWith("The practice log could not"));
        QCOMPARE(Child<QTableWidget>(d, "tblHistory")->rowCount(), 0);
        static_cast<QDialog*>(d)->accept();
    });
    Action(&w, "actPractice")->trigger();
    QCOMPARE(p.Prompts().Errors.size(), 2);
    // The folder must still be there: a failed save may not delete or replace what stands at that
    // path.
    QVERIFY(std::filesystem::is_directory(p.Folder() / "Orvanel-practice.db"));
}

// Checks both kinds of Go. For a single key the weakest one replaces the key chosen in the list;
// for a circle the order is kept and only its starting point moves.
void PracticeTest::weakestKeyFirstChoosesTheKeyOfTheNextGo() {
    TestProgram p;
    ReadyToGo(p);
    TfrmScales& w = p.Start();
    Action(&w, "actAutoLoad")->setChecked(false);
    const PracticeLog log = PracticeLog::In(p.Folder());
    // Every key gets an entry, because a key never played would count as weaker than a slow one.
    // Key 9 at 70 against 100 for the rest is then the only weakest key.
    for (int key = 0; key < 12; ++key)
        log.Record(Played(Current(w), {key}, key == 9 ? 70 : 100, "2026-12-01 10:00"));
    // At 40 this would make key 4 the weakest if entries of other exercises were counted.
    log.Record(Played({-5, -5, -5, -5}, {4}, 40, "2026-12-01 10:00")); // another exercise

    QAction* weakest = Action(&w, "actWeakestFirst");
    QVERIFY(!weakest->isChecked());
    weakest->trigger();
    QCOMPARE(p.Db().ReadConfigInt("KeyWeakestFirst"), 1);
    // Deliberately not the weakest key, so the move to row 9 can only come from the Go.
    Child<QComboBox>(&w, "cbxNoteBase")->setCurrentIndex(2);
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenScale"), Qt::LeftButton);
    QCOMPARE(Child<QComboBox>(&w, "cbxNoteBase")->currentIndex(), 9);
    QVERIFY(ReadFile(p.BiabFolder() / kSongFileName) ==
            ExpectedSong(p, {9}, 4, kMetronomeStyleName));

    // The custom circle G C D, C now the slowest of its keys: the circle turns to start at C.
    log.Record(Played(Current(w), {7, 2}, 150, "2026-12-01 10:00"));
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenCycle"), Qt::LeftButton);
    QVERIFY(ReadFile(p.BiabFolder() / kSongFileName) ==
            ExpectedSong(p, {0, 2, 7}, 4, kMetronomeStyleName));
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));

    weakest->trigger();
    QCOMPARE(p.Db().ReadConfigInt("KeyWeakestFirst"), 0);
    // After another Start the action must agree with the 0 just stored.
    QVERIFY(Action(&p.Start(), "actWeakestFirst")->isChecked() == false);
}

// Builds the window directly, with the entry whose exercise it shows, the history oldest first,
// and a problem text that is empty here. Three histories cover keys never played, every key played
// and no entries.
void PracticeTest::practiceWindowShowsBestTempiWeakestKeyAndHistory() {
    // All the entries share this exercise, so none is filtered out. The numbers stand for mode,
    // schema, pattern and instrument, and the title checked below gives their names.
    const PracticeExercise ex{1, 2, 3, 4};
    const std::vector<PracticeEntry> history = {Played(ex, {0, 5, 10}, 80, "2026-12-01 18:00"),
                                                Played(ex, {0}, 104, "2026-12-02 18:00"),
                                                Played(ex, {5}, 60, "2026-12-03 18:00")};
    TfmPractice d(history.front(), history, {});
    const auto* chart = Child<KeyTempoChart>(&d, "KeyTempoChart");
    // The best tempo of a key counts, not the latest. Key 0 has 80 and 104, giving 104; key 5 has
    // 80 and then 60, giving 80.
    QCOMPARE(chart->Tempi()[0], std::optional<int>(104));
    QCOMPARE(chart->Tempi()[5], std::optional<int>(80));
    QCOMPARE(chart->Tempi()[1], std::optional<int>());
    // A key never played ranks below any played key, so the 80 of keys 5 and 10 does not matter.
    // Of the nine unplayed keys the lowest, 1, is named.
    QCOMPARE(chart->Weakest(), std::optional<int>(1)); // Db, never played
    QCOMPARE(Child<QLabel>(&d, "lblWeakest")->text(), QString("Weakest key: Db (never played)"));
    QCOMPARE(Child<QLabel>(&d, "lblExercise")->text(), QString("Major Dorian - Thirds - Flûte"));
    auto* table = Child<QTableWidget>(&d, "tblHistory");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QString("2026-12-03 18:00")); // newest first
    // Row 2 is the oldest of the three sessions. Column 0 holds the time, column 1 the keys and
    // column 2 the tempo.
    QCOMPARE(table->item(2, 1)->text(), QString("Circle: C F Bb"));
    QCOMPARE(table->item(2, 2)->text(), QString("80"));
    // isVisibleTo asks whether the label would show if the window did. The window is never shown
    // here, so isVisible would be false whatever the label's state.
    QVERIFY(!Child<QLabel>(&d, "lblProblem")->isVisibleTo(&d));

    // Every key played: the slowest one is the weakest.
    std::vector<PracticeEntry> all;
    for (int key = 0; key < 12; ++key)
        all.push_back(Played(ex, {key}, key == 7 ? 66 : 90, "2026-12-04 18:00"));
    TfmPractice full(all.front(), all, {});
    QCOMPARE(Child<KeyTempoChart>(&full, "KeyTempoChart")->Weakest(), std::optional<int>(7));
    QCOMPARE(Child<QLabel>(&full, "lblWeakest")->text(), QString("Weakest key: G (best tempo 66)"));

    // The first argument still supplies the exercise for the title. With no entries at all there
    // is no weakest key, although no key has been played.
    TfmPractice empty(history.front(), {}, {});
    QCOMPARE(Child<KeyTempoChart>(&empty, "KeyTempoChart")->Weakest(), std::optional<int>());
    QCOMPARE(Child<QLabel>(&empty, "lblWeakest")->text(),
             QString("No practice recorded yet for this exercise."));
}

// Opens the dialog twice, cancelling the first time and accepting the second, and reads the
// settings back from the database after each.
void PracticeTest::practiceOptionsAreWrittenAtOkOnly() {
    TestProgram p;
    TfrmScales& w = p.Start();
    // Set outside the dialog so that the last checks can show that OK leaves this setting on.
    Action(&w, "actWeakestFirst")->setChecked(true);
    OnNextModal([](QWidget* d) {
        const auto closing = CloseAfter(d);
        Child<QCheckBox>(d, "chkLadder")->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    });
    Action(&w, "actPracticeOptions")->trigger();
    QCOMPARE(p.Db().ReadConfigString("KeyLadder"), std::string("0"));

    OnNextModal([](QWidget* d) {
        const auto closing = CloseAfter(d);
        // The ladder ticked before Cancel must be forgotten, so this dialog starts with the ladder
        // off and its tempo boxes disabled.
        QVERIFY(!Child<QSpinBox>(d, "edtStart")->isEnabled());
        QVERIFY(Child<QRadioButton>(d, "rbNoMute")->isChecked());
        Child<QCheckBox>(d, "chkLadder")->setChecked(true);
        // The ladder's tempi keep the tempo box's bounds; a digit that would pass them is
        // refused as it is typed.
        auto* start = Child<QSpinBox>(d, "edtStart");
        auto* target = Child<QSpinBox>(d, "edtTarget");
        QVERIFY(start->isEnabled());
        for (QSpinBox* tempo : {start, target}) {
            QCOMPARE(tempo->minimum(), 30);
            QCOMPARE(tempo->maximum(), 500);
        }
        start->setValue(30);
        // With the old text selected, typing replaces it instead of adding to it. 9 and 90 are
        // accepted, the last 0 would make 900, above 500, and is dropped, which leaves 90.
        target->selectAll();
        QTest::keyClicks(target, "900");
        QCOMPARE(target->value(), 90);
        Child<QSpinBox>(d, "edtStep")->setValue(7);
        Child<QSpinBox>(d, "edtChoruses")->setValue(2);
        Child<QRadioButton>(d, "rbMuteShare")->setChecked(true);
        // The two ways of muting exclude each other, so choosing the share disables the box that
        // belongs to the other one.
        QVERIFY(!Child<QSpinBox>(d, "edtEvery")->isEnabled());
        Child<QSpinBox>(d, "edtShare")->setValue(35);
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    Action(&w, "actPracticeOptions")->trigger();
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    const PracticeSettings s = ReadPracticeSettings(p.Db());
    QVERIFY(s.LadderOn && s.WeakestFirst);
    QCOMPARE(s.Ladder.Start, 30);
    QCOMPARE(s.Ladder.Target, 90);
    QCOMPARE(s.Ladder.Step, 7);
    QCOMPARE(s.Ladder.ChorusesPerStep, 2);
    QCOMPARE(s.Muted.Kind, MutedBarsKind::RandomShare);
    QCOMPARE(s.Muted.SharePercent, 35);

    // A dialog built from the settings just read must show the same choices, which checks the way
    // from settings to widgets as well.
    TfmPracticeOptions again(s);
    QVERIFY(Child<QRadioButton>(&again, "rbMuteShare")->isChecked());
    QCOMPARE(Child<QSpinBox>(&again, "edtChoruses")->value(), 2);
}

// Opens the window once with an empty log and once with one recorded exercise while another is
// chosen. The handlers press no closing button, so the guard's reject is what ends each dialog.
void PracticeTest::practiceWindowOpensOnTheLastRecordedAndSwitchesToTheCurrentChoice() {
    TestProgram p;
    ReadyToGo(p);
    TfrmScales& w = p.Start();
    // Gets the expected title from the same database names the program uses. No keys and a tempo
    // of 0 are enough, since only the exercise's names are wanted.
    const auto title = [&p](const PracticeExercise& ex) {
        return QString::fromStdString(ExerciseTitle(PlayedEntry(p.Db(), ex, {}, false, 0)));
    };
    // Nothing recorded: the current choice, and nothing to switch to.
    OnNextModal([&](QWidget* d) {
        const auto closing = CloseAfter(d);
        QCOMPARE(Child<QLabel>(d, "lblExercise")->text(), title(Current(w)));
        QVERIFY(!Child<QPushButton>(d, "btnOther")->isVisibleTo(d));
    });
    Action(&w, "actPractice")->trigger();

    QTest::mouseClick(Child<QPushButton>(&w, "btnGenScale"), Qt::LeftButton);
    Child<QLineEdit>(&w, "edtTempo")->setText("100");
    Action(&w, "actPlayedIt")->trigger();
    // Kept as a copy, because the schema is changed next and Current would then describe another
    // exercise.
    const PracticeExercise recorded = Current(w);
    // "Played it" names what it recorded.
    QVERIFY2(w.statusBar()->currentMessage().startsWith(
                 "Recorded in the practice log: " + title(recorded) + ", "),
             qPrintable(w.statusBar()->currentMessage()));
    auto* schemas = Child<QComboBox>(&w, "cbxSchema");
    // Picks a row that surely differs from the present one; setting the same row again would leave
    // nothing to switch to.
    schemas->setCurrentIndex(schemas->currentIndex() == 0 ? 1 : 0);
    const PracticeExercise current = Current(w);
    QVERIFY(!(current == recorded));

    OnNextModal([&](QWidget* d) {
        const auto closing = CloseAfter(d);
        auto* other = Child<QPushButton>(d, "btnOther");
        // Each click shows the other exercise, the button naming the one not shown.
        const std::vector<std::tuple<PracticeExercise, int, QString>> pages = {
            {recorded, 1, "Show the current choice"},
            {current, 0, "Show the last recorded exercise"},
            {recorded, 1, "Show the current choice"},
        };
        for (const auto& [shown, rows, caption] : pages) {
            QCOMPARE(Child<QLabel>(d, "lblExercise")->text(), title(shown));
            QCOMPARE(Child<QTableWidget>(d, "tblHistory")->rowCount(), rows);
            QVERIFY(other->isVisibleTo(d));
            QCOMPARE(other->text(), caption);
            // Clicked after the checks, so each round examines the page that the previous click
            // produced. The third page proves that the button goes back as well as forth.
            QTest::mouseClick(other, Qt::LeftButton);
        }
    });
    Action(&w, "actPractice")->trigger();
}

void PracticeTest::chartScaleAndHistoryDatesAreReadable() {
    // Round steps, the last mark at or above the fastest tempo, never more than five marks.
    const std::vector<std::pair<int, std::vector<int>>> scales = {
        {0, {}},
        {3, {5}},
        {40, {10, 20, 30, 40}},
        {41, {10, 20, 30, 40, 50}},
        {104, {25, 50, 75, 100, 125}},
        {250, {50, 100, 150, 200, 250}},
        {500, {100, 200, 300, 400, 500}},
    };
    // For 104, steps of 20 would need six marks to reach 120, so steps of 25 are used and end at
    // 125. 40 ends exactly on a mark, while 41 needs one more. A tempo of 0 gives no marks. The
    // message names the tempo that failed.
    for (const auto& [fastest, marks] : scales)
        QVERIFY2(TempoScaleMarks(fastest) == marks, qPrintable(QString::number(fastest)));

    // The date and the tempo stay whole in a narrow window.
    const PracticeExercise ex{1, 2, 3, 4};
    // Twelve keys in one session make the keys column long, so it competes for width with the date
    // and the tempo.
    const std::vector<PracticeEntry> history = {
        Played(ex, {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}, 480, "2026-12-01 18:00")};
    TfmPractice d(history.front(), history, {});
    d.resize(380, 500);
    d.show();
    // Column widths are settled when the window is laid out on screen, so measuring has to wait
    // until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* table = Child<QTableWidget>(&d, "tblHistory");
    const QFontMetrics metrics(table->font());
    // Measured in the table's own font, so the check holds on any platform. The width must be
    // greater, not equal, since a cell also needs some margin around its text.
    QVERIFY(table->columnWidth(0) > metrics.horizontalAdvance("2026-12-01 18:00"));
    QVERIFY(table->columnWidth(2) > metrics.horizontalAdvance("480"));
}

// Four choruses at one chorus per step give four tempi, and the step decides whether 100 is among
// them. The note has to follow each change while the dialog is open, and the same text has to
// reach the status bar after OK.
void PracticeTest::ladderStoppingShortIsSaidInTheOptionsAndTheStatusBar() {
    TestProgram p;
    TfrmScales& w = p.Start();
    Child<QLineEdit>(&w, "edtChorus")->setText("4");
    // The label's text is copied out because the dialog is closed by the time it is compared.
    QString said;
    OnNextModal([&said](QWidget* d) {
        const auto closing = CloseAfter(d);
        auto* note = Child<QLabel>(d, "lblLadderShort");
        QVERIFY(!note->isVisibleTo(d)); // no ladder, nothing to say
        Child<QCheckBox>(d, "chkLadder")->setChecked(true);
        Child<QSpinBox>(d, "edtStart")->setValue(80);
        Child<QSpinBox>(d, "edtTarget")->setValue(100);
        Child<QSpinBox>(d, "edtChoruses")->setValue(1);
        Child<QSpinBox>(d, "edtStep")->setValue(10); // 80 90 100 100: reached
        QVERIFY(!note->isVisibleTo(d));
        Child<QSpinBox>(d, "edtStep")->setValue(5); // 80 85 90 95: short
        QVERIFY(note->isVisibleTo(d));
        said = note->text();
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    Action(&w, "actPracticeOptions")->trigger();
    const QString expected(
        "With 4 choruses the tempo ladder stops at 95, before its target of 100");
    QCOMPARE(said, expected);
    QCOMPARE(w.statusBar()->currentMessage(), expected);

    // One more chorus reaches the target: nothing said.
    Child<QLineEdit>(&w, "edtChorus")->setText("5");
    // Removes the message of the first round, which would otherwise be taken for a new one.
    w.statusBar()->clearMessage();
    OnNextModal([](QWidget* d) {
        const auto closing = CloseAfter(d);
        QVERIFY(!Child<QLabel>(d, "lblLadderShort")->isVisibleTo(d));
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    Action(&w, "actPracticeOptions")->trigger();
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
}

// Texts are looked up only when they are built, so the test has to open the windows and bring
// about the messages it wants checked. Whatever has no French translation ends up in missing.
void PracticeTest::frenchTexts() {
    MissingTexts missing;
    // Must be installed before the French texts. Qt asks the translator installed last first, so
    // this one sees only what the French one could not answer.
    QCoreApplication::installTranslator(&missing);
    InstallTranslations(QLocale(QLocale::French, QLocale::France));
    TestProgram p;
    ReadyToGo(p);
    TfrmScales& w = p.Start();
    // Shows that French is really in use before the search for gaps begins.
    QCOMPARE(Action(&w, "actPlayedIt")->text(), QString("Joué"));
    TfmCycles circles(p.Db(), 0);
    const PracticeExercise ex{1, 2, 3, 4};
    const std::vector<PracticeEntry> history = {Played(ex, {0, 5}, 80, "2026-12-01 18:00"),
                                                Played(ex, {2}, 90, "2026-12-01 18:00")};
    // Between them the windows list all twelve keys in their history, so each key name is looked
    // up. Key 0 needs no added entry, as the first session already holds it. The problem text
    // makes that label appear too.
    for (int key = 0; key < 12; ++key) {
        std::vector<PracticeEntry> all(history);
        all.push_back(Played(ex, {key}, 40, "2026-12-01 18:00"));
        TfmPractice d(history.front(), key == 0 ? history : all, "problem");
    }
    TfmPractice empty(history.front(), {}, {});
    TfmPracticeOptions options({});
    PracticeSettings climbing;
    climbing.LadderOn = true;
    TfmPracticeOptions shortLadder(climbing, nullptr, 2);
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenScale"), Qt::LeftButton);
    Action(&w, "actPlayedIt")->trigger(); // recorded
    // The click shows the second page, so the button's captions for both pages are looked up; the
    // guard then closes the dialog.
    OnNextModal([](QWidget* d) {
        const auto closing = CloseAfter(d);
        QTest::mouseClick(Child<QPushButton>(d, "btnOther"), Qt::LeftButton);
    });
    // The other-exercise button appears only when the present choice differs from the recorded
    // one, hence the change of schema after recording.
    Child<QComboBox>(&w, "cbxSchema")->setCurrentIndex(1);
    Action(&w, "actPractice")->trigger();
    // The valid log was needed up to here. A folder in its place now makes both saving and reading
    // fail, so those error texts are built as well; the file has to go first because the folder
    // takes its name.
    std::filesystem::remove(p.Folder() / "Orvanel-practice.db");
    std::filesystem::create_directory(p.Folder() / "Orvanel-practice.db");
    Action(&w, "actPlayedIt")->trigger();
    // Makes the following Go read the log, which brings up the reading error.
    Action(&w, "actWeakestFirst")->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(&w, "btnGenScale"), Qt::LeftButton);
    // Stops the collecting before the language changes, so that English lookups are not counted as
    // gaps. Translators belong to the whole application, and windows made later would otherwise
    // stay French.
    QCoreApplication::removeTranslator(&missing);
    InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(missing.Texts.isEmpty(), qPrintable(missing.Texts.join(" | ")));
}

// Supplies main with the application object that widgets need. The moc file has to be included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PracticeTest)
#include "PracticeTest.moc"
