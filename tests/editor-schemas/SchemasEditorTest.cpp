// The schemas editor driven on the offscreen platform, each test with its own library.

#include "windows/SchemasEditor.h"

#include "store/LibraryStore.h"
#include "support/TempDir.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTranslator>
#include <QtTest>
#include <cstdlib>
#include <deque>
#include <memory>
#include <sqlite3.h>

using namespace orvanel;

namespace {

// Answers "Save changes ?" from a queue and counts the questions.
class Answers : public UserPrompts {
public:
    // Kept in a list instead of shown, so no box waits for a click and a test can count the
    // failures and read their words.
    void ShowError(QWidget*, const QString& message) override { errors.append(message); }
    // The question is recorded before the queue is looked at, so one that a test did not expect
    // still shows up in `asked`. With the queue empty the answer is No.
    bool Confirm(QWidget*, const QString& question) override {
        asked.append(question);
        if (yes.empty())
            return false;
        // Copied out first, because pop_front destroys the element that front() refers to.
        const bool answer = yes.front();
        yes.pop_front();
        return answer;
    }
    // When not empty, answers "Save changes ?" in place of `yes`.
    std::deque<SaveChoice> choices;
    // Both paths add the same text to `asked` exactly once, so a test can compare the list without
    // knowing which queue answered. Through Confirm, true becomes Save and false becomes Discard.
    SaveChoice AskSaveChanges(QWidget* parent) override {
        if (choices.empty())
            return Confirm(parent, "Save changes ?") ? SaveChoice::Save : SaveChoice::Discard;
        asked.append("Save changes ?");
        const SaveChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // One entry is used up per question. A test that expects two questions queues two answers or
    // refills the queue in between.
    std::deque<bool> yes;
    QStringList asked;
    QStringList errors;
};

// Builds a row without setting its ID; tests that need one read it back from the library.
// Distances are signed bytes in two's complement: 0x02 is +2, 0xFF is -1, 0xFD is -3.
SchemaRow Schema(const char* name, Bytes up, Bytes down, int stepUp = 1, int stepDown = 1) {
    SchemaRow row;
    row.Name = name;
    row.SemiTonesUp = std::move(up);
    row.SemiTonesDown = std::move(down);
    row.StepUp = static_cast<std::int16_t>(stepUp);
    row.StepDown = static_cast<std::int16_t>(stepDown);
    return row;
}

// orvanel-mklib making the starter library at file, through the system's shell.
std::string MakeLibraryCommand(const std::filesystem::path& file) {
    // Each path has its own quotes, so a blank in a folder name does not split it into two
    // arguments.
    const std::string command = std::string("\"") + ORVANEL_MKLIB + "\" \"" + ORVANEL_STARTER_SQL +
                                "\" \"" + file.string() + "\"";
#ifdef _WIN32
    // cmd takes off the outer quotes of a line that starts with one.
    return "\"" + command + " >NUL\"";
#else
    // Only standard output is dropped; what the tool writes to standard error still reaches the
    // test log.
    return command + " >/dev/null";
#endif
}

// A library with the given schemas and the editor open on it, shown and active.
struct Editor {
    // No rows: the starter library the program comes with.
    explicit Editor(const std::vector<SchemaRow>& rows, bool starter = false) {
        // Either branch must leave a library file in the folder before TdmDB opens it below.
        if (starter) {
            if (std::system(MakeLibraryCommand(TdmDB::PathIn(dir.Path())).c_str()) != 0)
                qFatal("cannot make the starter library");
        } else {
            TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path()));
        }
        db = std::make_unique<TdmDB>(dir.Path());
        // Appended before the window is built, so the editor finds the rows when it opens.
        for (const SchemaRow& r : rows)
            db->Schemas().Append(r);
        window = std::make_unique<TfmSchemas>(*db, prompts);
        window->show();
        window->activateWindow();
        // Fields get their focus-in and focus-out events only in an active window, and many tests
        // rest on what happens when a field is left. A failure here only warns, so look for this
        // message first when such tests fail.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("editor window not active");
    }
    // `name` is the widget's Qt object name. findChild returns null when no child of that type
    // bears it, and the helpers below use the result at once.
    QLineEdit* Field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QListWidget* List() const { return window->findChild<QListWidget*>("vtSchemas"); }
    QString Status() const {
        return window->findChild<QStatusBar*>("StatusBar1")->currentMessage();
    }
    // Types into a field as the user does: focus it, replace its text.
    void Type(const char* name, const QString& text) const {
        // Sends real key events rather than calling setText, so the editor sees an edit by the
        // user. Taking the focus also makes the previously focused field run its leaving code. The
        // first key replaces the selected text; an empty text has no keys to send, hence the
        // Delete key.
        QLineEdit* f = Field(name);
        f->setFocus();
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            QTest::keyClicks(f, text);
    }
    // Focuses Close without pressing it. Going to the list instead could bring up "Save changes
    // ?".
    void Leave() const { Button("btnClose")->setFocus(); }
    // The click goes to the viewport, since that is the widget that receives an item view's mouse
    // events and visualItemRect is given in its coordinates.
    void ClickRow(int row) const {
        QListWidget* list = List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }
    QStringList Rows() const {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i)
            names << List()->item(i)->text();
        return names;
    }

    // Members are destroyed in reverse order, and the order matters: the window goes before the
    // prompts and the database it was given, and the database goes before the folder that holds
    // its file.
    test::TempDir dir;
    std::unique_ptr<TdmDB> db;
    Answers prompts;
    std::unique_ptr<TfmSchemas> window;
};

} // namespace

// QTest runs each private slot as a test, except that one ending in _data supplies the rows for
// its namesake. A failed QCOMPARE or QVERIFY returns from the slot, so later lines can count on
// the earlier checks.
class SchemasEditorTest : public QObject {
    Q_OBJECT
private slots:
    void leavingAFigureNormalisesAndMirrors() {
        Editor e({Schema("Thirds", {0x02, 0xFF}, {0xFE, 0x01})});
        e.Click("btnNew");
        e.Type("edtUpSchema", "2 2 -3 1");
        // The hint belongs to the focused field, so it is checked before leaving.
        QCOMPARE(e.Status(), "Enter the distance from each note to the one before");
        e.Leave();
        QCOMPARE(e.Field("edtUpSchema")->text(), "+2 +2 -3 +1");
        // The down figure was empty, so leaving the up figure fills it with every sign turned: +2
        // +2 -3 +1 gives -2 -2 +3 -1.
        QCOMPARE(e.Field("edtDownSchema")->text(), "-2 -2 +3 -1");
        // A figure left in the other field with text in the first does not touch the first.
        e.Type("edtDownSchema", "-1");
        e.Leave();
        // Mirroring -1 back would have put +1 here; a field that already has text is left alone.
        QCOMPARE(e.Field("edtUpSchema")->text(), "+2 +2 -3 +1");
        QCOMPARE(e.Field("edtDownSchema")->text(), "-1");
    }

    void leavingAStepKeepsADigit() {
        const struct {
            const char* typed;
            const char* left;
        } cases[] = {{"", "1"}, {"x", "1"}, {"0", "0"}, {"7", "7"}};
        // One editor serves all the cases, since Type replaces whatever the case before left. Zero
        // is a valid step and must not be taken for a missing one.
        Editor e({});
        for (const auto& c : cases) {
            e.Type("edtDownStep", c.typed);
            e.Leave();
            QCOMPARE(e.Field("edtDownStep")->text(), QString(c.left));
        }
    }

    void emptyLibraryStartsANewEntryAndStoresIt() {
        Editor e({});
        QVERIFY(e.window->NewEntry());
        QCOMPARE(e.Field("edtUpStep")->text(), "1");
        QCOMPARE(e.Field("edtDownStep")->text(), "1");
        // A new entry has no name yet, which keeps Validate off, and nothing stored that Delete
        // could remove.
        QVERIFY(!e.Button("btnValidate")->isEnabled());
        QVERIFY(!e.Button("btnDelete")->isEnabled());

        // Ten characters more than a name may have; 150 of them are expected in the library and in
        // the list.
        const QString longName(160, QChar('n'));
        e.Type("edtName", longName);
        QVERIFY(e.Button("btnValidate")->isEnabled()); // no figure: a plain scale
        e.Type("edtUpSchema", "+2 -1");
        // Moving on to the step field is what leaves the up figure, so no Leave() is needed for
        // the mirror checked below.
        e.Type("edtUpStep", "0");
        e.Click("btnValidate");

        const std::vector<SchemaRow> rows = e.db->Schemas().List();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].Name, std::string(150, 'n'));
        QCOMPARE(rows[0].SemiTonesUp, (Bytes{0x02, 0xFF}));
        // Never typed: the mirror of +2 -1 is -2 +1, stored as 0xFE 0x01.
        QCOMPARE(rows[0].SemiTonesDown, (Bytes{0xFE, 0x01}));
        QCOMPARE(rows[0].StepUp, std::int16_t(0));
        QCOMPARE(rows[0].StepDown, std::int16_t(1));
        QCOMPARE(e.Rows(), QStringList{QString(150, QChar('n'))});
        // Storing turns the new entry into the selected row of the list. Delete then has something
        // to act on, and Validate goes off until the next change.
        QCOMPARE(e.List()->currentRow(), 0);
        QVERIFY(e.List()->hasFocus());
        QVERIFY(!e.window->NewEntry());
        QVERIFY(e.Button("btnDelete")->isEnabled());
        QVERIFY(!e.Button("btnValidate")->isEnabled());
    }

    void zeroDistanceSurvivesARename() {
        Editor e({Schema("Still", {0x00}, {}, 3, 0)});
        QCOMPARE(e.Status(), "Schema = distances between notes | Step = distance between 2 groups "
                             "of notes");
        // A stored zero byte is shown as "0", which keeps it distinct from an empty figure.
        QCOMPARE(e.Field("edtUpSchema")->text(), "0");
        QCOMPARE(e.Field("edtUpStep")->text(), "3");
        QCOMPARE(e.Field("edtDownStep")->text(), "0");
        e.Type("edtName", "Still water");
        e.Click("btnValidate");
        const std::optional<SchemaRow> row = e.db->Schemas().Find(e.db->Schemas().IDs().at(0));
        QCOMPARE(row->Name, std::string("Still water"));
        QCOMPARE(row->SemiTonesUp, Bytes{0x00});
        // The empty figure must stay empty. A mirror of "0" is "0" and would have stored one zero
        // byte here.
        QCOMPARE(row->SemiTonesDown, Bytes{});
        QCOMPARE(e.Rows(), QStringList{"Still water"});
    }

    void unsavedChangesOnEnteringTheList() {
        // Yes stores the changes; No shows the stored schema again; New asks as well.
        for (const bool yes : {true, false}) {
            Editor e({Schema("A", {0x01}, {0xFF}), Schema("B", {0x02}, {0xFE})});
            // A single answer is queued, so a second question would be answered No and would show
            // in `asked`.
            e.prompts.yes = {yes};
            e.Type("edtName", "A2");
            e.ClickRow(1);
            // The click both enters the list and picks another row, yet must ask only once.
            QCOMPARE(e.prompts.asked, QStringList{"Save changes ?"});
            QCOMPARE(e.db->Schemas().List().at(0).Name, std::string(yes ? "A2" : "A"));
            QCOMPARE(e.Rows(), (QStringList{yes ? "A2" : "A", "B"}));
            // Whatever the answer, the editor goes on to the row that was clicked.
            QCOMPARE(e.Field("edtName")->text(), "B");
            QCOMPARE(e.Status(), "Choose a schema to edit");

            e.Type("edtName", "B2");
            // The first answer has been used up, so the queue is filled again for the question New
            // asks.
            e.prompts.yes = {yes};
            e.Click("btnNew");
            QVERIFY(e.window->NewEntry());
            QCOMPARE(e.Field("edtName")->text(), "");
            e.List()->setFocus(); // nothing left to ask about
            // Two questions in all, one from the row click and one from New. An untouched new
            // entry does not count as a change.
            QCOMPARE(e.prompts.asked.size(), 2);
            QCOMPARE(e.db->Schemas().List().at(1).Name, std::string(yes ? "B2" : "B"));
        }
    }

    void duplicateStoresACopyOnceNamed() {
        Editor e({Schema("Walk", {0x02, 0x02, 0xFD, 0x01}, {0xFE}, 2, 3)});
        e.Click("btnDuplicate");
        QVERIFY(e.window->NewEntry());
        // Everything but the name is copied, so Validate stays off until one is typed.
        QCOMPARE(e.Field("edtName")->text(), "");
        QCOMPARE(e.Field("edtUpSchema")->text(), "+2 +2 -3 +1");
        QCOMPARE(e.Field("edtDownSchema")->text(), "-2");
        QCOMPARE(e.Field("edtUpStep")->text(), "2");
        QCOMPARE(e.Field("edtDownStep")->text(), "3");
        QVERIFY(!e.Button("btnValidate")->isEnabled());
        e.Type("edtName", "Walk 2");
        QVERIFY(e.Button("btnValidate")->isEnabled());
        e.Click("btnValidate");
        const std::vector<SchemaRow> rows = e.db->Schemas().List();
        QCOMPARE(rows.size(), std::size_t(2));
        // The copy went through the text fields: 0xFD was shown as -3 and must come back as 0xFD.
        QCOMPARE(rows[1].SemiTonesUp, rows[0].SemiTonesUp);
        QCOMPARE(rows[1].StepDown, std::int16_t(3));
        QCOMPARE(e.Rows(), (QStringList{"Walk", "Walk 2"}));
        QCOMPARE(e.List()->currentRow(), 1);
    }

    void deleteRemovesTheCurrentSchema() {
        Editor e({Schema("A", {0x01}, {}), Schema("B", {0x02}, {})});
        e.ClickRow(1);
        // No answer is queued, so a question here would get No and B would stay. The schema is in
        // no preset, hence none is expected.
        e.Click("btnDelete");
        QCOMPARE(e.Rows(), QStringList{"A"});
        QCOMPARE(e.db->Schemas().List().size(), std::size_t(1));
        // The remaining row is not selected in place of the deleted one; the fields stay empty
        // until a row is clicked.
        QVERIFY(!e.List()->currentItem());
        QVERIFY(!e.Button("btnDelete")->isEnabled());
        QCOMPARE(e.Field("edtName")->text(), "");
        e.ClickRow(0);
        QVERIFY(e.Button("btnDelete")->isEnabled());
        QCOMPARE(e.Field("edtName")->text(), "A");
    }

    // A library that cannot be written reports the failure; the window and its fields go on.
    void failedStoreIsReported() {
        Editor e({Schema("A", {0x01}, {0xFF}), Schema("B", {0x02}, {0xFE})});
        // Dropped through the editor's own connection, which stays open while later statements on
        // the table fail.
        QCOMPARE(sqlite3_exec(e.db->Handle(), "DROP TABLE tblSchemas", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        e.Type("edtName", "A2");
        // The failed store leaves "A2" as an unsaved change, which is why the row click further
        // down still asks.
        e.Click("btnValidate");
        QCOMPARE(e.prompts.errors.size(), 1);
        e.Click("btnDelete");
        QCOMPARE(e.prompts.errors.size(), 2);
        e.ClickRow(1); // the question (answered No) and the clicked row both fail to read
        QCOMPARE(e.prompts.errors.size(), 4);
        // The list still shows the names it had before the failures.
        QCOMPARE(e.Rows(), (QStringList{"A", "B"}));
        QVERIFY(e.window->isVisible());
    }

    // Every starter schema is shown, survives leaving its fields, and is stored back unchanged
    // after a rename.
    void starterSchemasRoundTrip() {
        Editor e({}, true);
        // Taken before any edit, as the reference for both the bytes and the IDs.
        const std::vector<SchemaRow> before = e.db->Schemas().List();
        QVERIFY(!before.empty());
        QCOMPARE(e.List()->count(), int(before.size()));
        for (int i = 0; i < int(before.size()); ++i) {
            e.ClickRow(i);
            QCOMPARE(e.Field("edtName")->text(), FromUtf8(before[i].Name));
            // Visiting the fields in turn makes each one run its leaving code, which could rewrite
            // a figure or mirror it into an empty one. Leave() then does the same for the last
            // field.
            for (const char* field : {"edtUpSchema", "edtUpStep", "edtDownSchema", "edtDownStep"})
                e.Field(field)->setFocus();
            e.Leave();
            e.Type("edtName", FromUtf8(before[i].Name) + "!");
            // If Validate is off nothing is stored, and the name check at the end of the loop
            // fails for that schema.
            if (e.Button("btnValidate")->isEnabled())
                e.Click("btnValidate");
            // Looked up by ID, so the check does not depend on where the renamed row now stands.
            const SchemaRow after = *e.db->Schemas().Find(before[i].ID);
            QCOMPARE(after.SemiTonesUp, before[i].SemiTonesUp);
            QCOMPARE(after.SemiTonesDown, before[i].SemiTonesDown);
            QCOMPARE(after.StepUp, before[i].StepUp);
            QCOMPARE(after.StepDown, before[i].StepDown);
            // Every one can be renamed, the plain "Scale" with its two empty figures too.
            QCOMPARE(after.Name, before[i].Name + "!");
        }
        // The same number of rows shows that each rename wrote over its schema instead of adding
        // another.
        QCOMPARE(e.db->Schemas().IDs().size(), before.size());
    }

    // Escape, Close and the close box ask about unsaved changes: No drops them, Yes stores
    // them; either way the window closes. Without changes nothing is asked.
    void closingAsksAboutUnsavedChanges() {
        // A field name means Escape pressed in that field; "btnClose" and "window" are handled
        // apart in the loop.
        const struct {
            const char* control;
            bool yes;
        } cases[] = {
            {"edtName", false}, {"edtUpSchema", true}, {"btnClose", false}, {"window", true}};
        for (const auto& c : cases) {
            Editor e({Schema("A", {0x01}, {0xFF})});
            e.Type("edtName", "changed");
            e.prompts.yes = {c.yes};
            // Wrapped in a QByteArray to compare the characters; == on two char pointers would
            // compare addresses.
            if (QByteArray(c.control) == "btnClose") {
                e.Click("btnClose");
            } else if (QByteArray(c.control) == "window") {
                e.window->close();
            } else {
                QWidget* target = e.window->findChild<QWidget*>(c.control);
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Escape);
            }
            // The control is given as the message, so a failure tells which case it was.
            QVERIFY2(!e.window->isVisible(), c.control);
            QCOMPARE(e.prompts.asked, QStringList{"Save changes ?"});
            QCOMPARE(e.db->Schemas().List().at(0).Name, std::string(c.yes ? "changed" : "A"));
        }
        Editor e({Schema("A", {0x01}, {0xFF})});
        // Nothing was edited, so Escape closes without a question.
        QTest::keyClick(e.List(), Qt::Key_Escape);
        QVERIFY(!e.window->isVisible());
        QVERIFY(e.prompts.asked.isEmpty());
    }

    // Each signed number is read as typed. A token that is not a distance stays as typed,
    // is named in the status line and keeps Validate disabled; valid text is rewritten one
    // blank apart and stored as before.
    void figuresAreReadAsTypedOrReported_data() {
        // Each row below must give its values in the order of these columns; the test fetches them
        // by name.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("mirror");
        QTest::addColumn<QString>("bad"); // the token the status line names, empty when none
        QTest::addColumn<Bytes>("stored");
        QTest::newRow("signs of their own") << "+2-3"
                                            << "+2 -3"
                                            << "-2 +3"
                                            << "" << Bytes{0x02, 0xFD};
        QTest::newRow("bare digits") << "2 2 -3 1"
                                     << "+2 +2 -3 +1"
                                     << "-2 -2 +3 -1"
                                     << "" << Bytes{0x02, 0x02, 0xFD, 0x01};
        // With a bad token nothing is mirrored, so the down figure stays empty. The stored column
        // is not looked at for such rows, because the test returns before storing.
        QTest::newRow("out of range") << "5 +12"
                                      << "5 +12"
                                      << ""
                                      << "+12" << Bytes{};
        // Several tokens are bad here; the first from the left, +12, is the one named.
        QTest::newRow("long mixture") << "+2-3 5 +12 x -a +10 +2"
                                      << "+2-3 5 +12 x -a +10 +2"
                                      << ""
                                      << "+12" << Bytes{};
        QTest::newRow("letters") << "x -a"
                                 << "x -a"
                                 << ""
                                 << "x" << Bytes{};
    }
    void figuresAreReadAsTypedOrReported() {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, mirror);
        QFETCH(QString, bad);
        QFETCH(Bytes, stored);
        Editor e({});
        e.Type("edtName", "Walk");
        e.Type("edtUpSchema", typed);
        e.Leave();
        QCOMPARE(e.Field("edtUpSchema")->text(), left);
        QCOMPARE(e.Field("edtDownSchema")->text(), mirror);
        // The name is already valid, so only the figure decides whether Validate is on.
        QCOMPARE(e.Button("btnValidate")->isEnabled(), bad.isEmpty());
        if (!bad.isEmpty()) {
            QVERIFY2(e.Status().contains("\"" + bad + "\" is not a distance"),
                     qPrintable(e.Status()));
            QVERIFY(e.Button("btnValidate")->toolTip().contains(bad));
            // Mending the token enables Validate at once.
            e.Type("edtUpSchema", "+1");
            QVERIFY(e.Button("btnValidate")->isEnabled());
            return;
        }
        e.Click("btnValidate");
        QCOMPARE(e.db->Schemas().List().at(0).SemiTonesUp, stored);
    }

    // A name of blanks only is refused; a name is stored without its outer blanks.
    void blankNamesAreRefused() {
        Editor e({});
        e.Type("edtName", "   ");
        e.Type("edtUpSchema", "+1");
        // The figure is valid, so it is the blank name alone that keeps Validate off.
        QVERIFY(!e.Button("btnValidate")->isEnabled());
        e.Type("edtName", "  Walk ");
        QVERIFY(e.Button("btnValidate")->isEnabled());
        e.Click("btnValidate");
        QCOMPARE(e.db->Schemas().List().at(0).Name, std::string("Walk"));
    }

    // Deleting a schema that a preset or the remembered choices use asks first, naming them.
    void deletingAUsedSchemaAsks() {
        for (const bool yes : {false, true}) {
            Editor e({Schema("A", {0x01}, {}), Schema("B", {0x02}, {})});
            // IDs are given by the library, so B's is read back rather than assumed.
            const std::int32_t b = e.db->Schemas().IDs().at(1);
            // Puts B to use in two places, a preset and the remembered choices, which one question
            // must name together.
            e.db->Presets().Append({0, 1, 2, b, 4, "Evening"});
            e.db->WriteConfigInt("KeySchema", b);
            e.prompts.yes = {yes};
            e.ClickRow(1);
            e.Click("btnDelete");
            QCOMPARE(e.prompts.asked.size(), 1);
            QVERIFY2(e.prompts.asked[0].contains("\"B\"") &&
                         e.prompts.asked[0].contains("\"Evening\"") &&
                         e.prompts.asked[0].contains("the choices Orvanel opens with"),
                     qPrintable(e.prompts.asked[0]));
            // No leaves both rows in the list and in the library; Yes removes B although it is in
            // use.
            QCOMPARE(e.Rows(), yes ? QStringList{"A"} : (QStringList{"A", "B"}));
            QCOMPARE(e.db->Schemas().List().size(), std::size_t(yes ? 1 : 2));
        }
    }

    // Another program holding the library: the failure is said in plain words, what was typed
    // stays, and Close asks again instead of dropping it.
    void lockedLibraryKeepsWhatWasTyped() {
        Editor e({Schema("A", {0x01}, {0xFF}), Schema("B", {0x02}, {0xFE})});
        sqlite3* other = nullptr;
        // A second connection to the same file stands for the other program.
        QCOMPARE(sqlite3_open(TdmDB::PathIn(e.dir.Path()).string().c_str(), &other), SQLITE_OK);
        // EXCLUSIVE takes the lock at once instead of at the first write, so the editor's save is
        // sure to meet it.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        e.Type("edtName", "A2");
        // Two answers, one for the row click and one for Close; both saves must fail.
        e.prompts.yes = {true, true};
        e.ClickRow(1); // "Save changes ?" Yes: the save fails
        QCOMPARE(e.prompts.errors.size(), 1);
        QVERIFY2(e.prompts.errors[0].contains("Orvanel.tdb cannot be used now: another program is "
                                              "using it"),
                 qPrintable(e.prompts.errors[0]));
        QCOMPARE(e.Field("edtName")->text(), "A2");
        // The selection must return to A, or the fields would show one schema while the list marks
        // another.
        QCOMPARE(e.List()->currentRow(), 0);
        e.Click("btnClose"); // asked again, fails again: the window stays
        QCOMPARE(e.prompts.asked.size(), 2);
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.Field("edtName")->text(), "A2");
        // Gives up the lock without having written anything, so the next save can succeed.
        QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // The queue is empty by now, and without a new Yes the question would get No and drop
        // "A2".
        e.prompts.yes = {true};
        e.Click("btnClose");
        QVERIFY(!e.window->isVisible());
        QCOMPARE(e.db->Schemas().List().at(0).Name, std::string("A2"));
    }

    void screenshot() {
        // Takes a picture only on request; an ordinary run reports this test as skipped.
        const QByteArray file = qgetenv("ORVANEL_SCHEMAS_SHOT");
        if (file.isEmpty())
            QSKIP("set ORVANEL_SCHEMAS_SHOT to a PNG path to take a picture");
        // ORVANEL_SCHEMAS_QM: a catalogue to show the window in (e.g. the French one).
        QTranslator catalogue;
        // Installed before the editor is built, so that its texts are looked up in the catalogue.
        // If loading fails, the window keeps its untranslated texts.
        if (catalogue.load(QString::fromUtf8(qgetenv("ORVANEL_SCHEMAS_QM"))))
            QCoreApplication::installTranslator(&catalogue);
        Editor e({Schema("Thirds up", {0x02, 0xFE, 0x02}, {0xFE, 0x02, 0xFE}, 1, 1),
                  Schema("Four notes", {0x02, 0x02, 0xFD, 0x01}, {0xFE, 0xFE, 0x03, 0xFF}, 2, 2)});
        // save picks the image format from the file's extension and returns false when it cannot
        // write, which fails the test.
        QVERIFY(e.window->grab().save(QString::fromUtf8(file)));
    }
};

// Supplies main() with a QApplication. The .moc file has to be included below because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_MAIN(SchemasEditorTest)
#include "SchemasEditorTest.moc"
