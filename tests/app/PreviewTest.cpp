// The main window's Preview: where it is offered, how it fails without a sound font or an
// audio output without playing or hanging, what the status bar shows while it plays, and what
// "Played it" records after it. This machine has no sound card: a test plays through ALSA's
// null device, which takes the sound as fast as the synthesiser makes it.

#include "app/AppFixture.h"
#include "app/AppTranslations.h"
#include "app/PreviewControl.h"
#include "audio/PerformanceCursor.h"
#include "audio/SoundFont.h"
#include "practice/PracticeLog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <fstream>
#include <vector>

using namespace orvanel;
using namespace orvanel::test;

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void offeredInTheToolbarAndFileMenuWithF5();
    void failuresAreToldOnceAndLeaveItStopped();
    void placeAndTempoInEnglishAndFrench();
    void statusShowsTheLadderTempoAndPlayedItRecordsThePreview();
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
    std::vector<Case> cases = {{"", "no audio output could be opened for the preview"}};
#ifndef _WIN32 // the Windows MIDI synthesizer has its own sounds: no sound font to miss
    cases.push_back({missing, QString::fromStdString("sound font not found: " + missing)});
#endif
    for (const Case& c : cases) {
        p.Db().WriteConfigString(kSoundFontSetting, c.soundFont);
        TfrmScales& w = p.Start();
        auto* control = w.findChild<PreviewControl*>();
        QVERIFY(control);
        control->SetAudioDriver("file"); // a driver that cannot take the preview's sound
        p.Prompts().Errors.clear();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(p.Prompts().Errors.size(), 1);
        QVERIFY2(p.Prompts().Errors.front().startsWith(c.error),
                 qPrintable(p.Prompts().Errors.front()));
        QVERIFY(!control->Playing());
        QVERIFY(!Child<QAction>(&w, "actPreview")->isChecked());
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }
}

void PreviewTest::placeAndTempoInEnglishAndFrench() {
    const struct {
        PlaybackPlace place;
        int tempo;
        QString english, french;
    } cases[] = {
        {{"", 0, 0, 90}, 90, "Preview: count-in, 90 bpm", "Écoute : décompte, 90 bpm"},
        {{"Eb", 3, 2, 120},
         132,
         "Preview: key Eb, bar 3, chorus 2, 132 bpm",
         "Écoute : tonalité Eb, mesure 3, chorus 2, 132 bpm"},
    };
    for (const auto& c : cases) {
        QCOMPARE(PreviewPlaceText(c.place, c.tempo), c.english);
        InstallTranslations(QLocale(QLocale::French, QLocale::France));
        const QString french = PreviewPlaceText(c.place, c.tempo);
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(french, c.french);
    }
}

// A tempo ladder over a circle of three keys: every place shown names the tempo of its chorus
// (the count-in the first's); "Played it" then records the circle the preview played at the
// tempo it had reached, not the Tempo box's.
void PreviewTest::statusShowsTheLadderTempoAndPlayedItRecordsThePreview() {
    TestProgram p;
    // ALSA's user configuration lies in HOME; the null device plays without a sound card.
    const QByteArray home = qgetenv("HOME");
    auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    std::ofstream(p.Folder() / ".asoundrc") << "pcm.!default { type null }\n";
    qputenv("HOME", QByteArray::fromStdString(p.Folder().string()));
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    p.Db().WriteConfigInt("KeyUseMetro", 1);
    p.Db().WriteConfigInt("KeyIdxCycles", 2);
    p.Db().WriteConfigString("KeyCycles", "07O00O02O03N"); // G C D
    const std::vector<int> ladder = {90, 120, 150};
    for (const auto& [name, value] : {std::pair{"KeyLadder", 1},
                                      {"KeyLadderStart", 90},
                                      {"KeyLadderTarget", 150},
                                      {"KeyLadderStep", 30},
                                      {"KeyLadderChoruses", 1}})
        p.Db().WriteConfigInt(name, value);
    TfrmScales& w = p.Start();
    Child<QLineEdit>(&w, "edtChorus")->setText("3");
    Child<QLineEdit>(&w, "edtTempo")->setText("100");
    auto* control = w.findChild<PreviewControl*>();
#ifdef _WIN32
    control->SetAudioDriver(kNoMidiOutput); // timed like the real output, heard nowhere
    const int playing = 240000;             // the whole circle in real time: 145 s
#else
    control->SetAudioDriver("alsa");
    const int playing = 120000;
#endif
    QSignalSpy shown(w.statusBar(), &QStatusBar::messageChanged);

    Child<QAction>(&w, "actPreview")->trigger();
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QTRY_VERIFY_WITH_TIMEOUT(!Child<QAction>(&w, "actPreview")->isChecked(), playing);
    const QRegularExpression place("^Preview: (count-in|key [A-G]b?, bar \\d+, chorus (\\d)), "
                                   "(\\d+) bpm$");
    int places = 0;
    for (const QList<QVariant>& message : shown) {
        const QString text = message.front().toString();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch m = place.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        const int chorus = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        QCOMPARE(m.captured(3).toInt(), ladder.at(static_cast<std::size_t>(chorus - 1)));
        ++places;
    }
    QVERIFY(places > 0);

    Child<QAction>(&w, "actPlayedIt")->trigger();
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Recorded in the practice log: Major Ionian - Plain - Flute, G C D at 150"));
    const std::vector<PracticeEntry> log = PracticeLog::In(p.Folder()).Entries();
    QCOMPARE(log.size(), std::size_t{1});
    QCOMPARE(log[0].Keys, (std::vector<int>{7, 0, 2}));
    QVERIFY(log[0].Circle);
    QCOMPARE(log[0].Tempo, 150);
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
