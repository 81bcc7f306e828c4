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
#include <mutex>
#include <optional>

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
// not at all once cancelled. Records the order of the inputs it was given.
struct GatedEngraver {
    std::atomic<bool> release{false};
    std::atomic<int> cancelled{0};
    std::mutex mutex;
    std::vector<std::string> inputs;
    std::vector<QByteArray> operator()(const std::string& input, const std::atomic<bool>* cancel) {
        {
            const std::lock_guard lock(mutex);
            inputs.push_back(input);
        }
        if (input == "opening")
            return {SvgPage(101)};
        while (!release && !cancel->load())
            QThread::msleep(5);
        if (cancel->load()) {
            ++cancelled;
            throw EngravingCancelled();
        }
        return {SvgPage(201), SvgPage(202), SvgPage(203)};
    }
    std::vector<std::string> Inputs() {
        const std::lock_guard lock(mutex);
        return inputs;
    }
};

std::unique_ptr<TfmScore> GatedScore(FakePrompts& prompts, GatedEngraver& engraver) {
    auto score = std::make_unique<TfmScore>(prompts);
    score->SetEngraver([&](const std::string& input, const std::atomic<bool>* cancel) {
        return engraver(input, cancel);
    });
    score->resize(400, 500);
    score->show();
    return score;
}

// The first paint of the Score window's placeholder: the window's title then.
struct PlaceholderPaint : QObject {
    std::optional<QString> title;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "lblScoreMessage" && !title)
            title = static_cast<QWidget*>(watched)->window()->windowTitle();
        return false;
    }
};

} // namespace

class ScoreWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsPagesOfTheCircleAndFollowsTheChoices();
    void saysSoWithoutLilyPond();
    void paintsItsPlaceholderAtOnce();
    void showsTheOpeningUntilTheWholeIsThere();
    void neverShowsAnEarlierScoreAsCurrent();
    void aChangeCancelsTheEngravingUnderWay();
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
    QTRY_VERIFY(score->IsEngraving()); // the window is there at once, the pages follow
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
    if (tmp.isEmpty())
        qunsetenv("TMPDIR");
    else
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
    QTRY_VERIFY_WITH_TIMEOUT(!score->ErrorText().isEmpty(), kEngravingWaitMs);
    qputenv("PATH", path);
    QVERIFY2(score->ErrorText().contains("lilypond is not installed", Qt::CaseInsensitive),
             qPrintable(score->ErrorText()));
    QCOMPARE(score->PageCount(), 0);
    QVERIFY(!Child<QAction>(score, "actExportPdf")->isEnabled());
    QVERIFY(p.Prompts().Errors.isEmpty());
    QVERIFY(Child<QAction>(&w, "actPreview")->isEnabled());
}

// The window is there, painted with its placeholder, before the score is even built.
void ScoreWindowTest::paintsItsPlaceholderAtOnce() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    PlaceholderPaint paint;
    qApp->installEventFilter(&paint);
    QPointer<TfmScore> score = OpenScore(w);
    QVERIFY(score && score->isVisible());
    auto* message = Child<QLabel>(score, "lblScoreMessage");
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QString("Engraving the score with LilyPond..."));
    QCOMPARE(score->ErrorText(), QString());
    QTRY_VERIFY(paint.title.has_value());
    qApp->removeEventFilter(&paint);
    QCOMPARE(*paint.title, QString("Score"));     // the exercise was not built yet
    QTRY_VERIFY(score->windowTitle() != "Score"); // and is built next
    score->close();
    QThreadPool::globalInstance()->waitForDone();
}

void ScoreWindowTest::showsTheOpeningUntilTheWholeIsThere() {
    FakePrompts prompts;
    GatedEngraver engraver;
    auto score = GatedScore(prompts, engraver);
    auto* page = Child<QLabel>(score.get(), "lblPage");
    QAction* exportPdf = Child<QAction>(score.get(), "actExportPdf");

    // The opening's page, with the rest still coming: no PDF of a part of the score. The whole
    // is engraved after the opening, not beside it.
    score->ShowScore("whole", "opening");
    QTRY_VERIFY(score->ShowsOpening());
    QVERIFY(score->IsEngraving());
    QVERIFY(!score->ShowsStalePages());
    QCOMPARE(score->PageCount(), 1);
    QCOMPARE(page->text(), QString("Page 1 of ..."));
    QVERIFY(!exportPdf->isEnabled());
    QVERIFY(!Child<QAction>(score.get(), "actNextPage")->isEnabled());
    QTRY_COMPARE(engraver.Inputs(), (std::vector<std::string>{"opening", "whole"}));

    // The whole replaces it.
    engraver.release = true;
    QTRY_VERIFY(!score->IsEngraving());
    QVERIFY(!score->ShowsOpening());
    QCOMPARE(score->PageCount(), 3);
    QCOMPARE(page->text(), QString("Page 1 of 3"));
    QVERIFY(exportPdf->isEnabled());

    // A reader on page 3 stays there, the page covered: the new opening has no page 3, so the
    // old pages stay until the new whole's are there.
    score->GoToPage(2);
    engraver.release = false;
    score->ShowScore("whole", "opening");
    QTRY_COMPARE(engraver.Inputs().size(), std::size_t(4));
    QVERIFY(score->ShowsStalePages());
    QVERIFY(!score->ShowsOpening());
    engraver.release = true;
    QTRY_VERIFY(!score->IsEngraving());
    QVERIFY(!score->ShowsStalePages());
    QCOMPARE(page->text(), QString("Page 3 of 3"));
}

// From the moment the choices change until the new score's first page, the pages shown are
// covered with "Updating...", say no page number and give no PDF; a failed engraving says so in
// place of the old pages.
void ScoreWindowTest::neverShowsAnEarlierScoreAsCurrent() {
    FakePrompts prompts;
    GatedEngraver engraver;
    engraver.release = true;
    auto score = GatedScore(prompts, engraver);
    auto* cover = Child<QLabel>(score.get(), "lblUpdating");
    auto* page = Child<QLabel>(score.get(), "lblPage");
    QAction* exportPdf = Child<QAction>(score.get(), "actExportPdf");
    score->ShowScore("whole");
    QTRY_VERIFY(!score->IsEngraving());
    QVERIFY(!cover->isVisible());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool stale;
    };
    const std::vector<Step> steps{
        {"the choices change", [&] { score->Supersede(); }, true},
        {"the new score is asked for",
         [&] {
             engraver.release = false;
             score->ShowScore("whole", "opening");
         },
         true},
        {"its opening is there", [&] { QTRY_VERIFY(score->ShowsOpening()); }, false},
        {"its whole is there",
         [&] {
             engraver.release = true;
             QTRY_VERIFY(!score->IsEngraving());
         },
         false},
        {"the choices change again", [&] { score->Supersede(); }, true},
        {"that score fails",
         [&] {
             score->SetEngraver(
                 [](const std::string&, const std::atomic<bool>*) -> std::vector<QByteArray> {
                     throw EngravingError("lilypond could not engrave the score: bad");
                 });
             score->ShowScore("whole");
             QTRY_VERIFY(!score->IsEngraving());
         },
         false},
    };
    for (const Step& step : steps) {
        step.act();
        QVERIFY2(score->ShowsStalePages() == step.stale, step.what);
        QVERIFY2(cover->isVisible() == step.stale, step.what);
        if (step.stale) {
            QVERIFY2(page->text().isEmpty(), step.what);
            QVERIFY2(!exportPdf->isEnabled(), step.what);
            QCOMPARE(cover->text(), QString("Updating..."));
            QCOMPARE(cover->geometry(), score->centralWidget()->rect());
        }
    }
    QVERIFY2(score->ErrorText().contains("bad"), qPrintable(score->ErrorText()));
    QCOMPARE(score->PageCount(), 0);
}

// A change ends the engraving under way at once, whether the opening or the whole is being
// engraved; the new score's opening comes first again. Closing the window ends its run too.
void ScoreWindowTest::aChangeCancelsTheEngravingUnderWay() {
    FakePrompts prompts;
    GatedEngraver engraver;
    auto score = GatedScore(prompts, engraver);
    score->ShowScore("whole", "opening");
    QTRY_COMPARE(engraver.Inputs().size(), std::size_t(2)); // the whole, waiting
    score->Supersede();
    QTRY_COMPARE(engraver.cancelled.load(), 1);
    QVERIFY(!score->IsEngraving());
    score->ShowScore("whole");
    score->ShowScore("whole", "opening");
    QTRY_COMPARE(engraver.cancelled.load(), 2);
    QTRY_COMPARE(engraver.Inputs().size(), std::size_t(5));
    const std::vector<std::string> inputs = engraver.Inputs();
    QCOMPARE(std::count(inputs.begin(), inputs.end(), "opening"), 2);
    QCOMPARE(inputs.back(), std::string("whole"));

    score.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(engraver.cancelled.load(), 3);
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
