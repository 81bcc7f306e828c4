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
    void ShowError(QWidget*, const QString& message) override { errors.append(message); }
    bool Confirm(QWidget*, const QString& question) override {
        asked.append(question);
        if (yes.empty())
            return false;
        const bool answer = yes.front();
        yes.pop_front();
        return answer;
    }
    std::deque<bool> yes;
    QStringList asked;
    QStringList errors;
};

SchemaRow Schema(const char* name, Bytes up, Bytes down, int stepUp = 1, int stepDown = 1) {
    SchemaRow row;
    row.Name = name;
    row.SemiTonesUp = std::move(up);
    row.SemiTonesDown = std::move(down);
    row.StepUp = static_cast<std::int16_t>(stepUp);
    row.StepDown = static_cast<std::int16_t>(stepDown);
    return row;
}

// A library with the given schemas and the editor open on it, shown and active.
struct Editor {
    // No rows: the starter library the program comes with.
    explicit Editor(const std::vector<SchemaRow>& rows, bool starter = false) {
        if (starter) {
            const std::string command = std::string(ORVANEL_MKLIB) + " '" + ORVANEL_STARTER_SQL +
                                        "' '" + TdmDB::PathIn(dir.Path()).string() + "' >/dev/null";
            if (std::system(command.c_str()) != 0)
                qFatal("cannot make the starter library");
        } else {
            TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path()));
        }
        db = std::make_unique<TdmDB>(dir.Path());
        for (const SchemaRow& r : rows)
            db->Schemas().Append(r);
        window = std::make_unique<TfmSchemas>(*db, prompts);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("editor window not active");
    }
    QLineEdit* Field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QListWidget* List() const { return window->findChild<QListWidget*>("vtSchemas"); }
    QString Status() const {
        return window->findChild<QStatusBar*>("StatusBar1")->currentMessage();
    }
    // Types into a field as the user does: focus it, replace its text.
    void Type(const char* name, const QString& text) const {
        QLineEdit* f = Field(name);
        f->setFocus();
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            QTest::keyClicks(f, text);
    }
    void Leave() const { Button("btnClose")->setFocus(); }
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

    test::TempDir dir;
    std::unique_ptr<TdmDB> db;
    Answers prompts;
    std::unique_ptr<TfmSchemas> window;
};

} // namespace

class SchemasEditorTest : public QObject {
    Q_OBJECT
private slots:
    void leavingAFigureNormalisesAndMirrors() {
        Editor e({Schema("Thirds", {0x02, 0xFF}, {0xFE, 0x01})});
        e.Click("btnNew");
        e.Type("edtUpSchema", "2 2 -3 1");
        QCOMPARE(e.Status(), QString::fromUtf8("Saisissez la distance qui sépare chaque note de la "
                                               "précédente"));
        e.Leave();
        QCOMPARE(e.Field("edtUpSchema")->text(), "+2 +2 -3 +1");
        QCOMPARE(e.Field("edtDownSchema")->text(), "-2 -2 +3 -1");
        // A figure left in the other field with text in the first does not touch the first.
        e.Type("edtDownSchema", "-1");
        e.Leave();
        QCOMPARE(e.Field("edtUpSchema")->text(), "+2 +2 -3 +1");
        QCOMPARE(e.Field("edtDownSchema")->text(), "-1");
    }

    void leavingAStepKeepsADigit() {
        const struct {
            const char* typed;
            const char* left;
        } cases[] = {{"", "1"}, {"x", "1"}, {"0", "0"}, {"7", "7"}};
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
        QVERIFY(!e.Button("btnValidate")->isEnabled());
        QVERIFY(!e.Button("btnDelete")->isEnabled());

        const QString longName(160, QChar('n'));
        e.Type("edtName", longName);
        QVERIFY(!e.Button("btnValidate")->isEnabled()); // no figure yet
        e.Type("edtUpSchema", "+2 -1");
        e.Type("edtUpStep", "0");
        e.Click("btnValidate");

        const std::vector<SchemaRow> rows = e.db->Schemas().List();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].Name, std::string(150, 'n'));
        QCOMPARE(rows[0].SemiTonesUp, (Bytes{0x02, 0xFF}));
        QCOMPARE(rows[0].SemiTonesDown, (Bytes{0xFE, 0x01}));
        QCOMPARE(rows[0].StepUp, std::int16_t(0));
        QCOMPARE(rows[0].StepDown, std::int16_t(1));
        QCOMPARE(e.Rows(), QStringList{QString(150, QChar('n'))});
        QCOMPARE(e.List()->currentRow(), 0);
        QVERIFY(e.List()->hasFocus());
        QVERIFY(!e.window->NewEntry());
        QVERIFY(e.Button("btnDelete")->isEnabled());
        QVERIFY(!e.Button("btnValidate")->isEnabled());
    }

    void zeroDistanceSurvivesARename() {
        Editor e({Schema("Still", {0x00}, {}, 3, 0)});
        QCOMPARE(e.Status(), "schema = distances between notes | step = distance between 2 groups "
                             "of notes");
        QCOMPARE(e.Field("edtUpSchema")->text(), "0");
        QCOMPARE(e.Field("edtUpStep")->text(), "3");
        QCOMPARE(e.Field("edtDownStep")->text(), "0");
        e.Type("edtName", "Still water");
        e.Click("btnValidate");
        const std::optional<SchemaRow> row = e.db->Schemas().Find(e.db->Schemas().IDs().at(0));
        QCOMPARE(row->Name, std::string("Still water"));
        QCOMPARE(row->SemiTonesUp, Bytes{0x00});
        QCOMPARE(row->SemiTonesDown, Bytes{});
        QCOMPARE(e.Rows(), QStringList{"Still water"});
    }

    void unsavedChangesOnEnteringTheList() {
        // Yes stores the changes; No shows the stored schema again; New never asks.
        for (const bool yes : {true, false}) {
            Editor e({Schema("A", {0x01}, {0xFF}), Schema("B", {0x02}, {0xFE})});
            e.prompts.yes = {yes};
            e.Type("edtName", "A2");
            e.ClickRow(1);
            QCOMPARE(e.prompts.asked, QStringList{"Save changes ?"});
            QCOMPARE(e.db->Schemas().List().at(0).Name, std::string(yes ? "A2" : "A"));
            QCOMPARE(e.Rows(), (QStringList{yes ? "A2" : "A", "B"}));
            QCOMPARE(e.Field("edtName")->text(), "B");
            QCOMPARE(e.Status(), "Choose a schema to edit");

            e.Type("edtName", "B2");
            e.Click("btnNew");
            e.List()->setFocus();
            QCOMPARE(e.prompts.asked.size(), 1);
            QCOMPARE(e.db->Schemas().List().at(1).Name, std::string("B"));
        }
    }

    void duplicateStoresACopyOnceNamed() {
        Editor e({Schema("Walk", {0x02, 0x02, 0xFD, 0x01}, {0xFE}, 2, 3)});
        e.Click("btnDuplicate");
        QVERIFY(e.window->NewEntry());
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
        QCOMPARE(rows[1].SemiTonesUp, rows[0].SemiTonesUp);
        QCOMPARE(rows[1].StepDown, std::int16_t(3));
        QCOMPARE(e.Rows(), (QStringList{"Walk", "Walk 2"}));
        QCOMPARE(e.List()->currentRow(), 1);
    }

    void deleteRemovesTheCurrentSchema() {
        Editor e({Schema("A", {0x01}, {}), Schema("B", {0x02}, {})});
        e.ClickRow(1);
        e.Click("btnDelete");
        QCOMPARE(e.Rows(), QStringList{"A"});
        QCOMPARE(e.db->Schemas().List().size(), std::size_t(1));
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
        QCOMPARE(sqlite3_exec(e.db->Handle(), "DROP TABLE tblSchemas", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        e.Type("edtName", "A2");
        e.Click("btnValidate");
        QCOMPARE(e.prompts.errors.size(), 1);
        e.Click("btnDelete");
        QCOMPARE(e.prompts.errors.size(), 2);
        e.ClickRow(1); // the question (answered No) and the clicked row both fail to read
        QCOMPARE(e.prompts.errors.size(), 4);
        QCOMPARE(e.Rows(), (QStringList{"A", "B"}));
        QVERIFY(e.window->isVisible());
    }

    // Every starter schema is shown, survives leaving its fields, and is stored back unchanged
    // after a rename.
    void starterSchemasRoundTrip() {
        Editor e({}, true);
        const std::vector<SchemaRow> before = e.db->Schemas().List();
        QVERIFY(!before.empty());
        QCOMPARE(e.List()->count(), int(before.size()));
        for (int i = 0; i < int(before.size()); ++i) {
            e.ClickRow(i);
            QCOMPARE(e.Field("edtName")->text(), FromUtf8(before[i].Name));
            for (const char* field : {"edtUpSchema", "edtUpStep", "edtDownSchema", "edtDownStep"})
                e.Field(field)->setFocus();
            e.Leave();
            e.Type("edtName", FromUtf8(before[i].Name) + "!");
            if (e.Button("btnValidate")->isEnabled())
                e.Click("btnValidate");
            const SchemaRow after = *e.db->Schemas().Find(before[i].ID);
            QCOMPARE(after.SemiTonesUp, before[i].SemiTonesUp);
            QCOMPARE(after.SemiTonesDown, before[i].SemiTonesDown);
            QCOMPARE(after.StepUp, before[i].StepUp);
            QCOMPARE(after.StepDown, before[i].StepDown);
            const bool hasFigure = !after.SemiTonesUp.empty() || !after.SemiTonesDown.empty();
            QCOMPARE(after.Name == before[i].Name + "!", hasFigure);
        }
        QCOMPARE(e.db->Schemas().IDs().size(), before.size());
    }

    // Escape closes at once from any control, without asking about unsaved changes.
    void escapeCloses() {
        for (const char* control : {"edtName", "edtUpSchema", "vtSchemas"}) {
            Editor e({Schema("A", {0x01}, {0xFF})});
            e.Type("edtName", "changed");
            QWidget* target = e.window->findChild<QWidget*>(control);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            QVERIFY2(!e.window->isVisible(), control);
            QCOMPARE(e.db->Schemas().List().at(0).Name, std::string("A"));
        }
    }

    void screenshot() {
        const QByteArray file = qgetenv("ORVANEL_SCHEMAS_SHOT");
        if (file.isEmpty())
            QSKIP("set ORVANEL_SCHEMAS_SHOT to a PNG path to take a picture");
        // ORVANEL_SCHEMAS_QM: a catalogue to show the window in (e.g. the French one).
        QTranslator catalogue;
        if (catalogue.load(QString::fromUtf8(qgetenv("ORVANEL_SCHEMAS_QM"))))
            QCoreApplication::installTranslator(&catalogue);
        Editor e({Schema("Thirds up", {0x02, 0xFE, 0x02}, {0xFE, 0x02, 0xFE}, 1, 1),
                  Schema("Four notes", {0x02, 0x02, 0xFD, 0x01}, {0xFE, 0xFE, 0x03, 0xFF}, 2, 2)});
        QVERIFY(e.window->grab().save(QString::fromUtf8(file)));
    }
};

QTEST_MAIN(SchemasEditorTest)
#include "SchemasEditorTest.moc"
