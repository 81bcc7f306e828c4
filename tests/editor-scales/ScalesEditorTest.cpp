// The degrees dialog and the scales editor on a library of their own; the editor's degrees
// dialog is answered through its controls in the user's place.

#include "windows/ScalesEditor.h"

#include "store/LibraryStore.h"
#include "support/MissingTexts.h"
#include "windows/DegreesDialog.h"
#include "windows/UserPrompts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <deque>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <sstream>

using namespace orvanel;

// Runs the degrees dialog and the scales editor through their child widgets, found by object name,
// and compares list rows, button states and stored rows. An editor test builds a temporary
// library, a prompts object with canned replies and the window on both. Replies have to be queued,
// and the degrees dialog's handler set, before the click that needs them, since the dialog is
// answered within that click. Results are then read back both from the lists on screen and from
// the store. The declaration here lets an optional string serve as a column of test data.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The search matches type as well as name, so a widget of another class counts as absent. Ending
// the run through qFatal spares the callers a null check on every lookup.
template <typename T> T* Child(QWidget* w, const QString& name) {
    T* child = w->findChild<T*>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// Fields count from 0 and there is one fewer than notes: the last step is not typed but is what
// remains up to 12. With 4 notes, fields 5, 5, 1 give steps 5 5 1 1.
QLineEdit* Field(TfmDegrees& d, int k) {
    return Child<QLineEdit>(&d, QString("edtDeg%1").arg(k));
}

bool Enabled(QWidget* w, const char* name) {
    return Child<QPushButton>(w, name)->isEnabled();
}

// The list starts at 4 notes, so 12 notes is index 8. Setting the index in code does not emit
// activated, which Qt keeps for a user's choice, so the signal is sent by hand.
void ChooseNotes(TfmDegrees& d, int n) {
    auto* box = Child<QComboBox>(&d, "cbxNotesCount");
    box->setCurrentIndex(n - 4);
    emit box->activated(n - 4);
}

// Types into an interval field as the user does: the field's text is replaced.
void Type(QLineEdit* field, const QString& keys) {
    // Clearing comes first so that empty keys leave the field blank, which the validity rows rely
    // on.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, keys);
}

// Stands in for the message boxes, which would otherwise wait for a user. It records what was
// asked or reported, and Confirm refuses unless a test sets Yes.
class FakePrompts : public UserPrompts {
public:
    QStringList Questions;
    bool Yes = false;
    bool Confirm(QWidget*, const QString& question) override {
        Questions << question;
        return Yes;
    }
    QStringList Errors;
    void ShowError(QWidget*, const QString& message) override { Errors << message; }
    // One entry is used up by each AskText call, and an empty optional stands for Cancel. A test
    // must push an answer before it triggers the prompt, because front() on an empty queue is
    // undefined.
    std::deque<std::optional<QString>> Answers;
    QStringList Asked;
    std::optional<QString> AskText(QWidget*, const QString& caption, const QString& prompt,
                                   const QString& initial) override {
        Asked << caption + "|" + prompt + "|" + initial;
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// The seven steps add up to 12, so a dialog loaded with them shows six fields totalling 11 and a
// last step of 1.
const Bytes kMajor = {2, 2, 1, 2, 2, 2, 1};

// A library with two categories; Major has two modes, Minor one.
struct Library {
    // Declared before the database so that it is destroyed after it: the store is closed before
    // its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<TdmDB> db;
    std::int32_t major = 0, minor = 0;
    Library() {
        // The library file has to exist in the directory before the next line opens it.
        TdmDB::CreateEmpty(TdmDB::PathIn(dir.path().toStdString()));
        db = std::make_unique<TdmDB>(dir.path().toStdString());
        major = db->ModeCategs().Append({0, "Major", 7, kMajor});
        minor = db->ModeCategs().Append({0, "Minor", 7, {2, 1, 2, 2, 1, 2, 2}});
        // Dorian, degree 1, is stored ahead of Ionian, degree 0, so a list that shows Ionian first
        // proves it is ordered by degree and not by insertion.
        db->Modes().Append({0, major, 1, "Dorian", {2, 1, 2, 2, 2, 1, 2}});
        db->Modes().Append({0, major, 0, "Ionian", kMajor});
        db->Modes().Append({0, minor, 0, "Aeolian", {2, 1, 2, 2, 1, 2, 2}});
    }
};

struct Editor {
    // Member order matters: the window holds on to the library and the prompts, so both are built
    // before it and destroyed after it.
    Library lib;
    FakePrompts prompts;
    TfmModes w{*lib.db, prompts};
    Editor() {
        w.show();
        // Waits for the window to be on screen, since the tests send it mouse clicks and check
        // visibility.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QTreeWidget* Categs() { return Child<QTreeWidget>(&w, "vtCateg"); }
    QTreeWidget* Modes() { return Child<QTreeWidget>(&w, "vtModes"); }
    // "D|Name|steps" of every listed mode.
    QStringList ModeRows() {
        QStringList rows;
        for (int i = 0; i < Modes()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = Modes()->topLevelItem(i);
            rows << it->text(0) + "|" + it->text(1) + "|" + it->text(2);
        }
        return rows;
    }
    QStringList CategNames() {
        QStringList names;
        for (int i = 0; i < Categs()->topLevelItemCount(); ++i)
            names << Categs()->topLevelItem(i)->text(0);
        return names;
    }
    // Making an item current is all the editor needs to refill the mode list, so tests read the
    // new rows straight after this call.
    void SelectCateg(int row) { Categs()->setCurrentItem(Categs()->topLevelItem(row)); }
    void SelectMode(int row) { Modes()->setCurrentItem(Modes()->topLevelItem(row)); }
    // The next degrees dialog: prepare runs on it as the user would; answered with OK unless
    // prepare returns false. Records how it was opened.
    QString opened;
    // The handler stays in place for later openings until another call replaces it. It captures
    // this, so the Editor must outlive any click that opens the dialog.
    void Answer(std::function<bool(TfmDegrees&)> prepare) {
        w.RunDegrees = [this, prepare](TfmDegrees& d) {
            // The dialog has to be shown first, because isVisible() on a child is false while its
            // window is hidden.
            d.show();
            opened = Child<QComboBox>(&d, "cbxNotesCount")->currentText() + "|" +
                     QString::number(d.Degree()) + "|" + d.ScaleName() + "|" +
                     (Child<QComboBox>(&d, "cbxModeDegree")->isVisible() ? "degree" : "nodegree");
            const bool ok = prepare(d);
            d.hide();
            return ok;
        };
    }
    void Click(const char* name) {
        // A disabled button ignores the click, which lets a test check that a second delete does
        // nothing.
        QTest::mouseClick(Child<QPushButton>(&w, name), Qt::LeftButton);
    }
};

// Rows come back in degree order, which callers depend on when they take at(1) for Dorian or
// back() for the highest degree.
std::vector<ModeRow> ModesOf(TdmDB& db, std::int32_t category) {
    return db.ModesOf(category);
}

} // namespace

// The class has no data members, so each test starts from what it builds itself. Qt Test pairs a
// slot whose name ends in _data with the slot of the same name without it, and runs that one once
// per row.
class ScalesEditorTest : public QObject {
    Q_OBJECT
private slots:
    // A space follows every step, the last included, so expected rows elsewhere end in a blank.
    // Degrees count from 0, and -1 gives an empty numeral.
    void stepsText() {
        QCOMPARE(StepsText({}), QString());
        QCOMPARE(StepsText(kMajor), QString("2 2 1 2 2 2 1 "));
        QCOMPARE(DegreeNumeral(0), QString("I"));
        QCOMPARE(DegreeNumeral(11), QString("XII"));
        QCOMPARE(DegreeNumeral(-1), QString());
    }

    // ---- Degrees dialog ----

    void degreesOpenForNewCategory() {
        TfmDegrees d;
        d.ShowDegreeChoice(false);
        d.show();
        QCOMPARE(Child<QComboBox>(&d, "cbxNotesCount")->currentText(), QString("11"));
        for (int k = 0; k < 10; ++k)
            QCOMPARE(Field(d, k)->text(), QString("1"));
        QCOMPARE(Child<QWidget>(&d, "pnlDegrees")->width(), 40 * 11 - 14);
        QVERIFY(!Child<QComboBox>(&d, "cbxModeDegree")->isVisible());
        QVERIFY(!Enabled(&d, "btnValidate"));
        QTest::keyClicks(Child<QLineEdit>(&d, "edtScaleName"), "X");
        QVERIFY(Enabled(&d, "btnValidate"));
        // Ten fields of 1 leave 12 - 10 = 2 for the eleventh step.
        QCOMPARE(d.GetSteps(), Bytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
        QCOMPARE(d.Degree(), -1);
    }

    // The steps column is compared only in valid rows, so the refused ones leave it empty.
    void degreesValidity_data() {
        QTest::addColumn<int>("notes");
        QTest::addColumn<QStringList>("fields"); // typed into edtDeg0...; "" blanks a field
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("steps");
        // Three zeros leave the whole octave, 12 or 0x0c, to the last step. The explicit length is
        // needed because the bytes start with a zero, which would end a plain C string at once.
        QTest::newRow("zeros allowed")
            << 4 << QStringList{"0", "0", "0"} << "n" << true << QByteArray("\x00\x00\x00\x0c", 4);
        // Fields adding up to 12 leave nothing for the last step and are refused; the next row's
        // 11 leaves 1 and passes.
        QTest::newRow("sum 12") << 4 << QStringList{"5", "5", "2"} << "n" << false << QByteArray();
        QTest::newRow("sum 11") << 4 << QStringList{"5", "5", "1"} << "n" << true
                                << QByteArray("\x05\x05\x01\x01", 4);
        // Five notes use four fields, so the blank second one counts. In the next row four notes
        // use three fields, the blank fourth is out of use, and the last step is 12 - 6 = 6.
        QTest::newRow("blank inside")
            << 5 << QStringList{"2", "", "2", "2"} << "n" << false << QByteArray();
        QTest::newRow("blank beyond") << 4 << QStringList{"2", "2", "2", ""} << "n" << true
                                      << QByteArray("\x02\x02\x02\x06", 4);
        QTest::newRow("empty name")
            << 4 << QStringList{"1", "1", "1"} << "" << false << QByteArray();
        QTest::newRow("blank name") // a name of blanks would make an invisible list row
            << 4 << QStringList{"1", "1", "1"} << "  " << false << QByteArray();
    }
    void degreesValidity() {
        QFETCH(int, notes);
        QFETCH(QStringList, fields);
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(QByteArray, steps);
        TfmDegrees d;
        d.show();
        ChooseNotes(d, notes);
        for (int k = 0; k < fields.size(); ++k)
            Type(Field(d, k), fields[k]);
        QTest::keyClicks(Child<QLineEdit>(&d, "edtScaleName"), name);
        QCOMPARE(Enabled(&d, "btnValidate"), valid && !name.isEmpty());
        // Return in the name field must do what the button would: accept and close a valid entry,
        // and leave an invalid one open with the result still at its initial Rejected.
        QTest::keyClick(Child<QLineEdit>(&d, "edtScaleName"), Qt::Key_Return);
        QCOMPARE(d.result() == QDialog::Accepted, valid && !name.isEmpty());
        QCOMPARE(d.isVisible(), !(valid && !name.isEmpty()));
        if (valid)
            QCOMPARE(d.GetSteps(), Bytes(steps.begin(), steps.end()));
    }

    void degreesFieldsTakeOnlyDigits() {
        TfmDegrees d;
        d.show();
        QLineEdit* field = Field(d, 0);
        field->clear();
        // None of these keys is a digit, so the field stays empty, even for the blank and the
        // signs.
        QTest::keyClicks(field, "a -+.");
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, "78"); // each digit replaces what the field held
        QCOMPARE(field->text(), QString("8"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        // Enter confirms from the name field only.
        QTest::keyClicks(field, "1");
        // With the field back at 1 and a name given, the entry could be confirmed, so the dialog
        // staying open shows that Return in an interval field is not a confirmation.
        d.SetScaleName("X");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(d.isVisible());
    }

    // A digit typed into a field replaces it wherever the cursor is; the dialog shows the last
    // step up to the octave, and a disabled Validate says why.
    void degreesSayWhatTheyHold() {
        TfmDegrees d;
        d.SetSteps(kMajor);
        d.SetScaleName("Ionian");
        d.show();
        auto* total = Child<QLabel>(&d, "lblTotal");
        QVERIFY2(total->text().contains("octave: 1"), qPrintable(total->text()));
        QLineEdit* field = Field(d, 0);
        field->setFocus();
        // The cursor stands after the 2, where plain insertion would give "24". Replacing it makes
        // the fields 4+2+1+2+2+2 = 13, the number the tooltip must name; a 1 then makes 10 and
        // leaves 2 to the octave.
        field->setCursorPosition(1);
        QTest::keyClick(field, Qt::Key_4);
        QCOMPARE(field->text(), QString("4"));
        QVERIFY(!Enabled(&d, "btnValidate"));
        QVERIFY2(Child<QPushButton>(&d, "btnValidate")->toolTip().contains("13"),
                 qPrintable(Child<QPushButton>(&d, "btnValidate")->toolTip()));
        QTest::keyClick(field, Qt::Key_1);
        QVERIFY(Enabled(&d, "btnValidate"));
        QVERIFY(Child<QPushButton>(&d, "btnValidate")->toolTip().isEmpty());
        QVERIFY2(total->text().contains("octave: 2"), qPrintable(total->text()));
        d.SetScaleName("   ");
        QVERIFY(!Enabled(&d, "btnValidate"));
    }

    // Picking a degree for a new mode shows the category's steps started on that degree.
    void degreesRotateToTheChosenDegree() {
        TfmDegrees d;
        d.SetSteps(kMajor);
        d.SetRotationSource(kMajor);
        d.SetScaleName("Phrygian");
        d.show();
        auto* degrees = Child<QComboBox>(&d, "cbxModeDegree");
        degrees->setCurrentIndex(2);
        // Rotation hangs on this signal, not on the index: newModeKeepsItsOwnSteps only sets the
        // index and its steps stay unrotated. Starting the major steps at index 2 gives 1 2 2 2 1
        // and then the first two, 2 2.
        emit degrees->activated(2);
        QCOMPARE(d.GetSteps(), Bytes({1, 2, 2, 2, 1, 2, 2}));
        QCOMPARE(d.Degree(), 2);
    }

    void degreesLoadSteps() {
        TfmDegrees d;
        d.SetSteps(kMajor);
        d.show();
        QCOMPARE(Child<QComboBox>(&d, "cbxNotesCount")->currentText(), QString("7"));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(Field(d, k)->text(), QString::number(kMajor[static_cast<std::size_t>(k)]));
        auto* degrees = Child<QComboBox>(&d, "cbxModeDegree");
        QCOMPARE(degrees->count(), 7);
        QCOMPARE(degrees->itemText(6), QString("VII"));
        // Loading steps fills the list of numerals but chooses none of them, so the degree is -1
        // until it is set.
        QCOMPARE(d.Degree(), -1);
        // More notes: the further fields keep their texts, the degree list its numerals.
        ChooseNotes(d, 9);
        QCOMPARE(Field(d, 6)->text(), QString("1"));
        QCOMPARE(Field(d, 7)->text(), QString("1"));
        // The numerals follow the seven steps that were loaded, not the note count picked
        // afterwards.
        QCOMPARE(degrees->count(), 7);
        d.SetDegree(2);
        QCOMPARE(d.Degree(), 2);
        d.SetDegree(-1);
        QCOMPARE(d.Degree(), -1);
    }

    // A rotation can bring a step of 10 to 12 into a field: it shows whole and cannot be
    // confirmed, rather than being cut to one digit and stored changed.
    void degreesLoadTwoDigitStep() {
        TfmDegrees d;
        // The fields hold 10+1+1 = 12 with a last step of 0. Typing 9 over the 10 brings them to
        // 11, and the last step becomes 1.
        d.SetSteps({10, 1, 1, 0});
        d.SetScaleName("Mode 4");
        d.show();
        QCOMPARE(Field(d, 0)->text(), QString("10"));
        QVERIFY(!Enabled(&d, "btnValidate"));
        Type(Field(d, 0), "9");
        QVERIFY(Enabled(&d, "btnValidate"));
        QCOMPARE(d.GetSteps(), Bytes({9, 1, 1, 1}));
    }

    void degreesLoadTwelveSteps() {
        TfmDegrees d;
        // Twelve notes use all eleven fields: 2, nine 1s and 0 make 11, leaving 1. Typing 1 into
        // the last field makes 12, and GetSteps then returns a last step of 0.
        d.SetSteps({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1});
        d.SetScaleName("Twelve");
        d.show();
        QCOMPARE(Field(d, 10)->text(), QString("0"));
        QVERIFY(Enabled(&d, "btnValidate"));
        Type(Field(d, 10), "1");
        QCOMPARE(d.GetSteps(), Bytes({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    }

    void degreesEscapeCancels() {
        TfmDegrees d;
        d.SetScaleName("X");
        d.show();
        // The key goes to an interval field, so this also checks that the field lets Escape
        // through to the dialog.
        QTest::keyClick(Field(d, 0), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // ---- Scales editor ----

    void editorOpens() {
        Editor e;
        QCOMPARE(e.CategNames(), QStringList({"Major", "Minor"}));
        QCOMPARE(e.Categs()->topLevelItem(0)->text(1), QString("2 2 1 2 2 2 1 "));
        QCOMPARE(e.Categs()->currentItem(), e.Categs()->topLevelItem(0));
        QCOMPARE(e.ModeRows(),
                 QStringList({"I|Ionian|2 2 1 2 2 2 1 ", "II|Dorian|2 1 2 2 2 1 2 "}));
        QVERIFY(Enabled(&e.w, "btnEditCateg") && Enabled(&e.w, "btnNewScale"));
        // Opening makes the first category current but no mode, so the two buttons that act on a
        // mode wait for a selection.
        QVERIFY(!Enabled(&e.w, "btnEditScale") && !Enabled(&e.w, "btnDelScale"));
        e.SelectCateg(1);
        QCOMPARE(e.ModeRows(), QStringList({"I|Aeolian|2 1 2 2 1 2 2 "}));
        e.SelectMode(0);
        QVERIFY(Enabled(&e.w, "btnEditScale") && Enabled(&e.w, "btnDelScale"));
    }

    void newCategory_data() {
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<QStringList>("modes");
        // Mode k starts on the k-th step and wraps round: mode 2 drops the first 2 and puts it at
        // the end, giving 2 1 2 2 2 1 2.
        QTest::newRow("7 notes: rotations")
            << QByteArray("\x02\x02\x01\x02\x02\x02\x01")
            << QStringList{"I|Mode 1|2 2 1 2 2 2 1 ",   "II|Mode 2|2 1 2 2 2 1 2 ",
                           "III|Mode 3|1 2 2 2 1 2 2 ", "IV|Mode 4|2 2 2 1 2 2 1 ",
                           "V|Mode 5|2 2 1 2 2 1 2 ",   "VI|Mode 6|2 1 2 2 1 2 2 ",
                           "VII|Mode 7|1 2 2 1 2 2 2 "};
        QTest::newRow("11 notes: eleven modes")
            << QByteArray(10, '\x01') + QByteArray(1, '\x02')
            << QStringList{
                   "I|Mode 1|1 1 1 1 1 1 1 1 1 1 2 ",   "II|Mode 2|1 1 1 1 1 1 1 1 1 2 1 ",
                   "III|Mode 3|1 1 1 1 1 1 1 1 2 1 1 ", "IV|Mode 4|1 1 1 1 1 1 1 2 1 1 1 ",
                   "V|Mode 5|1 1 1 1 1 1 2 1 1 1 1 ",   "VI|Mode 6|1 1 1 1 1 2 1 1 1 1 1 ",
                   "VII|Mode 7|1 1 1 1 2 1 1 1 1 1 1 ", "VIII|Mode 8|1 1 1 2 1 1 1 1 1 1 1 ",
                   "IX|Mode 9|1 1 2 1 1 1 1 1 1 1 1 ",  "X|Mode 10|1 2 1 1 1 1 1 1 1 1 1 ",
                   "XI|Mode 11|2 1 1 1 1 1 1 1 1 1 1 "};
        // Rotating twelve equal steps gives the same steps again. The single mode has no degree,
        // so its row starts with an empty numeral.
        QTest::newRow("12 notes: one mode named like the category")
            << QByteArray(12, '\x01') << QStringList{"|Twelve|1 1 1 1 1 1 1 1 1 1 1 1 "};
    }
    void newCategory() {
        QFETCH(QByteArray, steps);
        QFETCH(QStringList, modes);
        Editor e;
        e.Answer([&](TfmDegrees& d) {
            ChooseNotes(d, static_cast<int>(steps.size()));
            // Stops one short of the end, because the last step has no field and must come out of
            // the others.
            for (int k = 0; k + 1 < steps.size(); ++k)
                Type(Field(d, k), QString::number(steps[k]));
            QTest::keyClicks(Child<QLineEdit>(&d, "edtScaleName"), "Twelve");
            return true;
        });
        e.Click("btnNewCateg");
        QCOMPARE(e.opened, QString("11|-1||nodegree"));
        QCOMPARE(e.CategNames(), QStringList({"Major", "Minor", "Twelve"}));
        QCOMPARE(e.Categs()->currentItem(), e.Categs()->topLevelItem(2));
        QCOMPARE(e.ModeRows(), modes);
        // The list is kept in a variable because the row taken from it is a reference into it.
        const std::vector<ModeCategRow> categs = e.lib.db->ModeCategs().List();
        const ModeCategRow& made = categs.back();
        QCOMPARE(made.Data, Bytes(steps.begin(), steps.end()));
        QCOMPARE(made.NumNotes, std::int16_t(steps.size()));
        const std::vector<ModeRow> stored = ModesOf(*e.lib.db, made.ID);
        QCOMPARE(stored.size(), std::size_t(modes.size()));
        if (steps.size() == 12)
            QCOMPARE(stored[0].Degree, std::int16_t(-1));
        else {
            // The expected second mode is worked out from the input by moving its first step to
            // the end, so the stored bytes are checked as well as the text on screen.
            Bytes second(steps.begin() + 1, steps.end());
            second.push_back(static_cast<std::uint8_t>(steps[0]));
            QCOMPARE(stored[1].Data, second);
        }
    }

    // The single mode of a 12-note category is named as the category is stored, long names cut.
    void newTwelveNoteCategoryLongName() {
        Editor e;
        const QString name(60, 'x');
        e.Answer([&](TfmDegrees& d) {
            ChooseNotes(d, 12);
            d.SetScaleName(name);
            return true;
        });
        e.Click("btnNewCateg");
        // Copied rather than referenced, since the list it comes from is gone at the end of the
        // statement.
        const ModeCategRow made = e.lib.db->ModeCategs().List().back();
        // The 60 letters are cut to 50 in the category, and its mode must carry the same cut name,
        // both stored and listed.
        QCOMPARE(made.Name, name.left(50).toStdString());
        const std::vector<ModeRow> stored = ModesOf(*e.lib.db, made.ID);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0].Name, made.Name);
        QCOMPARE(e.ModeRows().value(0).section('|', 1, 1), name.left(50));
    }

    void newCategoryCancelled() {
        Editor e;
        e.Answer([](TfmDegrees& d) {
            d.SetScaleName("X");
            return false;
        });
        e.Click("btnNewCateg");
        QCOMPARE(e.CategNames(), QStringList({"Major", "Minor"}));
        QCOMPARE(e.lib.db->ModeCategs().List().size(), std::size_t(2));
        // The three modes are those of the library itself, so a cancelled dialog has written
        // neither a category nor its modes.
        QCOMPARE(e.lib.db->Modes().List().size(), std::size_t(3));
    }

    void renameCategory_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("stored");
        // Blanks around a name are stored as typed, while an answer with nothing but blanks, an
        // empty one or a cancel leaves the old name.
        QTest::newRow("kept blanks") << std::optional<QString>(" Ionic ") << " Ionic ";
        QTest::newRow("blanks only") << std::optional<QString>("   ") << "Major";
        QTest::newRow("empty") << std::optional<QString>("") << "Major";
        QTest::newRow("cancelled") << std::optional<QString>() << "Major";
    }
    void renameCategory() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, stored);
        Editor e;
        e.prompts.Answers.push_back(answer);
        e.Click("btnEditCateg");
        QCOMPARE(e.prompts.Asked, QStringList({"New name|Enter the new name|Major"}));
        QCOMPARE(e.CategNames().front(), stored);
        QCOMPARE(QString::fromStdString(e.lib.db->ModeCategs().Find(e.lib.major)->Name), stored);
    }

    void renameByDoubleClick() {
        Editor e;
        e.prompts.Answers.push_back(QString("Ionic"));
        // The second row is used because the first is current from the start and would not show
        // that the rename follows the chosen row.
        QTreeWidgetItem* row = e.Categs()->topLevelItem(1);
        e.Categs()->setCurrentItem(row);
        emit e.Categs()->itemDoubleClicked(row, 0);
        QCOMPARE(e.CategNames(), QStringList({"Major", "Ionic"}));
    }

    void deleteCategoryTakesAllItsModes() {
        Editor e;
        // Goes straight into the store after the window has filled its list, so the delete has to
        // go by category and not by the rows on screen. Only Minor's one mode may remain.
        e.lib.db->Modes().Append({0, e.lib.major, 5, "By hand", kMajor});
        e.Click("btnDelCateg");
        QCOMPARE(e.CategNames(), QStringList({"Minor"}));
        QVERIFY(ModesOf(*e.lib.db, e.lib.major).empty());
        QCOMPARE(e.lib.db->Modes().List().size(), std::size_t(1));
        // No other category comes under the pointer: a second click deletes nothing.
        QVERIFY(e.ModeRows().isEmpty());
        QVERIFY(!Enabled(&e.w, "btnDelCateg"));
        e.Click("btnDelCateg");
        QCOMPARE(e.CategNames(), QStringList({"Minor"}));

        // Nothing is current after a delete, so the next category has to be selected before its
        // modes appear and it can be deleted.
        e.SelectCateg(0);
        QCOMPARE(e.ModeRows(), QStringList({"I|Aeolian|2 1 2 2 1 2 2 "}));
        e.Click("btnDelCateg");
        QVERIFY(e.CategNames().isEmpty() && e.ModeRows().isEmpty());
        QVERIFY(e.lib.db->ModeCategs().List().empty() && e.lib.db->Modes().List().empty());
        for (const char* b :
             {"btnEditCateg", "btnDelCateg", "btnNewScale", "btnEditScale", "btnDelScale"})
            QVERIFY2(!Enabled(&e.w, b), b);
        QVERIFY(Enabled(&e.w, "btnNewCateg") && Enabled(&e.w, "btnClose"));
    }

    void newModeKeepsItsOwnSteps() {
        Editor e;
        e.Answer([](TfmDegrees& d) {
            Child<QComboBox>(&d, "cbxModeDegree")->setCurrentIndex(2);
            Type(Field(d, 0), "1");
            QTest::keyClicks(Child<QLineEdit>(&d, "edtScaleName"), "Phrygian");
            return true;
        });
        e.Click("btnNewScale");
        QCOMPARE(e.opened, QString("7|0||degree"));
        // Only the first step was typed over: 1 2 1 2 2 2 add up to 10, so the last step grows
        // from 1 to 2.
        QCOMPARE(e.ModeRows(), QStringList({"I|Ionian|2 2 1 2 2 2 1 ", "II|Dorian|2 1 2 2 2 1 2 ",
                                            "III|Phrygian|1 2 1 2 2 2 2 "}));
        QVERIFY(!Enabled(&e.w, "btnEditScale"));
    }

    void editModeShowsAtOnce() {
        Editor e;
        e.SelectMode(0); // Ionian, degree I
        e.Answer([](TfmDegrees& d) {
            Child<QComboBox>(&d, "cbxModeDegree")->setCurrentIndex(2);
            Child<QLineEdit>(&d, "edtScaleName")->setText("Phrygian");
            Type(Field(d, 0), "1");
            return true;
        });
        e.Click("btnEditScale");
        QCOMPARE(e.opened, QString("7|0|Ionian|degree"));
        // The edited row keeps its place at the top although its degree is now III. The store,
        // read by degree, has it last, hence back() below.
        QCOMPARE(e.ModeRows(),
                 QStringList({"III|Phrygian|1 2 1 2 2 2 2 ", "II|Dorian|2 1 2 2 2 1 2 "}));
        const std::vector<ModeRow> stored = ModesOf(*e.lib.db, e.lib.major);
        QCOMPARE(stored.back().Name, std::string("Phrygian"));
        QCOMPARE(stored.back().Degree, std::int16_t(2));
        QCOMPARE(stored.back().Data, Bytes({1, 2, 1, 2, 2, 2, 2}));

        // The name is changed and then refused, so "Other" must not reach the store. The double
        // click also shows that the dialog opens with the values just saved.
        e.Answer([](TfmDegrees& d) {
            d.SetScaleName("Other");
            return false;
        });
        emit e.Modes()->itemDoubleClicked(e.Modes()->topLevelItem(0), 1);
        QCOMPARE(e.opened, QString("7|2|Phrygian|degree"));
        QCOMPARE(ModesOf(*e.lib.db, e.lib.major).back().Name, std::string("Phrygian"));
    }

    // A mode of fewer notes than its category keeps its degree when edited without a change.
    void editingKeepsTheDegree() {
        Editor e;
        const std::int32_t id =
            e.lib.db->Modes().Append({0, e.lib.major, 6, "Five", {2, 2, 3, 2, 3}});
        // Leaving the category and coming back refills the list, which was read before this mode
        // was added.
        e.SelectCateg(1);
        e.SelectCateg(0);
        e.SelectMode(2);
        e.Answer([](TfmDegrees&) { return true; });
        e.Click("btnEditScale");
        QCOMPARE(e.opened, QString("5|6|Five|degree"));
        QCOMPARE(e.lib.db->Modes().Find(id)->Degree, std::int16_t(6));
        QCOMPARE(e.ModeRows().at(2), QString("VII|Five|2 2 3 2 3 "));
    }

    // Deleting a category or a mode that a preset or the remembered choices use asks first.
    void deletingAUsedEntryAsks() {
        Editor e;
        const std::int32_t dorian = ModesOf(*e.lib.db, e.lib.major).at(1).ID;
        // The preset names Minor and the remembered KeyMode names Dorian, so each category is in
        // use by a different route.
        e.lib.db->Presets().Append({0, e.lib.minor, 0, 0, 0, "Sad"});
        e.lib.db->WriteConfigInt("KeyMode", dorian);
        e.SelectMode(1);
        e.Click("btnDelScale"); // answered No
        QCOMPARE(e.prompts.Questions.size(), 1);
        QVERIFY2(e.prompts.Questions[0].contains("\"Dorian\" is used by the choices Orvanel"),
                 qPrintable(e.prompts.Questions[0]));
        QCOMPARE(ModesOf(*e.lib.db, e.lib.major).size(), std::size_t(2));
        // Major's mode is remembered: the category asks too; Minor is named by a preset.
        e.Click("btnDelCateg");
        // Both questions so far were answered No, so nothing has been deleted. Unused entries
        // bring up no question at all: other tests delete them with Yes still false.
        QCOMPARE(e.prompts.Questions.size(), 2);
        e.SelectCateg(1);
        e.prompts.Yes = true;
        e.Click("btnDelCateg");
        QVERIFY2(e.prompts.Questions[2].contains("\"Sad\""), qPrintable(e.prompts.Questions[2]));
        QCOMPARE(e.CategNames(), QStringList({"Major"}));
    }

    void deleteModeLeavesNoneCurrent() {
        Editor e;
        e.SelectMode(1);
        e.Click("btnDelScale");
        QCOMPARE(e.ModeRows(), QStringList({"I|Ionian|2 2 1 2 2 2 1 "}));
        QCOMPARE(ModesOf(*e.lib.db, e.lib.major).size(), std::size_t(1));
        // The remaining mode does not become current by itself, so a further click cannot delete
        // it.
        QVERIFY(!Enabled(&e.w, "btnEditScale") && !Enabled(&e.w, "btnDelScale"));
        e.SelectMode(0);
        QVERIFY(Enabled(&e.w, "btnEditScale"));
    }

    // A library that fails halfway through deleting a category keeps the category and its
    // modes; the failure is reported and the window goes on.
    void failedDeleteKeepsCategory() {
        Editor e;
        // With the table of modes gone, the delete fails on the modes while the categories can
        // still be read, which allows the check that Major is still stored.
        QCOMPARE(sqlite3_exec(e.lib.db->Handle(), "DROP TABLE tblModes", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        e.Click("btnDelCateg");
        QCOMPARE(e.prompts.Errors.size(), 1);
        QCOMPARE(e.CategNames(), QStringList({"Major", "Minor"}));
        QVERIFY(e.lib.db->ModeCategs().Find(e.lib.major).has_value());
        QVERIFY(e.w.isVisible());
    }

    void escapeClosesAndKeepsChanges() {
        Editor e;
        e.prompts.Answers.push_back(QString("Ionic"));
        e.Click("btnEditCateg");
        QTest::keyClick(e.Categs(), Qt::Key_Escape);
        QVERIFY(!e.w.isVisible());
        // A second connection to the same directory sees only what has been written, so the rename
        // was saved without any confirmation on closing.
        TdmDB reopened(e.lib.dir.path().toStdString());
        QCOMPARE(reopened.ModeCategs().Find(e.lib.major)->Name, std::string("Ionic"));
    }

    // The starter library, as the program ships it: the 12-note category's mode of degree -1.
    void starterLibrary() {
        // Editor is not used here because it opens its window while being built, before the
        // starter rows could be loaded.
        Library lib;
        std::ifstream in(ORVANEL_STARTER_SQL);
        std::stringstream sql;
        sql << in.rdbuf();
        // The fixture's own rows are removed first so that they do not mix with those the script
        // inserts.
        lib.db->ModeCategs().Empty();
        lib.db->Modes().Empty();
        QCOMPARE(sqlite3_exec(lib.db->Handle(), sql.str().c_str(), nullptr, nullptr, nullptr),
                 SQLITE_OK);
        FakePrompts prompts;
        TfmModes w(*lib.db, prompts);
        w.show();
        auto* categs = Child<QTreeWidget>(&w, "vtCateg");
        auto* modes = Child<QTreeWidget>(&w, "vtModes");
        // If the script could not be read, the SQL text would be empty and still run without
        // error; this count is what would then fail.
        QCOMPARE(modes->topLevelItemCount(), 7);
        const QList<QTreeWidgetItem*> chromatic = categs->findItems("Chromatic", Qt::MatchExactly);
        QCOMPARE(chromatic.size(), 1);
        categs->setCurrentItem(chromatic.front());
        QCOMPARE(modes->topLevelItemCount(), 1);
        QCOMPARE(modes->topLevelItem(0)->text(0), QString());
        QCOMPARE(modes->topLevelItem(0)->text(2), QString("1 1 1 1 1 1 1 1 1 1 1 1 "));
        // Twelve steps show whole in both lists.
        for (QTreeWidget* list : {categs, modes}) {
            const int last = list->columnCount() - 1;
            // The steps are in the last column. It has to be wider than the longest text and also
            // end inside the viewport, or part of it would only show after scrolling.
            QVERIFY(list->columnWidth(last) >
                    list->fontMetrics().horizontalAdvance("1 1 1 1 1 1 1 1 1 1 1 1 "));
            QVERIFY(list->header()->sectionViewportPosition(last) + list->columnWidth(last) <=
                    list->viewport()->width());
        }
    }

    // Every text of both windows is in the French catalogue.
    void frenchTexts() {
        test::MissingTexts missing;
        QTranslator french;
        QVERIFY(french.load(ORVANEL_SCALES_QM));
        // Qt asks the translator installed last first, so French must follow: only texts it lacks
        // get through to the collector.
        QCoreApplication::installTranslator(&missing);
        QCoreApplication::installTranslator(&french);
        {
            Library lib;
            FakePrompts prompts;
            TfmModes w(*lib.db, prompts);
            w.show();
            QCOMPARE(w.windowTitle(), QString("Gammes"));
            TfmDegrees d(&w);
            d.SetSteps(kMajor);
            d.SetScaleName("Dorian");
            d.SetDegree(1);
            d.show();
            QCOMPARE(d.windowTitle(), QString::fromUtf8("Degrés de la gamme"));
            // Pictures are saved only on request through this environment variable, so a normal
            // run writes no images.
            if (qEnvironmentVariableIsSet("ORVANEL_SHOTS")) {
                w.grab().save("/tmp/edscales-editor-fr.png");
                d.grab().save("/tmp/edscales-degrees-fr.png");
            }
        }
        QCoreApplication::removeTranslator(&french);
        QCoreApplication::removeTranslator(&missing);
        QCOMPARE(missing.Texts, QStringList());
    }
};

// Provides a main that creates the application object the widgets need and runs the slots. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(ScalesEditorTest)
#include "ScalesEditorTest.moc"
