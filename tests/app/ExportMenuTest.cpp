// The File menu's exports: the sheet music and MIDI file of the window's current choices,
// for the single key and the circle, the remembered folder, cancelling and failures.

#include "app/ExportMenu.h"

#include "app/AppFixture.h"
#include "export/ExerciseExport.h"
#include "practice/PracticeSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// Answers the save-file dialogs in the user's place and records what they proposed.
struct FileAnswers {
    std::deque<QString> Files;
    QStringList Proposed;
    void Attach(ExportMenu* menu) {
        menu->SetAskFile([this](QWidget*, const QString&, const QString& proposed, const QString&) {
            Proposed << proposed;
            if (Files.empty())
                return QString();
            const QString f = Files.front();
            Files.pop_front();
            return f;
        });
    }
};

QString InFolder(const std::filesystem::path& folder, const char* name) {
    // Qt's separators, as the program's file names have them on every system.
    return QDir::fromNativeSeparators(QString::fromStdString((folder / name).string()));
}

QAction* MenuAction(TfrmScales& w, const char* menu, int index) {
    return Child<QMenu>(&w, menu)->actions().at(index);
}

} // namespace

class ExportMenuTest : public QObject {
    Q_OBJECT
private slots:
    void fileMenuOffersBothExports();
    void exportsTheCurrentChoicesOfTheKeyOrTheCircle();
    void cancelAndFailuresWriteNothing();
    void unavailableWithoutAllFourChoices();
};

void ExportMenuTest::fileMenuOffersBothExports() {
    TestProgram p;
    TfrmScales& w = p.Start();
    QStringList titles;
    for (QAction* a : w.menuBar()->actions().front()->menu()->actions())
        if (a->menu())
            titles << a->text();
    QCOMPARE(titles, QStringList({"Export sheet music...", "Export MIDI..."}));
    for (const char* menu : {"mnuExportSheet", "mnuExportMidi"}) {
        QCOMPARE(MenuAction(w, menu, 0)->text(), QString("Single key"));
        QCOMPARE(MenuAction(w, menu, 1)->text(), QString("Circle"));
    }
}

void ExportMenuTest::exportsTheCurrentChoicesOfTheKeyOrTheCircle() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    Child<QComboBox>(&w, "cbxNoteBase")->setCurrentIndex(2);  // D
    Child<QComboBox>(&w, "cbxBiabStyle")->setCurrentIndex(1); // 4/4
    Child<QLineEdit>(&w, "edtTempo")->setText("132");
    FileAnswers answers;
    answers.Attach(w.findChild<ExportMenu*>());
    const std::filesystem::path out = p.Folder() / "out";
    std::filesystem::create_directories(out);
    answers.Files = {InFolder(out, "key.musicxml"), InFolder(out, "circle"),
                     InFolder(out, "key.mid")};

    // Each export says what it wrote, with the extension it was given.
    const auto native = [&out](const char* name) {
        return QDir::toNativeSeparators(InFolder(out, name));
    };
    const std::vector<std::pair<QAction*, QString>> exports = {
        {MenuAction(w, "mnuExportSheet", 0), "Sheet music written: " + native("key.musicxml")},
        {MenuAction(w, "mnuExportSheet", 1), "Sheet music written: " + native("circle.musicxml")},
        {MenuAction(w, "mnuExportMidi", 0), "MIDI file written: " + native("key.mid")},
    };
    for (const auto& [action, said] : exports) {
        action->trigger();
        QCOMPARE(w.statusBar()->currentMessage(), said);
    }
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));

    // The same files as an export of these choices made without the window.
    GenerationParams params;
    params.ModeID = Child<QComboBox>(&w, "cbxMode")->currentData().toInt();
    params.SchemaID = Child<QComboBox>(&w, "cbxSchema")->currentData().toInt();
    params.PatternID = w.PatternIDs().at(Child<QComboBox>(&w, "cbxRhythms")->currentIndex());
    params.InstrumentID = p.Ids().Flute;
    params.Tonics = {2};
    params.Choruses = Child<QLineEdit>(&w, "edtChorus")->text().toInt();
    params.Tempo = 132;
    params.BeatsPerBar = 4;
    params.SilenceBars = w.SilenceBars();
    const PracticeRun practice{ReadPracticeSettings(p.Db()), 0};
    ExportExercise(p.Db(), params, practice, {out / "expected.musicxml", out / "expected.mid"});
    params.Tonics = w.CircleTonics();
    ExportExercise(p.Db(), params, practice, {out / "expected-circle.musicxml", {}});
    QVERIFY(ReadFile(out / "key.musicxml") == ReadFile(out / "expected.musicxml"));
    QVERIFY(ReadFile(out / "key.mid") == ReadFile(out / "expected.mid"));
    // A name without extension gets the format's.
    QVERIFY(ReadFile(out / "circle.musicxml") == ReadFile(out / "expected-circle.musicxml"));

    // The first dialog proposes the home folder, the next ones the folder used last, which
    // the next run remembers too.
    QCOMPARE(answers.Proposed.at(0), QDir::home().filePath("Orvanel.musicxml"));
    QCOMPARE(answers.Proposed.at(2), InFolder(out, "Orvanel.mid"));
    QCOMPARE(QDir::fromNativeSeparators(
                 QString::fromStdString(p.Db().ReadConfigString(kExportFolderSetting))),
             QDir::fromNativeSeparators(QString::fromStdString(out.string())));
}

void ExportMenuTest::cancelAndFailuresWriteNothing() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    FileAnswers answers;
    answers.Attach(w.findChild<ExportMenu*>());
    MenuAction(w, "mnuExportMidi", 0)->trigger(); // cancelled
    QVERIFY(p.Prompts().Errors.isEmpty());
    QVERIFY(!w.statusBar()->currentMessage().contains("written"));
    QVERIFY(p.Db().ReadConfigString(kExportFolderSetting).empty());

    const std::filesystem::path missing = p.Folder() / "missing";
    answers.Files = {InFolder(missing, "x.mid")};
    MenuAction(w, "mnuExportMidi", 1)->trigger();
    // The message names the file; the system's reason may follow.
    QCOMPARE(p.Prompts().Errors.size(), 1);
    QVERIFY2(
        p.Prompts().Errors[0].startsWith("cannot write the file " + InFolder(missing, "x.mid")),
        qPrintable(p.Prompts().Errors[0]));
    QVERIFY(!std::filesystem::exists(missing));
    QVERIFY(p.Db().ReadConfigString(kExportFolderSetting).empty());
}

void ExportMenuTest::unavailableWithoutAllFourChoices() {
    TestProgram p; // no instrument chosen
    TfrmScales& w = p.Start();
    QVERIFY(!Child<QMenu>(&w, "mnuExportSheet")->isEnabled());
    QVERIFY(!Child<QMenu>(&w, "mnuExportMidi")->isEnabled());
    w.SetInstrumentID(p.Ids().Flute);
    QVERIFY(Child<QMenu>(&w, "mnuExportSheet")->isEnabled());
}

QTEST_MAIN(ExportMenuTest)
#include "ExportMenuTest.moc"
