// The Score window: the circle of the current choices engraved by LilyPond in the background,
// page by page; its opening's page shown first; what it says when lilypond is missing.

#include "windows/ScoreWindow.h"

#include "app/AppFixture.h"
#include "app/ScoreControl.h"
#include "export/Engraving.h"
#include "export/LilyPondLookup.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>
#include <QToolBar>
#include <atomic>
#include <memory>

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

// A page told apart by its width: SVG, or PNG where the windows draw no SVG.
QByteArray SvgPage(int width) {
#ifdef ORVANEL_NO_QT_SVG
    QImage image(width, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
#else
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"100\"/>")
        .arg(width)
        .toUtf8();
#endif
}

// Engraves "opening" at once into one page; anything else into three pages once released, or
// not at all once cancelled.
struct GatedEngraver {
    std::atomic<bool> release{false};
    std::atomic<int> cancelled{0};
    std::atomic<int> wholeNiceness{-1};
    std::vector<QByteArray> operator()(const std::string& input, const std::atomic<bool>* cancel,
                                       int niceness) {
        if (input == "opening")
            return {SvgPage(101)};
        wholeNiceness = niceness;
        while (!release && !cancel->load())
            QThread::msleep(5);
        if (cancel->load()) {
            ++cancelled;
            throw EngravingCancelled();
        }
        return {SvgPage(201), SvgPage(202), SvgPage(203)};
    }
};

} // namespace

class ScoreWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsPagesOfTheCircleAndFollowsTheChoices();
    void saysSoWithoutLilyPond();
    void showsTheOpeningUntilTheWholeIsThere();
    void findLilyPondRemembersTheChosenProgram();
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
    QVERIFY2(score->ErrorText().contains("lilypond is not installed", Qt::CaseInsensitive),
             qPrintable(score->ErrorText()));
    QCOMPARE(score->PageCount(), 0);
    QVERIFY(!Child<QAction>(score, "actExportPdf")->isEnabled());
    QVERIFY(p.Prompts().Errors.isEmpty());
    QVERIFY(Child<QAction>(&w, "actPreview")->isEnabled());
}

void ScoreWindowTest::showsTheOpeningUntilTheWholeIsThere() {
    FakePrompts prompts;
    GatedEngraver engraver;
    auto score = std::make_unique<TfmScore>(prompts);
    score->SetEngraver([&](const std::string& input, const std::atomic<bool>* cancel,
                           int niceness) { return engraver(input, cancel, niceness); });
    auto* page = Child<QLabel>(score.get(), "lblPage");
    QAction* exportPdf = Child<QAction>(score.get(), "actExportPdf");

    // The opening's page, with the rest still coming: no PDF of a part of the score.
    score->ShowScore("whole", "opening");
    QTRY_VERIFY(score->ShowsOpening());
    QVERIFY(score->IsEngraving());
    QCOMPARE(score->PageCount(), 1);
    QCOMPARE(page->text(), QString("Page 1 of ..."));
    QTRY_COMPARE(engraver.wholeNiceness.load(), kWholeBesideOpening); // gives way to the opening
    QVERIFY(!exportPdf->isEnabled());
    QVERIFY(!Child<QAction>(score.get(), "actNextPage")->isEnabled());

    // The whole replaces it.
    engraver.release = true;
    QTRY_VERIFY(!score->IsEngraving());
    QVERIFY(!score->ShowsOpening());
    QCOMPARE(score->PageCount(), 3);
    QCOMPARE(page->text(), QString("Page 1 of 3"));
    QVERIFY(exportPdf->isEnabled());

    // A reader on page 3 stays there: the new opening has no page 3, so the old pages stay
    // until the new whole's are there. A newer score ends both runs of the one it supersedes.
    score->GoToPage(2);
    engraver.release = false;
    score->ShowScore("whole", "opening");
    score->ShowScore("whole", "opening");
    QTRY_COMPARE(engraver.cancelled.load(), 1);
    QVERIFY(!score->ShowsOpening());
    QCOMPARE(page->text(), QString("Page 3 of 3"));
    engraver.release = true;
    QTRY_VERIFY(!score->IsEngraving());
    QCOMPARE(page->text(), QString("Page 3 of 3"));

    // Closed while engraving: its run ends.
    engraver.release = false;
    score->ShowScore("whole", "opening");
    score.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(engraver.cancelled.load(), 2);
}

QTEST_MAIN(ScoreWindowTest)
// "Find LilyPond..." (offered where LilyPond is a separate install: Windows) remembers the
// program chosen and engraves with it; a cancelled choice changes nothing.
void ScoreWindowTest::findLilyPondRemembersTheChosenProgram() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    TfmScore* score = OpenScore(w);
    QVERIFY(score);
#ifdef _WIN32
    QVERIFY(Child<QAction>(score, "actFindLilyPond")->isVisible());
#else
    QVERIFY(!Child<QAction>(score, "actFindLilyPond")->isVisible());
#endif
    const QString chosen =
        QString::fromStdString((p.Folder() / "LilyPond" / "lilypond.exe").string());
    for (const QString& answer : {chosen, QString()}) {
        QString caption;
        score->SetAskProgram([&](QWidget*, const QString& c, const QString&, const QString&) {
            caption = c;
            return answer;
        });
        Child<QAction>(score, "actFindLilyPond")->trigger();
        QCOMPARE(caption, QString("Where is lilypond.exe?"));
        QCOMPARE(QString::fromStdString(p.Db().ReadConfigString(kLilyPondSetting)), chosen);
        QCOMPARE(QString::fromStdString(ChosenLilyPond().string()), chosen);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!score->IsEngraving(), kEngravingWaitMs);
    SetChosenLilyPond({});
}

#include "ScoreWindowTest.moc"
