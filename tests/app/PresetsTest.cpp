// The presets panel: add, recall, rename, delete, reorder, and the order kept across runs.

#include "app/AppFixture.h"
#include "app/PresetsList.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <sqlite3.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Reads the texts from the widget, top to bottom, so a comparison checks the order on screen as
// well as the names, apart from what the library holds.
QStringList Captions(TfrmScales& w) {
    QStringList captions;
    auto* list = Child<QListWidget>(&w, "lstPresets");
    for (int i = 0; i < list->count(); ++i)
        captions << list->item(i)->text();
    return captions;
}

// The click goes to the viewport because an item view takes its mouse events there, and
// visualItemRect() answers in viewport coordinates. The row has to exist, since item() gives null
// past the end.
void Click(TfrmScales& w, int row) {
    auto* list = Child<PresetsList>(&w, "lstPresets");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

bool Enabled(TfrmScales& w, const char* button) {
    return Child<QPushButton>(&w, button)->isEnabled();
}

} // namespace

// Each test builds its own TestProgram, so the presets of one are not seen by the next. A second
// Start() within a test stands for a restart: a new window over the same library.
class PresetsTest : public QObject {
    Q_OBJECT
private slots:
    void addProposesTheChoicesAndAppends();
    void recallPutsTheChoicesBackAndCopiesTheCaption();
    void recallOfDeletedEntriesKeepsWhatItCannotFind();
    void renameKeepsThePlaceAndDeleteIsFinal();
    void movingFollowsButtonsAndDragsAndIsKeptAfterARestart();
    void presetsMissingFromTheStoredOrderComeFirst();
    void aReadOnlyLibraryWithoutPresetsShowsNoneAndAddsNone();
};

void PresetsTest::addProposesTheChoicesAndAppends() {
    TestProgram p;
    TfrmScales& w = p.Start();
    QVERIFY(Enabled(w, "btnAddPreset"));
    for (const char* b : {"btnDelPreset", "btnRenPreset", "btnUp", "btnDown"})
        QVERIFY2(!Enabled(w, b), b);
    // One answer is used up per click, in this order: nullopt for Cancel, an empty name, a plain
    // name, and a name of 61 characters, which is longer than the 50 that survive a restart. Four
    // clicks therefore leave two presets.
    p.Prompts().Answers = {std::nullopt, QString(), QString("First"), QString(61, QChar('x'))};
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(Child<QPushButton>(&w, "btnAddPreset"), Qt::LeftButton);
    // The recorded prompt holds title, question and proposed name, parted by bars. The proposal is
    // put together from the schema, scale and mode chosen at that moment.
    QCOMPARE(p.Prompts().Prompts.front(),
             QString("Add preset|Please enter a name for this preset|Plain Major Ionian"));
    // Cancel and an empty name add nothing; the rest go to the end, not selected.
    QCOMPARE(Captions(w), (QStringList{"First", QString(61, QChar('x'))}));
    QVERIFY(Child<QListWidget>(&w, "lstPresets")->selectedItems().isEmpty());
    // Read while the window is still open: a new preset reaches the library at once, not at the
    // end of the run.
    const auto rows = p.Db().Presets().List();
    QCOMPARE(rows.size(), std::size_t{2});
    QCOMPARE(rows[0].Scale, p.Ids().Major);
    QCOMPARE(rows[0].Mode, p.Ids().Ionian);
    QCOMPARE(rows[0].Schema, p.Ids().Plain);
    QCOMPARE(rows[0].Rhythm, p.Ids().Quarters);
    QVERIFY(w.PresetOrderChanged());
    // The long name is whole until the next start, then cut as the library keeps it.
    p.Start();
    QCOMPARE(Captions(p.Window()), (QStringList{"First", QString(50, QChar('x'))}));
}

void PresetsTest::recallPutsTheChoicesBackAndCopiesTheCaption() {
    TestProgram p;
    // All four choices differ from those a fresh window starts with (Major, Ionian, Plain,
    // Quarters), so each comparison below can only hold if the recall has set that list.
    p.Db().Presets().Append(
        {0, p.Ids().Minor, p.Ids().Aeolian, p.Ids().Thirds, p.Ids().Eighths, "Minor thirds"});
    TfrmScales& w = p.Start();
    Click(w, 0);
    QCOMPARE(Child<QComboBox>(&w, "cbxScales")->currentText(), QString("Minor"));
    QCOMPARE(Child<QComboBox>(&w, "cbxMode")->currentText(), QString("Aeolian"));
    QCOMPARE(Child<QComboBox>(&w, "cbxSchema")->currentText(), QString("Thirds"));
    QCOMPARE(Child<QComboBox>(&w, "cbxRhythms")->currentIndex(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Minor thirds"));
    QVERIFY(Enabled(w, "btnDelPreset") && Enabled(w, "btnRenPreset"));
    // The only row is both first and last, so it can move neither way even though it is selected.
    QVERIFY(!Enabled(w, "btnUp") && !Enabled(w, "btnDown"));
}

void PresetsTest::recallOfDeletedEntriesKeepsWhatItCannotFind() {
    TestProgram p;
    // 999 is the id of no scale. Major stays shown, and the Aeolian mode is then not found either,
    // while schema and rhythm are still recalled.
    p.Db().Presets().Append({0, 999, p.Ids().Aeolian, p.Ids().Thirds, p.Ids().Eighths, "Orphan"});
    // Starting on Dorian makes the fallback visible: after the recall the mode is Ionian, so a
    // mode that is not found does not simply leave the old one standing.
    p.Db().WriteConfigInt("KeyMode", p.Ids().Dorian);
    TfrmScales& w = p.Start();
    QCOMPARE(Child<QComboBox>(&w, "cbxMode")->currentText(), QString("Dorian"));
    Click(w, 0);
    QCOMPARE(Child<QComboBox>(&w, "cbxScales")->currentText(), QString("Major"));
    QCOMPARE(Child<QComboBox>(&w, "cbxMode")->currentText(), QString("Ionian"));
    QCOMPARE(Child<QComboBox>(&w, "cbxSchema")->currentText(), QString("Thirds"));
    QCOMPARE(Child<QComboBox>(&w, "cbxRhythms")->currentIndex(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Orphan"));
    // The recall says what it could not find instead of passing the other choices off as
    // the preset's.
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("No longer in the library: this preset's scale, mode. The lists show other "
                     "choices in their place"));
    // A whole preset says nothing.
    p.Db().Presets().Append(
        {0, p.Ids().Minor, p.Ids().Aeolian, p.Ids().Thirds, p.Ids().Eighths, "Whole"});
    TfrmScales& again = p.Start();
    Click(again, 0); // not in the stored order yet: listed first
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Whole"));
    QVERIFY(!again.statusBar()->currentMessage().startsWith("No longer"));
}

void PresetsTest::renameKeepsThePlaceAndDeleteIsFinal() {
    TestProgram p;
    for (const char* caption : {"A", "B", "C"})
        p.Db().Presets().Append(
            {0, p.Ids().Major, p.Ids().Ionian, p.Ids().Plain, p.Ids().Quarters, caption});
    TfrmScales& w = p.Start();
    // The middle row is used so that a rename which moved the preset to either end would show in
    // the captions.
    Click(w, 1);
    p.Prompts().Answers = {QString("Bee"), QString()};
    QTest::mouseClick(Child<QPushButton>(&w, "btnRenPreset"), Qt::LeftButton);
    QCOMPARE(p.Prompts().Prompts.back(),
             QString("Rename preset|Please enter a new name for this preset|B"));
    // There is no new click on the list before this, so it also relies on the row staying selected
    // after the first rename.
    QTest::mouseClick(Child<QPushButton>(&w, "btnRenPreset"), Qt::LeftButton); // empty: no change
    QCOMPARE(Captions(w), (QStringList{"A", "Bee", "C"}));
    QCOMPARE(p.Db().Presets().List()[1].Caption, std::string("Bee"));

    // Deleting asks first; No keeps the preset.
    p.Prompts().Confirmations = {false, true};
    // The first confirmation answers No and the second Yes. Bee has to stay selected after the No
    // for the second click to delete it.
    QTest::mouseClick(Child<QPushButton>(&w, "btnDelPreset"), Qt::LeftButton);
    QCOMPARE(p.Prompts().Questions.back(), QString("Delete the preset \"Bee\" ?"));
    QCOMPARE(Captions(w), (QStringList{"A", "Bee", "C"}));
    QTest::mouseClick(Child<QPushButton>(&w, "btnDelPreset"), Qt::LeftButton);
    QCOMPARE(Captions(w), (QStringList{"A", "C"}));
    // No neighbour is selected in place of the deleted preset, so a repeated click on Delete
    // cannot take A or C as well.
    for (const char* b : {"btnDelPreset", "btnRenPreset", "btnUp", "btnDown"})
        QVERIFY2(!Enabled(w, b), b);
    p.Start();
    QCOMPARE(Captions(p.Window()), (QStringList{"A", "C"}));
}

void PresetsTest::movingFollowsButtonsAndDragsAndIsKeptAfterARestart() {
    TestProgram p;
    for (const char* caption : {"A", "B", "C", "D"})
        p.Db().Presets().Append(
            {0, p.Ids().Major, p.Ids().Ionian, p.Ids().Plain, p.Ids().Quarters, caption});
    // With every preset in the stored order, the start has nothing to add to it and the order
    // counts as unchanged. Without this line the next check would fail.
    p.Db().WritePresetsOrder(p.Db().Presets().IDs());
    TfrmScales& w = p.Start();
    QVERIFY(!w.PresetOrderChanged());
    Click(w, 0);
    QVERIFY(!Enabled(w, "btnUp") && Enabled(w, "btnDown"));
    // A goes from row 0 to row 1 and stays current, which is why Up becomes available without
    // another click.
    QTest::mouseClick(Child<QPushButton>(&w, "btnDown"), Qt::LeftButton);
    QCOMPARE(Captions(w), (QStringList{"B", "A", "C", "D"}));
    QCOMPARE(Child<QListWidget>(&w, "lstPresets")->currentRow(), 1);
    QVERIFY(Enabled(w, "btnUp"));
    Click(w, 3);
    QVERIFY(Enabled(w, "btnUp") && !Enabled(w, "btnDown"));
    QTest::mouseClick(Child<QPushButton>(&w, "btnUp"), Qt::LeftButton);
    QCOMPARE(Captions(w), (QStringList{"B", "A", "D", "C"}));

    auto* list = Child<PresetsList>(&w, "lstPresets");
    // The position is worked out at each call, so it stays right after rows have moved.
    const auto centre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    // The dragged preset takes the place of the one it is dropped on and the others shift down: B
    // A D C becomes C B A D.
    list->DragMove(centre(3), centre(0)); // C onto B
    QCOMPARE(Captions(w), (QStringList{"C", "B", "A", "D"}));
    list->DragMove(centre(0), QPoint(5, list->viewport()->height() - 2)); // below the last: nothing
    QCOMPARE(Captions(w), (QStringList{"C", "B", "A", "D"}));
    QVERIFY(w.PresetOrderChanged());

    p.Start();
    QCOMPARE(Captions(p.Window()), (QStringList{"C", "B", "A", "D"}));
}

void PresetsTest::presetsMissingFromTheStoredOrderComeFirst() {
    TestProgram p;
    for (const char* caption : {"A", "B", "C"})
        p.Db().Presets().Append(
            {0, p.Ids().Major, p.Ids().Ionian, p.Ids().Plain, p.Ids().Quarters, caption});
    const auto ids = p.Db().Presets().IDs();
    // An empty order lists the table order, and the order is written at the end of the run.
    TfrmScales& w = p.Start();
    QCOMPARE(Captions(w), (QStringList{"A", "B", "C"}));
    QVERIFY(w.PresetOrderChanged());
    p.Stop();
    QCOMPARE(p.Db().ReadPresetsOrder(), ids);

    // The stored order names C and A only. B is put before them, giving B C A, and this addition
    // alone marks the order as changed.
    p.Db().WritePresetsOrder({ids[2], ids[0]});
    QCOMPARE(Captions(p.Start()), (QStringList{"B", "C", "A"}));
    QVERIFY(p.Window().PresetOrderChanged());
}

void PresetsTest::aReadOnlyLibraryWithoutPresetsShowsNoneAndAddsNone() {
    TestProgram p;
    // The tables have to go while the library can still be written, so this comes before the
    // read-only reopening.
    sqlite3_exec(p.Db().Handle(), "DROP TABLE tblPresets; DROP TABLE tblPresetsOrder;", nullptr,
                 nullptr, nullptr);
    if (!p.ReopenReadOnly())
        QSKIP("this system lets the tests write a read-only file");
    TfrmScales& w = p.Start();
    QCOMPARE(Captions(w), QStringList());
    // An answer is ready, so a name prompt would go through if it came. The empty prompt list
    // below shows that the refusal comes before the question.
    p.Prompts().Answers = {QString("First")};
    QTest::mouseClick(Child<QPushButton>(&w, "btnAddPreset"), Qt::LeftButton);
    QCOMPARE(p.Prompts().Errors,
             QStringList{"The library file is read-only: presets cannot be added"});
    QVERIFY(p.Prompts().Prompts.isEmpty()); // no name is asked for
    QCOMPARE(Captions(w), QStringList());
    // Closing keeps nothing and complains of nothing more.
    w.close();
    QCOMPARE(p.Prompts().Errors.size(), 1);
    // The tempo setting is still empty after closing, which shows that the window's settings were
    // not stored either.
    QVERIFY(!p.Db().ReadConfigString("KeyTempo").size());
}

QTEST_MAIN(PresetsTest)
#include "PresetsTest.moc"
