// The main window's Preview: where it is offered, and how it fails without a sound font or an
// audio output (this machine has none that a test may use) without playing or hanging.

#include "app/AppFixture.h"
#include "app/PreviewControl.h"
#include "audio/SoundFont.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace orvanel;
using namespace orvanel::test;

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void offeredInTheToolbarAndFileMenuWithF5();
    void failuresAreToldOnceAndLeaveItStopped();
};

void PreviewTest::offeredInTheToolbarAndFileMenuWithF5() {
    TestProgram p;
    TfrmScales& w = p.Start();
    QAction* preview = Child<QAction>(&w, "actPreview");
    QCOMPARE(preview->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(!preview->isEnabled()); // no instrument chosen yet
    w.SetInstrumentID(p.Ids().Flute);
    QVERIFY(preview->isEnabled());
    QVERIFY(Child<QToolBar>(&w, "ToolBar1")->actions().contains(preview));
    QVERIFY(w.menuBar()->actions().front()->menu()->actions().contains(preview));
}

void PreviewTest::failuresAreToldOnceAndLeaveItStopped() {
    struct Case {
        std::string soundFont; // the setting; empty: the default font
        QString error;
    };
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    const std::string missing = (p.Folder() / "none.sf2").string();
    for (const Case& c : {Case{missing, QString::fromStdString("sound font not found: " + missing)},
                          Case{"", "no audio output could be opened for the preview"}}) {
        p.Db().WriteConfigString(kSoundFontSetting, c.soundFont);
        TfrmScales& w = p.Start();
        auto* control = w.findChild<PreviewControl*>();
        QVERIFY(control);
        control->SetAudioDriver("file"); // a driver that cannot take the preview's sound
        p.Prompts().Errors.clear();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(p.Prompts().Errors.size(), 1);
        QVERIFY2(p.Prompts().Errors.front().startsWith(c.error), qPrintable(p.Prompts().Errors.front()));
        QVERIFY(!control->Playing());
        QVERIFY(!Child<QAction>(&w, "actPreview")->isChecked());
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
