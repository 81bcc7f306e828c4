/*
 * Drives the instruments editor window through its own widgets and checks three things after each
 * action: what the fields show, what the library stores and which instrument goes back to the
 * caller. Each test builds an Editor, a throwaway library in a temporary folder plus the window
 * over it, then opens the window and clicks or types. Questions and errors go to a scripted
 * UserPrompts, so nothing waits for a person; answers must be queued before the click that raises
 * the question. Database failures are provoked by running SQL on the library's open handle once
 * the window is up.
 */
#include "windows/InstrumentsEditor.h"

#include "store/LibraryStore.h"
#include "windows/UserPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <deque>
#include <memory>
#include <sqlite3.h>

using namespace orvanel;

namespace {

// Answers "Save changes ?" from a queue and counts the questions.
class AnsweringPrompts : public UserPrompts {
public:
    // Used front first, one per question. With the queue empty the answer is No, so an unexpected
    // question does not block the test but still shows in asked.
    std::deque<bool> answers;
    int asked = 0;
    QString lastQuestion;
    bool Confirm(QWidget*, const QString& question) override {
        ++asked;
        lastQuestion = question;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // When not empty, answers "Save changes ?" in place of `answers`.
    std::deque<SaveChoice> choices;
    // Either path counts the question once: Confirm does it when choices is empty, and the lines
    // below do it when a choice is queued. Counting before the test on choices would make asked 2
    // for a single question.
    SaveChoice AskSaveChanges(QWidget* parent) override {
        if (choices.empty())
            return Confirm(parent, "Save changes ?") ? SaveChoice::Save : SaveChoice::Discard;
        ++asked;
        lastQuestion = "Save changes ?";
        const SaveChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // Collected rather than shown, so a test can count the failures and read their wording.
    QStringList errors;
    void ShowError(QWidget*, const QString& message) override { errors << message; }
};

// Low and high are note numbers, which are also the indexes in the range lists; tone is the index
// in the Tone list. The ID is not set here: the tests use the one Append returns.
InstrumentRow Instrument(const char* name, int low, int high, int tone = 0) {
    InstrumentRow row;
    row.Name = name;
    row.MinRange = static_cast<std::int16_t>(low);
    row.MaxRange = static_cast<std::int16_t>(high);
    row.Transpose = static_cast<std::int16_t>(tone);
    row.BiabTranspose = "none";
    return row;
}

// One private library and one editor over it.
struct Editor {
    // Members are destroyed in reverse order, so the window goes first, then the prompts and the
    // library it was given, and the folder last, once the database is closed. Keep this order when
    // adding a member.
    QTemporaryDir dir;
    std::unique_ptr<TdmDB> db;
    AnsweringPrompts prompts;
    std::unique_ptr<TfmInstruments> window;
    // In the order of the rows given to the constructor: ids[0] is the library ID of the first
    // instrument. Rows stored later through the window are not added here.
    std::vector<std::int32_t> ids;

    // The empty library file has to exist before TdmDB opens the folder. The window is not made
    // yet, so a test can still change the library, for instance its configuration, before calling
    // Open.
    explicit Editor(const std::vector<InstrumentRow>& rows) {
        const std::filesystem::path folder = dir.path().toStdString();
        TdmDB::CreateEmpty(TdmDB::PathIn(folder));
        db = std::make_unique<TdmDB>(folder);
        for (const InstrumentRow& r : rows)
            ids.push_back(db->Instruments().Append(r));
    }
    // Must run before any of the accessors below, which search in window. An ID of -1 means that
    // the caller has no instrument chosen.
    void Open(std::int32_t preselectedId) {
        window = std::make_unique<TfmInstruments>(*db, prompts, preselectedId);
        window->show();
    }
    // Finds a control by its object name, so renaming one in the window breaks these tests at run
    // time, not at compile time. qFatal ends the whole run with the missing name, which is why
    // callers use the result without a null check.
    template <typename T> T* Get(const char* name) {
        T* w = window->findChild<T*>(name);
        if (w == nullptr)
            qFatal("no control %s", name);
        return w;
    }
    QListWidget* List() { return Get<QListWidget>("vtInstruments"); }
    QLineEdit* Name() { return Get<QLineEdit>("edtInstName"); }
    QComboBox* Low() { return Get<QComboBox>("cbxRangeLow"); }
    QComboBox* High() { return Get<QComboBox>("cbxRangeHigh"); }
    QComboBox* Tone() { return Get<QComboBox>("cbxTone"); }
    QPushButton* Button(const char* name) { return Get<QPushButton>(name); }
    // The window's rule for a storable instrument is seen only through the state of this button.
    bool CanValidate() { return Button("btnValidate")->isEnabled(); }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the one without the suffix. No slot depends on another, since each makes its own Editor.
class InstrumentsEditorTest : public QObject {
    Q_OBJECT
private slots:
    // The name is the tone at note % 12 followed by the octave note / 12 + 1. For 71, 71 / 12 + 1
    // is 6 and 71 % 12 is 11, hence B6; 13 gives octave 2 and tone 1, hence Db2.
    void noteNames_data() {
        QTest::addColumn<int>("note");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "C1";
        QTest::newRow("sharp tone") << 13 << "Db2";
        QTest::newRow("cleared low") << 36 << "C4";
        QTest::newRow("middle C") << 60 << "C6";
        QTest::newRow("cleared high") << 96 << "C9";
        QTest::newRow("B of an octave") << 71 << "B6";
        QTest::newRow("last") << 131 << "B11";
    }
    void noteNames() {
        QFETCH(int, note);
        QFETCH(QString, name);
        Editor e({});
        e.Open(-1);
        // 132 entries are eleven octaves of twelve tones, numbers 0 to 131, so the lists go past
        // the highest MIDI note, 127.
        QCOMPARE(e.Low()->count(), 132);
        QCOMPARE(e.Low()->itemText(note), name);
        QCOMPARE(e.High()->itemText(note), name);
    }

    // Which instrument shows first, and what the main window gets back untouched.
    void opening_data() {
        // Sax has the range 48 to 84, which reads C5 to C8, and Flute 38 to 96, which reads D4 to
        // C9. With an unknown ID no row is current and the fields are blank, yet the first
        // instrument is still handed back; an empty library shows the default range C4 to C9 and
        // hands back -1.
        QTest::addColumn<int>("instruments");
        QTest::addColumn<int>("preselect"); // index of the instrument, -1 none, 99 unknown ID
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<int>("selected"); // index of the instrument, -1 none
        QTest::newRow("preselected") << 2 << 1 << 1 << "Sax"
                                     << "C5"
                                     << "C8" << 1;
        QTest::newRow("none preselected") << 2 << -1 << 0 << "Flute"
                                          << "D4"
                                          << "C9" << 0;
        QTest::newRow("unknown ID") << 2 << 99 << -1 << ""
                                    << ""
                                    << "" << 0;
        QTest::newRow("empty library") << 0 << -1 << -1 << ""
                                       << "C4"
                                       << "C9" << -1;
    }
    void opening() {
        QFETCH(int, instruments);
        QFETCH(int, preselect);
        const std::vector<InstrumentRow> rows{Instrument("Flute", 38, 96),
                                              Instrument("Sax", 48, 84, 3)};
        // Takes the first `instruments` rows, so 0 gives an empty library and 2 gives both.
        Editor e(std::vector<InstrumentRow>(rows.begin(), rows.begin() + instruments));
        // Turns the column into an ID: -1 passes through, 99 becomes 999, which the small library
        // does not hold, and any other value is looked up in ids.
        e.Open(preselect < 0 ? -1 : preselect == 99 ? 999 : e.ids.at(preselect));
        QTEST(e.List()->currentRow(), "currentRow");
        QTEST(e.Name()->text(), "name");
        QTEST(e.Get<QLabel>("lblInstru")->text(), "name");
        QTEST(e.Low()->currentText(), "low");
        QTEST(e.High()->currentText(), "high");
        // Sax is stored with tone 3, and index 3 of the list C, Db, D, Eb is Eb. The other cases
        // have tone 0 or nothing shown, and both read C.
        QCOMPARE(e.Tone()->currentText(), QString(e.Name()->text() == "Sax" ? "Eb" : "C"));
        QCOMPARE(e.Button("btnDelete")->isEnabled(), e.List()->currentRow() >= 0);
        // Opening fills the fields from code, and that must not count as a change by the user.
        QVERIFY(!e.CanValidate());
        QFETCH(int, selected);
        QCOMPARE(e.window->SelectedInstrument(), selected < 0 ? -1 : e.ids.at(selected));
    }

    // Follows one instrument from New through Validate to a later edit. The choice handed back
    // stays on Flute while Cello is being composed and moves only when Cello is stored.
    void newInstrumentBecomesTheSelection() {
        Editor e({Instrument("Flute", 50, 90, 2)});
        e.Open(e.ids[0]);
        QTest::mouseClick(e.Button("btnNew"), Qt::LeftButton);
        QCOMPARE(e.Name()->text(), QString());
        QCOMPARE(e.Get<QLineEdit>("edtMemoBiab")->text(), QString());
        QCOMPARE(e.Tone()->currentText(), QString("C"));
        QCOMPARE(e.Low()->currentText(), QString("C4"));
        QCOMPARE(e.High()->currentText(), QString("C9"));
        QCOMPARE(e.List()->currentRow(), -1); // nothing stored is touched while composing
        QVERIFY(!e.Button("btnDelete")->isEnabled());
        QCOMPARE(e.Get<QLabel>("lblInstru")->text(), QString("Flute")); // still the choice
        QCOMPARE(e.window->SelectedInstrument(), e.ids[0]);
        // The name is still empty, and that alone keeps Validate off, since the default range C4
        // to C9 is a valid one.
        QVERIFY(!e.CanValidate());

        QTest::keyClicks(e.Name(), "Cello");
        QVERIFY(e.CanValidate());
        e.Get<QLineEdit>("edtMemoBiab")->setText("-12");
        QTest::mouseClick(e.Button("btnValidate"), Qt::LeftButton);

        // The new row is expected at index 1, after Flute. It holds the indexes behind the default
        // texts: C4 is 36 and C9 is 96.
        const std::vector<InstrumentRow> stored = e.db->Instruments().List();
        QCOMPARE(stored.size(), std::size_t{2});
        QCOMPARE(stored[1].Name, std::string("Cello"));
        QCOMPARE(stored[1].MinRange, 36);
        QCOMPARE(stored[1].MaxRange, 96);
        QCOMPARE(stored[1].Transpose, 0);
        QCOMPARE(stored[1].BiabTranspose, std::string("-12"));
        QCOMPARE(stored[0].Name, std::string("Flute")); // the row that was current is untouched
        // Once stored, the new instrument is an ordinary current row, so Delete comes back and
        // Validate goes off until the next change.
        QCOMPARE(e.List()->currentRow(), 1);
        QCOMPARE(e.List()->item(1)->text(), QString("Cello"));
        QCOMPARE(e.Get<QLabel>("lblInstru")->text(), QString("Cello")); // handed back now
        QVERIFY(!e.CanValidate());
        QVERIFY(e.Button("btnDelete")->isEnabled());
        QCOMPARE(e.window->SelectedInstrument(), stored[1].ID);

        // A second Validate edits the new row instead of appending another.
        e.Tone()->setCurrentIndex(10);
        QTest::mouseClick(e.Button("btnValidate"), Qt::LeftButton);
        QCOMPARE(e.db->Instruments().List().size(), std::size_t{2});
        // The Tone index is stored as it is, so index 10 must come back as Transpose 10.
        QCOMPARE(e.db->Instruments().Find(stored[1].ID)->Transpose, 10);
    }

    // The lowest note must be strictly below the highest: 40 and 41 pass, 60 and 60 do not. Notes
    // above 127 are accepted, because the rule compares the two indexes and does not check them
    // against MIDI.
    void rangeRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("canValidate");
        QTest::newRow("ascending") << "Oboe" << 40 << 41 << true;
        QTest::newRow("above MIDI range") << "Oboe" << 120 << 131 << true;
        QTest::newRow("same note") << "Oboe" << 60 << 60 << false;
        QTest::newRow("reversed") << "Oboe" << 70 << 60 << false;
        QTest::newRow("empty name") << "" << 40 << 80 << false;
        QTest::newRow("no lowest note") << "Oboe" << -1 << 80 << false;
    }
    void rangeRule() {
        QFETCH(QString, name);
        QFETCH(int, low);
        QFETCH(int, high);
        Editor e({Instrument("Flute", 50, 90)});
        e.Open(999); // nothing current: the fields are as created
        e.Name()->setText(name);
        // An index of -1 leaves the combo box without a selection, which is how the case with no
        // lowest note is made.
        e.Low()->setCurrentIndex(low);
        e.High()->setCurrentIndex(high);
        // Read only after all three fields are set, so the states passed through on the way do not
        // matter.
        QTEST(e.CanValidate(), "canValidate");
    }

    // Sax is the second row, so an edit that went to the first row, or was appended, would show in
    // the checks on the size, the ID and the name.
    void editStoresIntoTheSameRow() {
        Editor e({Instrument("Flute", 50, 90), Instrument("Sax", 48, 84)});
        e.Open(e.ids[1]);
        // A character the library cannot keep: the row shows the name as stored.
        e.Name()->setText(QString::fromUtf8("Alto sax \xE2\x99\xAA"));
        e.Low()->setCurrentIndex(49);
        QTest::mouseClick(e.Button("btnValidate"), Qt::LeftButton);
        const std::vector<InstrumentRow> stored = e.db->Instruments().List();
        QCOMPARE(stored.size(), std::size_t{2});
        QCOMPARE(stored[1].ID, e.ids[1]);
        QCOMPARE(stored[1].Name, std::string("Alto sax ?"));
        QCOMPARE(stored[1].MinRange, 49);
        // The list and the label must show the name read back from the library, with its question
        // mark, not the text typed in the field.
        QCOMPARE(e.List()->item(1)->text(), QString("Alto sax ?"));
        QCOMPARE(e.Get<QLabel>("lblInstru")->text(), QString("Alto sax ?")); // handed back
    }

    // Horn starts with tone 2 and the test picks 7, so the stored tone alone tells whether the
    // answer was followed.
    void closeAsksToSave_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("storedTone");
        QTest::newRow("yes stores") << true << 7;
        QTest::newRow("no keeps") << false << 2;
    }
    void closeAsksToSave() {
        QFETCH(bool, yes);
        Editor e({Instrument("Horn", 40, 80, 2)});
        e.Open(e.ids[0]);
        e.Tone()->setCurrentIndex(7);
        // Queued before the click, because the question is asked and answered while mouseClick is
        // still running.
        e.prompts.answers = {yes};
        QTest::mouseClick(e.Button("btnClose"), Qt::LeftButton);
        QCOMPARE(e.prompts.asked, 1);
        QTEST(static_cast<int>(e.db->Instruments().Find(e.ids[0])->Transpose), "storedTone");
        // Both answers close the window as accepted with Horn as the instrument: No drops the
        // edit, not the choice.
        QCOMPARE(e.window->result(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(e.window->SelectedInstrument(), e.ids[0]);
    }

    // Guards against a question caused merely by loading the fields when the window opens.
    void closeWithoutChangesDoesNotAsk() {
        Editor e({Instrument("Horn", 40, 80, 2)});
        e.Open(e.ids[0]);
        QTest::mouseClick(e.Button("btnClose"), Qt::LeftButton);
        QCOMPARE(e.prompts.asked, 0);
    }

    // The Yes stores the new name into Horn's own row. New itself adds nothing to the library, so
    // the count stays at 1 and only the fields are emptied.
    void newAsksForTheChangedInstrument() {
        Editor e({Instrument("Horn", 40, 80, 2)});
        e.Open(e.ids[0]);
        e.Name()->setText("French horn");
        e.prompts.answers = {true};
        QTest::mouseClick(e.Button("btnNew"), Qt::LeftButton);
        QCOMPARE(e.prompts.asked, 1);
        QCOMPARE(e.db->Instruments().Find(e.ids[0])->Name, std::string("French horn"));
        QCOMPARE(e.db->Instruments().List().size(), std::size_t{1});
        QCOMPARE(e.Name()->text(), QString());
    }

    // Escape and the close box ask as Close does.
    void escapeAndCloseBoxAsk() {
        // No answer is queued, so the prompts say No: the window must close after one question and
        // leave Horn as stored. Each pass needs its own Editor because the window is closed at its
        // end.
        for (const bool escape : {true, false}) {
            Editor e({Instrument("Horn", 40, 80, 2)});
            e.Open(e.ids[0]);
            e.Name()->setText("Tuba");
            if (escape)
                QTest::keyClick(e.Name(), Qt::Key_Escape);
            else
                e.window->close();
            QVERIFY(!e.window->isVisible());
            QCOMPARE(e.prompts.asked, 1);
            QCOMPARE(e.db->Instruments().Find(e.ids[0])->Name, std::string("Horn"));
        }
    }

    // After New nothing stored can be deleted: Delete acts only on the instrument shown, and
    // clicking the old row shows it again.
    void deleteAfterNewTouchesNothingStored() {
        Editor e({Instrument("Piano", 36, 96), Instrument("Flute", 48, 84)});
        e.Open(e.ids[0]);
        QTest::mouseClick(e.Button("btnNew"), Qt::LeftButton);
        QVERIFY(!e.Button("btnDelete")->isEnabled());
        // The row loses its highlight as well as its current state, so the list does not suggest
        // that Piano is what the fields hold.
        QVERIFY(e.List()->selectedItems().isEmpty());
        // The button is disabled, so this click must do nothing, and the IDs are compared to prove
        // it.
        QTest::mouseClick(e.Button("btnDelete"), Qt::LeftButton);
        QCOMPARE(e.db->Instruments().IDs(), e.ids);
        QListWidget* list = e.List();
        // An item view takes its mouse events on its viewport, and visualItemRect gives
        // coordinates of that same viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QCOMPARE(e.Name()->text(), QString("Piano"));
        QVERIFY(e.Button("btnDelete")->isEnabled());
    }

    // Deleting the instrument the main window uses, or the one remembered for the next start,
    // asks first and says so; No keeps it.
    void deletingAUsedInstrumentAsks_data() {
        // Piano is the row deleted in each case. What varies is whether the main window passed it
        // in, whether the configuration names it, and what the user answers.
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<bool>("yes");
        QTest::newRow("main window, no") << true << false << false;
        QTest::newRow("remembered, yes") << false << true << true;
        QTest::newRow("unused: no question") << false << false << true;
    }
    void deletingAUsedInstrumentAsks() {
        QFETCH(bool, mainWindow);
        QFETCH(bool, remembered);
        QFETCH(bool, yes);
        Editor e({Instrument("Piano", 36, 96), Instrument("Flute", 48, 84)});
        if (remembered)
            e.db->WriteConfigInt("KeyInstru", e.ids[0]);
        // With -1 the window still shows the first row, Piano, so Delete has a target although the
        // main window has no instrument in use.
        e.Open(mainWindow ? e.ids[0] : -1);
        e.prompts.answers = {yes};
        QTest::mouseClick(e.Button("btnDelete"), Qt::LeftButton);
        const bool used = mainWindow || remembered;
        QCOMPARE(e.prompts.asked, used ? 1 : 0);
        if (used)
            QVERIFY2(e.prompts.lastQuestion.startsWith("\"Piano\" is used by ") &&
                         e.prompts.lastQuestion.contains(mainWindow ? "the main window"
                                                                    : "the choices Orvanel"),
                     qPrintable(e.prompts.lastQuestion));
        // Only a refused question keeps both rows. An unused instrument is deleted without asking,
        // and the queued answer is simply left over.
        QCOMPARE(e.db->Instruments().IDs().size(), std::size_t(used && !yes ? 2 : 1));
    }

    // A library that cannot be written: the failure is said in plain words, the fields and
    // the question stay, so a second Close asks again.
    void readOnlyLibraryKeepsWhatWasTyped() {
        Editor e({Instrument("Horn", 40, 80, 2)});
        e.Open(e.ids[0]);
        // With query_only set, SQLite refuses writes on this connection but still reads, so the
        // final Find can prove that Horn was kept.
        QCOMPARE(sqlite3_exec(e.db->Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        e.Name()->setText("Tuba");
        // One Yes for each of the two clicks on Close. With a single one the second question would
        // be answered No and the edit given up.
        e.prompts.answers = {true, true};
        QTest::mouseClick(e.Button("btnClose"), Qt::LeftButton);
        QCOMPARE(e.prompts.errors.size(), 1);
        QVERIFY2(
            e.prompts.errors[0].contains("Orvanel.tdb cannot be changed: the file is read-only"),
            qPrintable(e.prompts.errors[0]));
        // A failed save must cancel the close, or the typed name would be lost with the window.
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.Name()->text(), QString("Tuba"));
        QTest::mouseClick(e.Button("btnClose"), Qt::LeftButton);
        QCOMPARE(e.prompts.asked, 2);
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.db->Instruments().Find(e.ids[0])->Name, std::string("Horn"));
    }

    // Names of blanks only are refused; stored names lose their outer blanks.
    void blankNamesAreRefused() {
        // The name is judged without its outer blanks: three blanks count as empty, while the
        // blanks around Oboe do not stop it from being stored.
        Editor e({});
        e.Open(-1);
        e.Name()->setText("   ");
        QVERIFY(!e.CanValidate());
        e.Name()->setText(" Oboe ");
        QVERIFY(e.CanValidate());
        QTest::mouseClick(e.Button("btnValidate"), Qt::LeftButton);
        QCOMPARE(e.db->Instruments().List().at(0).Name, std::string("Oboe"));
        QCOMPARE(e.List()->item(0)->text(), QString("Oboe"));
    }

    // A letter typed in the Tone list picks the natural tone, not the flat listed before it.
    void typedLetterPicksTheNaturalTone() {
        // The keys go to one list in quick succession, and each must start a new search. Read
        // together, D and then B would match Db instead of B.
        Editor e({});
        e.Open(-1);
        const struct {
            Qt::Key key;
            const char* tone;
        } cases[] = {{Qt::Key_D, "D"}, {Qt::Key_B, "B"}, {Qt::Key_E, "E"}, {Qt::Key_A, "A"}};
        for (const auto& c : cases) {
            QTest::keyClick(e.Tone(), c.key);
            QCOMPARE(e.Tone()->currentText(), QString(c.tone));
        }
    }

    // A library that cannot be written reports the failure and the window goes on.
    void failedStoreIsReported() {
        // The table is dropped after opening, so the window has its row loaded and only the later
        // writes fail.
        Editor e({Instrument("Horn", 40, 80, 2)});
        e.Open(e.ids[0]);
        QCOMPARE(
            sqlite3_exec(e.db->Handle(), "DROP TABLE tblInstruments", nullptr, nullptr, nullptr),
            SQLITE_OK);
        e.Name()->setText("Tuba");
        QTest::mouseClick(e.Button("btnValidate"), Qt::LeftButton);
        QTest::mouseClick(e.Button("btnDelete"), Qt::LeftButton);
        // Still one error, the one from Validate: with no answer queued Delete is refused at its
        // question and never reaches the library.
        QCOMPARE(e.prompts.errors.size(), 1); // Delete asks first: Horn is the main window's
        e.prompts.answers = {true};
        QTest::mouseClick(e.Button("btnDelete"), Qt::LeftButton);
        // With a Yes the deletion is tried and fails in its turn. The row must stay in the list,
        // since nothing was removed.
        QCOMPARE(e.prompts.errors.size(), 2);
        QCOMPARE(e.List()->count(), 1);
        QVERIFY(e.window->isVisible());
    }

    void deleteLeavesNoRowCurrent() {
        Editor e({Instrument("A", 40, 80), Instrument("B", 40, 80), Instrument("C", 40, 80)});
        e.Open(e.ids[1]);
        e.prompts.answers = {true}; // B is the main window's instrument
        QTest::mouseClick(e.Button("btnDelete"), Qt::LeftButton);
        QCOMPARE(e.db->Instruments().IDs(), (std::vector<std::int32_t>{e.ids[0], e.ids[2]}));
        QCOMPARE(e.List()->count(), 2);
        // No neighbour is selected after a deletion, so a second click on Delete cannot remove
        // another instrument by accident.
        QCOMPARE(e.List()->currentRow(), -1);
        QVERIFY(!e.Button("btnDelete")->isEnabled());
        QVERIFY(!e.CanValidate());
        QCOMPARE(e.Name()->text(), QString());
        // The instrument that was handed in is gone, so the first one left takes its place, as
        // with an unknown ID at opening.
        QCOMPARE(e.window->SelectedInstrument(), e.ids[0]);

        // Deletes A and then C, each being row 0 at its turn. The row has to be selected again
        // each time because a deletion leaves none current. No answer is queued, so a question
        // here would be answered No and the library would not end up empty.
        for (int row : {0, 0}) {
            e.List()->setCurrentRow(row);
            QTest::mouseClick(e.Button("btnDelete"), Qt::LeftButton);
        }
        QVERIFY(e.db->Instruments().List().empty());
        QCOMPARE(e.window->SelectedInstrument(), -1);
    }
    void clickingAnotherRowAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void clickingAnotherRowAsksFirst() {
        QFETCH(bool, yes);
        Editor e({Instrument("Horn", 40, 80), Instrument("Tuba", 30, 60)});
        e.Open(e.ids[0]);
        // Keyboard focus is only dependable in an active window, and this test starts with the
        // focus in the name field and then moves it by clicking the list.
        QVERIFY(QTest::qWaitForWindowActive(e.window.get()));
        e.Name()->setFocus();
        // The letter goes after the loaded name, so Horn becomes Horns.
        QTest::keyClicks(e.Name(), "s");
        e.prompts.answers = {yes};
        QListWidget* list = e.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        // The click both moves the focus to the list and changes the row, yet it must raise one
        // question only.
        QCOMPARE(e.prompts.asked, 1);
        QCOMPARE(e.db->Instruments().Find(e.ids[0])->Name, std::string(yes ? "Horns" : "Horn"));
        QCOMPARE(list->item(0)->text(), QString(yes ? "Horns" : "Horn"));
        // Either answer lets the click go through: Tuba is shown, whether Horn was saved or not.
        QCOMPARE(e.Name()->text(), QString("Tuba"));
        QCOMPARE(e.Get<QStatusBar>("StatusBar1")->currentMessage(),
                 QString("Select an instrument"));
    }

    // What the main window calls: the editor runs modally and hands back its instrument.
    void entryReturnsTheChosenInstrument() {
        Editor e({Instrument("Horn", 40, 80), Instrument("Tuba", 30, 60)});
        // RunInstrumentsEditor does not return until the window closes, so the steps are queued
        // first and run inside the modal event loop.
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<TfmInstruments*>(QApplication::activeModalWidget());
            QVERIFY(editor != nullptr);
            editor->findChild<QListWidget*>("vtInstruments")->setCurrentRow(1);
            editor->findChild<QPushButton*>("btnClose")->click();
        });
        // Opened on Horn and closed on Tuba, so the return value must be the row selected at
        // closing, not the ID passed in.
        QCOMPARE(RunInstrumentsEditor(nullptr, *e.db, e.prompts, e.ids[0]), e.ids[1]);
    }

    void screenshot() {
        const QByteArray file = qgetenv("ORVANEL_INSTRUMENTS_SHOT");
        if (file.isEmpty())
            QSKIP("set ORVANEL_INSTRUMENTS_SHOT to a PNG path to take a picture");
        // ORVANEL_INSTRUMENTS_QM: a catalogue to show the window in (e.g. the French one).
        QTranslator catalogue;
        // When the variable is not set the path is empty, the load fails and the texts stay
        // untranslated. The translator is installed before the Editor is made so the window picks
        // it up, and it is declared first so that it outlives the window.
        if (catalogue.load(QString::fromUtf8(qgetenv("ORVANEL_INSTRUMENTS_QM"))))
            QCoreApplication::installTranslator(&catalogue);
        Editor e({Instrument("Flute", 48, 84), Instrument("Alto sax", 37, 80, 9),
                  Instrument("Trumpet", 40, 82, 10)});
        e.Open(e.ids[1]);
        QVERIFY(e.window->grab().save(QString::fromUtf8(file)));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(InstrumentsEditorTest)
#include "InstrumentsEditorTest.moc"
