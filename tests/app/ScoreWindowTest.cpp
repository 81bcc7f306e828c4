// The Score window: the circle of the current choices engraved by LilyPond in the background,
// page by page; what it says when lilypond is missing.

#include "windows/ScoreWindow.h"

#include "app/AppFixture.h"
#include "app/ScoreControl.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>
#include <QToolBar>

using namespace orvanel;
using namespace orvanel::test;

namespace {

constexpr int kEngravingWaitMs = 120000; // LilyPond on a busy machine

bool HaveLilyPond() {
    return !QStandardPaths::findExecutable("lilypond").isEmpty();
}

TfmScore* OpenScore(TfrmScales& w) {
    Child<QAction>(&w, "actScore")->trigger();
    auto* control = w.findChild<ScoreControl*>();
    return control ? control->Window() : nullptr;
}

} // namespace

class ScoreWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsPagesOfTheCircleAndFollowsTheChoices();
    void saysSoWithoutLilyPond();
};

void ScoreWindowTest::showsPagesOfTheCircleAndFollowsTheChoices() {
    if (!HaveLilyPond())
        QSKIP("lilypond is not installed");
    TestProgram p;
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(p.Folder().string())); // LilyPond's folders
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    QAction* action = Child<QAction>(&w, "actScore");
    QVERIFY(Child<QToolBar>(&w, "ToolBar1")->actions().contains(action));
    QVERIFY(w.menuBar()->actions().front()->menu()->actions().contains(action));

    QPointer<TfmScore> score = OpenScore(w);
    QVERIFY(score);
    QVERIFY(score->isVisible());
    QVERIFY(score->IsEngraving()); // the window is there at once, the pages follow
    QTRY_VERIFY_WITH_TIMEOUT(!score->IsEngraving(), kEngravingWaitMs);
    QVERIFY2(score->PageCount() >= 2, qPrintable(score->ErrorText())); // twelve keys
    auto* page = Child<QLabel>(score, "lblPage");
    QCOMPARE(page->text(), QString("Page 1 of %1").arg(score->PageCount()));
    QVERIFY(!Child<QAction>(score, "actPreviousPage")->isEnabled());
    Child<QAction>(score, "actNextPage")->trigger();
    QCOMPARE(page->text(), QString("Page 2 of %1").arg(score->PageCount()));
    const double fit = score->Zoom();
    Child<QAction>(score, "actZoomIn")->trigger();
    QVERIFY(score->Zoom() > fit);
    Child<QAction>(score, "actFitWidth")->trigger();
    QCOMPARE(score->Zoom(), fit);

    // Export PDF... writes the engraved PDF where the user says.
    const QString pdf = QString::fromStdString((p.Folder() / "exercise").string());
    score->SetAskFile(
        [&](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
    QSignalSpy exported(score.data(), &TfmScore::PdfExported);
    Child<QAction>(score, "actExportPdf")->trigger();
    QVERIFY(exported.wait(kEngravingWaitMs));
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join('\n')));
    QCOMPARE(ReadFile((p.Folder() / "exercise.pdf")).substr(0, 5), std::string("%PDF-"));

    // Another mode: the window engraves it, titled with the new exercise.
    auto* mode = Child<QComboBox>(&w, "cbxMode");
    mode->setCurrentIndex((mode->currentIndex() + 1) % mode->count());
    QTRY_VERIFY(score->IsEngraving());
    QTRY_VERIFY_WITH_TIMEOUT(!score->IsEngraving(), kEngravingWaitMs);
    QVERIFY(score->PageCount() >= 1);
    QVERIFY2(score->windowTitle().contains(mode->currentText()), qPrintable(score->windowTitle()));

    // Closed while LilyPond works: the window goes, the main window carries on.
    mode->setCurrentIndex((mode->currentIndex() + 1) % mode->count());
    QTRY_VERIFY(score->IsEngraving());
    score->close();
    QTRY_VERIFY(score.isNull());
    QThreadPool::globalInstance()->waitForDone();
    qputenv("TMPDIR", tmp);
    for (const auto& entry : std::filesystem::directory_iterator(p.Folder()))
        QVERIFY2(!entry.path().filename().string().starts_with("orvanel-score-"),
                 "an engraving folder was left behind");
    QVERIFY(OpenScore(w));
}

void ScoreWindowTest::saysSoWithoutLilyPond() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir emptyBin;
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    TfmScore* score = OpenScore(w);
    QTRY_VERIFY_WITH_TIMEOUT(!score->IsEngraving(), kEngravingWaitMs);
    qputenv("PATH", path);
    QVERIFY2(score->ErrorText().contains("lilypond is not installed"),
             qPrintable(score->ErrorText()));
    QCOMPARE(score->PageCount(), 0);
    QVERIFY(!Child<QAction>(score, "actExportPdf")->isEnabled());
    QVERIFY(p.Prompts().Errors.isEmpty());
    QVERIFY(Child<QAction>(&w, "actPreview")->isEnabled());
}

QTEST_MAIN(ScoreWindowTest)
#include "ScoreWindowTest.moc"
