// What the library editors share: "Save changes ?" with Save, Discard and Cancel before
// closing, starting a new entry or going to another row, no question or change that a
// read-only library could not honour, a "Validate" that says why it is off, and the
// Metronome dialog's Cancel.

#include "app/AppFixture.h"
#include "windows/InstrumentsEditor.h"
#include "windows/MetronomeDialog.h"
#include "windows/PatternsEditor.h"
#include "windows/ScalesEditor.h"
#include "windows/SchemasEditor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <functional>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Answers the editors' questions in the user's place: the save question gets the preset Choice and
// is counted, and error messages are collected instead of shown. A test reads Asked and Errors
// afterwards, so a question or an error nobody expected makes it fail.
class SaveAnswers : public UserPrompts {
public:
    // Read at the moment of the question, so a test may change it between two clicks. Left alone,
    // it answers Cancel.
    SaveChoice Choice = SaveChoice::Cancel;
    int Asked = 0;
    QStringList Errors;
    SaveChoice AskSaveChanges(QWidget*) override {
        ++Asked;
        return Choice;
    }
    void ShowError(QWidget*, const QString& message) override { Errors << message; }
};

// One editor as the table drives it: how it opens, a change Validate takes, what the library
// holds of that kind, and what the window shows of the change.
struct Editor {
    // Goes into the row names of the tables and the failure messages.
    const char* Name;
    const char* List; // the list of entries
    // Returns a new dialog that the caller owns; the function Shown puts it in a unique_ptr.
    std::function<QDialog*(TestProgram&, UserPrompts&)> Open;
    std::function<void(QDialog*)> Change;
    // Gives the library's content as one string, so that "nothing was stored" is a plain
    // comparison of the text before and after.
    std::function<QString(TestProgram&)> Stored;
    std::function<QString(QDialog*)> Shown;
};

QLineEdit* Field(QDialog* d, const char* name) {
    return Child<QLineEdit>(d, name);
}

// Typing goes where the user clicked first.
void Type(QLineEdit* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    // setText replaces the whole text and emits textChanged, but not textEdited as real keystrokes
    // would.
    field->setText(text);
}

// Built once on the first call, so references into it stay valid. The tables below refer to an
// editor by its position (0 Instruments, 1 Schemas, 2 Patterns); a new kind belongs at the end, or
// the fixed 0 and 1 in validateSaysWhyItIsOff_data would point to the wrong editor.
const std::vector<Editor>& Editors() {
    static const std::vector<Editor> editors = {
        {"Instruments", "vtInstruments",
         [](TestProgram& p, UserPrompts& a) {
             return new TfmInstruments(p.Db(), a, p.Ids().Flute);
         },
         [](QDialog* d) { Type(Field(d, "edtInstName"), "Alto flute"); },
         [](TestProgram& p) {
             // Names only: a new, removed or renamed instrument shows in the result, a changed
             // range does not.
             QStringList names;
             for (const InstrumentRow& row : p.Db().Instruments().List())
                 names << QString::fromStdString(row.Name);
             return names.join('|');
         },
         [](QDialog* d) { return Field(d, "edtInstName")->text(); }},
        {"Schemas", "vtSchemas",
         [](TestProgram& p, UserPrompts& a) { return new TfmSchemas(p.Db(), a); },
         [](QDialog* d) { Type(Field(d, "edtName"), "Thirds up"); },
         [](TestProgram& p) {
             QStringList names;
             for (const SchemaRow& row : p.Db().Schemas().List())
                 names << QString::fromStdString(row.Name);
             return names.join('|');
         },
         [](QDialog* d) { return Field(d, "edtName")->text(); }},
        {"Patterns", "vtArticul",
         [](TestProgram& p, UserPrompts& a) { return new TfmArticul(p.Db(), a); },
         [](QDialog* d) {
             // The cast holds because Open in this same entry creates a TfmArticul.
             auto* e = static_cast<TfmArticul*>(d);
             QTest::mouseDClick(e->PaletteNote(TNoteType::ntCroche), Qt::LeftButton);
         },
         [](TestProgram& p) {
             QStringList rows;
             // A rhythm is compared by its bytes, written as hex so they are printable and cannot
             // contain the separator: the bytes 1 and 10 become "010a".
             for (const RhythmRow& row : p.Db().Rhythms().List())
                 rows << QString::fromLatin1(
                     QByteArray(reinterpret_cast<const char*>(row.Data.data()),
                                static_cast<qsizetype>(row.Data.size()))
                         .toHex());
             return rows.join('|');
         },
         [](QDialog* d) {
             // Only the number of notes is compared, so Change has to add or remove one; replacing
             // a note by another would look like no change.
             return QString::number(static_cast<TfmArticul*>(d)->RowNotes().size());
         }},
    };
    return editors;
}

// Opens the editor and waits until its window is active, since Type gives a field the focus. It
// throws because QVERIFY leaves with a plain return, which a function returning a value cannot
// use; the unique_ptr then still deletes the dialog.
std::unique_ptr<QDialog> Shown(const Editor& editor, TestProgram& p, UserPrompts& answers) {
    std::unique_ptr<QDialog> d(editor.Open(p, answers));
    d->show();
    if (!QTest::qWaitForWindowActive(d.get()))
        throw std::runtime_error("the editor was not shown");
    return d;
}

} // namespace

// Lets the columns of the test tables carry these two types. The macro specializes a Qt template,
// so it stands outside every namespace.
Q_DECLARE_METATYPE(orvanel::SaveChoice)
Q_DECLARE_METATYPE(std::function<void(QDialog*)>)

class EditorsAlikeTest : public QObject {
    Q_OBJECT
private slots:
    void unsavedChangesAskSaveDiscardOrCancel_data();
    void unsavedChangesAskSaveDiscardOrCancel();
    void readOnlyLibraryNeverAsksToSave();
    void validateSaysWhyItIsOff_data();
    void validateSaysWhyItIsOff();
    void metronomeCancelKeepsTheSettings();
};

void EditorsAlikeTest::unsavedChangesAskSaveDiscardOrCancel_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("button");
    QTest::addColumn<SaveChoice>("choice");
    const std::pair<const char*, SaveChoice> choices[] = {{"Save", SaveChoice::Save},
                                                          {"Discard", SaveChoice::Discard},
                                                          {"Cancel", SaveChoice::Cancel}};
    // Three editors, three ways of leaving and three answers give 27 rows, such as "Schemas btnNew
    // Discard". An editor added to the table gets its nine rows by itself.
    for (int e = 0; e < static_cast<int>(Editors().size()); ++e)
        for (const char* button : {"btnClose", "btnNew", "another row"})
            for (const auto& [name, choice] : choices)
                QTest::addRow("%s %s %s", Editors()[e].Name, button, name)
                    << e << QString(button) << choice;
}

void EditorsAlikeTest::unsavedChangesAskSaveDiscardOrCancel() {
    QFETCH(int, editor);
    QFETCH(QString, button);
    QFETCH(SaveChoice, choice);
    const Editor& kind = Editors()[static_cast<std::size_t>(editor)];
    TestProgram p;
    // Added before the editor opens, so that its list is filled with the oboe already there.
    InstrumentRow oboe;
    oboe.Name = "Oboe";
    oboe.MinRange = 58;
    oboe.MaxRange = 91;
    p.Db().Instruments().Append(oboe); // every list has another row to go to
    SaveAnswers answers;
    answers.Choice = choice;
    // Declared after p and answers, so the dialog, which uses both, is destroyed before them.
    auto d = Shown(kind, p, answers);
    const QString before = kind.Stored(p);
    const QString untouched = kind.Shown(d.get());
    kind.Change(d.get());
    const QString typed = kind.Shown(d.get());
    // Without a visible change, the later checks that it survived a Cancel would prove nothing.
    QVERIFY(typed != untouched);

    if (button == "another row") {
        auto* list = Child<QListWidget>(d.get(), kind.List);
        // The item views take mouse events on their viewport, and visualItemRect is in its
        // coordinates. Item 1 is the second row, which must not be the one being edited.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
    } else {
        QTest::mouseClick(Child<QPushButton>(d.get(), qPrintable(button)), Qt::LeftButton);
    }
    // Exactly one: leaving must neither skip the question nor repeat it.
    QCOMPARE(answers.Asked, 1);
    QVERIFY(answers.Errors.isEmpty());
    const QString after = kind.Stored(p);
    if (choice == SaveChoice::Save)
        QVERIFY2(after != before, qPrintable(after));
    else
        QCOMPARE(after, before);
    if (choice == SaveChoice::Cancel) {
        // Back in the editor with the change still there, and still unsaved.
        QVERIFY(d->isVisible());
        QCOMPARE(kind.Shown(d.get()), typed);
        QTest::qWait(10); // a click held back from loading another row is let go
        QCOMPARE(kind.Shown(d.get()), typed);
        answers.Choice = SaveChoice::Discard;
        // The second question proves that the Cancel left the change marked as unsaved; Discard
        // then lets the editor close.
        QTest::mouseClick(Child<QPushButton>(d.get(), "btnClose"), Qt::LeftButton);
        QCOMPARE(answers.Asked, 2);
    }
    // After a Cancel the editor was closed by the second click, whichever button came first.
    // Otherwise only btnClose closes it: "btnNew" with Save leaves it open.
    const bool closing = button == "btnClose" || choice == SaveChoice::Cancel;
    QCOMPARE(d->isVisible(), !closing);
    // For the Cancel rows this also shows that the closing Discard stored nothing.
    QCOMPARE(kind.Stored(p), after);
}

void EditorsAlikeTest::readOnlyLibraryNeverAsksToSave() {
    TestProgram p;
    if (!p.ReopenReadOnly())
        QSKIP("this system lets the tests write a read-only file");
    for (const Editor& kind : Editors()) {
        // New for each editor, so that the count starts at 0 again while the read-only program is
        // shared.
        SaveAnswers answers;
        auto d = Shown(kind, p, answers);
        const QString before = kind.Stored(p);
        // The change is made all the same, to show that even an edited window closes without a
        // question.
        kind.Change(d.get());
        auto* validate = Child<QPushButton>(d.get(), "btnValidate");
        QVERIFY2(!validate->isEnabled(), kind.Name);
        QVERIFY2(validate->toolTip().contains("read-only"), qPrintable(validate->toolTip()));
        QTest::mouseClick(Child<QPushButton>(d.get(), "btnClose"), Qt::LeftButton);
        QVERIFY2(answers.Asked == 0, kind.Name);
        QVERIFY2(answers.Errors.isEmpty(), qPrintable(answers.Errors.join('|')));
        QVERIFY2(!d->isVisible(), kind.Name);
        QCOMPARE(kind.Stored(p), before);
    }
    // The scales editor stores each change at once: none is offered.
    SaveAnswers answers;
    TfmModes scales(p.Db(), answers);
    scales.show();
    // Being exposed is enough here: only button states and tooltips are read, and nothing needs
    // the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&scales));
    for (const char* name : {"btnNewCateg", "btnEditCateg", "btnDelCateg", "btnNewScale",
                             "btnEditScale", "btnDelScale"}) {
        auto* button = Child<QPushButton>(&scales, name);
        QVERIFY2(!button->isEnabled(), name);
        QVERIFY2(button->toolTip().contains("read-only"), name);
    }
}

void EditorsAlikeTest::validateSaysWhyItIsOff_data() {
    using Edit = std::function<void(QDialog*)>;
    QTest::addColumn<int>("editor");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("why");
    // Serves both editors: each has one of the two fields, and the search for the other gives
    // null. Two blanks rather than an empty text check that a name made of spaces counts as
    // missing.
    const Edit noName = [](QDialog* d) {
        for (const char* name : {"edtInstName", "edtName"})
            if (auto* field = d->findChild<QLineEdit*>(name))
                field->setText("  ");
    };
    QTest::newRow("instrument without name") << 0 << noName << "Type a name for the instrument";
    // The limit case: both boxes stand on the same index, so the range is refused when its ends
    // are equal and not only when they are crossed.
    QTest::newRow("range upside down") << 0 << Edit([](QDialog* d) {
        Child<QComboBox>(d, "cbxRangeHigh")
            ->setCurrentIndex(Child<QComboBox>(d, "cbxRangeLow")->currentIndex());
    }) << "The lowest note must be below the highest";
    QTest::newRow("schema without name") << 1 << noName << "Type a name for the schema";
    // The first figure, "+2", is accepted; the message must quote only the faulty one, "x".
    QTest::newRow("figure that is not a distance")
        << 1 << Edit([](QDialog* d) { Field(d, "edtUpSchema")->setText("+2 x"); })
        << "\"x\" is not a distance";
    QTest::newRow("schema without its step")
        << 1 << Edit([](QDialog* d) { Field(d, "edtDownStep")->clear(); }) << "Type both steps";
}

void EditorsAlikeTest::validateSaysWhyItIsOff() {
    using Edit = std::function<void(QDialog*)>;
    QFETCH(int, editor);
    QFETCH(Edit, edit);
    QFETCH(QString, why);
    TestProgram p;
    SaveAnswers answers;
    auto d = Shown(Editors()[static_cast<std::size_t>(editor)], p, answers);
    edit(d.get());
    auto* validate = Child<QPushButton>(d.get(), "btnValidate");
    QVERIFY(!validate->isEnabled());
    // Only the start is compared, so a message may go on after the expected words.
    QVERIFY2(validate->toolTip().startsWith(why), qPrintable(validate->toolTip()));
    // Closing drops what cannot be stored without asking.
    QTest::mouseClick(Child<QPushButton>(d.get(), "btnClose"), Qt::LeftButton);
    QCOMPARE(answers.Asked, 0);
}

void EditorsAlikeTest::metronomeCancelKeepsTheSettings() {
    TestProgram p;
    TfrmScales& w = p.Start();
    // Set up before the trigger, because it has to act on the dialog that the trigger opens.
    OnNextModal([](QWidget* d) {
        Child<QSlider>(d, "slideT1")->setValue(20);
        Child<QComboBox>(d, "cbxTimeBase")->setCurrentIndex(0);
        QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    });
    Child<QAction>(&w, "actMetronome")->trigger();
    // Neither the 20 nor the index 0 picked in the dialog may reach the stored settings.
    QCOMPARE(p.Db().ReadConfigInt("KeyMetro1"), -1);
    QCOMPARE(p.Db().ReadConfigInt("KeyTimebase"), -1);
    // The window's own copy must be unchanged too. The cast is there because QCOMPARE wants the
    // same type on both sides.
    QCOMPARE(w.MetroAccents()[0], std::uint8_t(80));
}

QTEST_MAIN(EditorsAlikeTest)
#include "EditorsAlikeTest.moc"
