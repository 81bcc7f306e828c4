// Listening in the window: the practice options remember listening, the input and the clean
// chorus rule, and say plainly when no input is there; a listened preview, fed by a stand-in
// input that plays a take of the exercise with mistakes put in, colours the notes, gives each
// key's figures, lets the tempo climb only after a clean chorus and says why in the status
// bar; "Played it" then keeps the figures, and the take is kept beside the practice log. With
// a microphone, a stand-in feed plays a sound take of the exercise (FluidSynth, a wrong note
// put in) into the sound input in real time, as a capture device would.

#include "app/AppFixture.h"
#include "app/ListeningControl.h"
#include "app/ListeningInputs.h"
#include "app/LiveView.h"
#include "app/PreviewControl.h"
#include "audio/Synth.h"
#include "export/ExerciseExport.h"
#include "listening/InputDevices.h"
#include "listening/MidiTake.h"
#include "listening/SoundInput.h"
#include "listening/TakeRecording.h"
#ifndef _WIN32 // the microphone's take is rendered by FluidSynth, played at ALSA's pace
#include "app/RealTimePreview.h"
#include "listening/SoundTakes.h"
#endif
#include "practice/PracticeLog.h"
#include "windows/KeyTempoChart.h"
#include "windows/PracticeOptionsDialog.h"
#include "windows/PracticeWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <thread>

using namespace orvanel;
using namespace orvanel::test;

class ListeningTest : public QObject {
    Q_OBJECT
private slots:
    void optionsRememberListeningAndSayWhenNoInputIsThere();
    void noInputIsAClearMessageAndNothingPlays();
    void withThisMachinesOwnInputsNoneIsTheSameMessage();
    void aListenedPreviewClimbsOnlyAfterACleanChorus();
    void aMicrophoneIsHeardThroughTheWindow();
    void thePracticeWindowShowsCleanTempiAndTheWeakestKey();
};

void ListeningTest::optionsRememberListeningAndSayWhenNoInputIsThere() {
    InputLists inputs;
    inputs.Available = true;
    inputs.Midi = {"Keys A", "Keys B"};
    inputs.NoSound = "No microphone or line input was found: connect one (or choose a MIDI "
                     "input), then try again.";
    ListeningSettings remembered;
    remembered.MidiInput = "Keys B";
    PracticeSettings practice;
    practice.LadderOn = true;
    TfmPracticeOptions d(practice, nullptr, 0, remembered, inputs);
    QCOMPARE(Child<QComboBox>(&d, "cbxInput")->currentText(), QString("Keys B"));
    QVERIFY(!Child<QComboBox>(&d, "cbxInput")->isEnabled()); // listening off
    Child<QCheckBox>(&d, "chkListen")->setChecked(true);
    Child<QCheckBox>(&d, "chkClean")->setChecked(true);
    Child<QSpinBox>(&d, "edtCleanPercent")->setValue(90);
    Child<QSpinBox>(&d, "edtCleanMs")->setValue(25);
    Child<QCheckBox>(&d, "chkRecordTake")->setChecked(true);
    QVERIFY(Child<QLabel>(&d, "lblNoInput")->isHidden());
    Child<QRadioButton>(&d, "rbSound")->setChecked(true);
    QVERIFY(!Child<QLabel>(&d, "lblNoInput")->isHidden());
    QCOMPARE(Child<QLabel>(&d, "lblNoInput")->text(), QString::fromStdString(inputs.NoSound));
    QCOMPARE(Child<QComboBox>(&d, "cbxInput")->count(), 0);
    Child<QRadioButton>(&d, "rbMidi")->setChecked(true);
    Child<QComboBox>(&d, "cbxInput")->setCurrentText("Keys A");

    const ListeningSettings l = d.Listening();
    QVERIFY(l.On && l.RecordTake);
    QCOMPARE(l.Kind, InputKind::Midi);
    QCOMPARE(l.MidiInput, std::string("Keys A"));
    const PracticeSettings s = d.Settings();
    QVERIFY(s.LadderCleanOnly);
    QCOMPARE(s.Clean.MinRightPercent, 90.0);
    QCOMPARE(s.Clean.MaxMedianOffsetMs, 25.0);

    // A build without listening says so and changes nothing.
    TfmPracticeOptions without(practice, nullptr, 0, remembered, {});
    QVERIFY(without.findChild<QCheckBox*>("chkListen") == nullptr);
    QCOMPARE(without.Listening().MidiInput, std::string("Keys B"));
}

namespace {

// A program whose preview plays through ALSA's null device (on Windows, no MIDI output),
// listened to.
struct ListenedProgram {
    TestProgram p;
    QByteArray home = qgetenv("HOME");
    ListenedProgram() {
        std::ofstream(p.Folder() / ".asoundrc") << "pcm.!default { type null }\n";
        qputenv("HOME", QByteArray::fromStdString(p.Folder().string()));
        p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
        p.Db().WriteConfigInt("ListenOn", 1);
    }
    ~ListenedProgram() { qputenv("HOME", home); }
    void Set(std::initializer_list<std::pair<const char*, int>> settings) {
        for (const auto& [name, value] : settings)
            p.Db().WriteConfigInt(name, value);
    }
    PreviewControl* Start() {
        TfrmScales& w = p.Start();
        auto* control = w.findChild<PreviewControl*>();
#ifdef _WIN32
        control->SetAudioDriver(kNoMidiOutput); // timed like the real output, heard nowhere
#else
        control->SetAudioDriver("alsa");
#endif
        return control;
    }
};

} // namespace

// No input of the kind chosen, or one listed that does not open (no capture device here):
// a clear message, and nothing plays.
void ListeningTest::noInputIsAClearMessageAndNothingPlays() {
    struct Case {
        int Kind; // ListenKind
        std::vector<std::string> Present;
        const char* Said;
    };
    const Case cases[] = {
        {0, {}, "No MIDI input is connected"},
        {1, {}, "No microphone or line input was found"},
        {1, {"Gone microphone"}, "The sound input Gone microphone is not connected"},
    };
    for (const Case& c : cases) {
        ListenedProgram l;
        l.Set({{"ListenKind", c.Kind}});
        PreviewControl* control = l.Start();
        control->Listening()->SetPresentInputs([&c](InputKind) { return c.Present; });
        Child<QAction>(&l.p.Window(), "actPreview")->trigger();
        QCOMPARE(l.p.Prompts().Errors.size(), 1);
        QVERIFY2(l.p.Prompts().Errors.front().startsWith(c.Said),
                 qPrintable(l.p.Prompts().Errors.front()));
        QVERIFY(!control->Playing());
        QVERIFY(!Child<QAction>(&l.p.Window(), "actPreview")->isChecked());
        QVERIFY(!Child<QAction>(&l.p.Window(), "actPlayedIt")->isEnabled());
    }
}

// The inputs this machine really has (none under Wine, nor on a machine without a MIDI
// keyboard): found missing, the same message, and nothing plays (nor waits).
void ListeningTest::withThisMachinesOwnInputsNoneIsTheSameMessage() {
    // The program's private sound settings first: ALSA reads its settings once a process.
    ListenedProgram l;
    if (!InputNames(InputKind::Midi).empty())
        QSKIP("this machine has a MIDI input");
    PreviewControl* control = l.Start();
    Child<QAction>(&l.p.Window(), "actPreview")->trigger();
    QCOMPARE(l.p.Prompts().Errors.size(), 1);
    QVERIFY2(l.p.Prompts().Errors.front().startsWith("No MIDI input is connected"),
             qPrintable(l.p.Prompts().Errors.front()));
    QVERIFY(!control->Playing());
}

// Three choruses, the ladder 90 → 150 by 30, closed: the take plays the first chorus clean,
// the second with a wrong note in four, the third clean again.
void ListeningTest::aListenedPreviewClimbsOnlyAfterACleanChorus() {
#ifdef _WIN32
    // Windows plays through its MIDI output's clock: the circle three times would take a
    // quarter of an hour. The same following runs there without a window in listening_tests.
    QSKIP("the Windows preview plays in real time");
#endif
    ListenedProgram l;
    for (const auto& [name, value] : {std::pair{"KeyLadder", 1},
                                      {"KeyLadderClean", 1},
                                      {"KeyLadderStart", 90},
                                      {"KeyLadderTarget", 150},
                                      {"KeyLadderStep", 30},
                                      {"KeyLadderChoruses", 1},
                                      {"ListenRecordTake", 1}})
        l.p.Db().WriteConfigInt(name, value);
    PreviewControl* control = l.Start();
    TfrmScales& w = l.p.Window();
    Child<QLineEdit>(&w, "edtChorus")->setText("3");
    std::vector<Verdict> put;
    control->Listening()->SetPresentInputs(
        [](InputKind) { return std::vector<std::string>{"Stand-in keyboard"}; });
    control->Listening()->SetInputMaker([&put](const ExpectedPlay& play, const PlayClock&) {
        std::vector<HeardNote> take;
        for (const ExpectedNote& e : play.Notes()) {
            const bool wrong = play.Passages()[static_cast<std::size_t>(e.Passage)].Chorus == 2 &&
                               take.size() % 4 == 1;
            take.push_back({e.Time, e.Pitch + (wrong ? 1.0 : 0.0), 90});
            put.push_back(wrong ? Verdict::Wrong : Verdict::Right);
        }
        return std::make_unique<TakeInput>(take);
    });
    QSignalSpy shown(w.statusBar(), &QStatusBar::messageChanged);
    Child<QAction>(&w, "actPreview")->trigger();
    QVERIFY2(l.p.Prompts().Errors.isEmpty(), qPrintable(l.p.Prompts().Errors.join("; ")));
    QTRY_VERIFY_WITH_TIMEOUT(!Child<QAction>(&w, "actPreview")->isChecked(), 120000);

    // Why the tempo moved, chorus by chorus; the status bar said it while the preview played.
    auto* view = w.findChild<TfmLiveView*>();
    QVERIFY(view && view->isVisible());
    const QStringList said = view->ChorusLines();
    QCOMPARE(said.size(), 3);
    QCOMPARE(said[0], QString("Chorus 1: Clean chorus (100 % right, 0 ms off): tempo up to 120"));
    QVERIFY2(said[1].startsWith("Chorus 2: Not clean (") &&
                 said[1].endsWith(" % right, 0 ms off: fewer than 95 % right): tempo stays at 120"),
             qPrintable(said[1]));
    QCOMPARE(said[2], QString("Chorus 3: Clean chorus (100 % right, 0 ms off): tempo up to 150"));
    for (const QList<QVariant>& m : shown)
        if (m.front().toString().contains(" \u2014 "))
            QVERIFY2(m.front().toString().contains("Clean chorus") ||
                         m.front().toString().contains("Not clean"),
                     qPrintable(m.front().toString()));

    // The live view: the notes coloured as played, one row of figures per chorus.
    const auto* strip = view->findChild<NoteStrip*>();
    QVERIFY(!strip->Notes().empty());
    for (const StripNote& n : strip->Notes())
        QCOMPARE(n.Kind, put.at(static_cast<std::size_t>(n.Note)));
    // One row per key and chorus, newest on top: only the second chorus's keys fall short.
    const auto* keys = Child<QTableWidget>(view, "tblKeys");
    QVERIFY(keys->rowCount() > 0 && keys->rowCount() % 3 == 0);
    QCOMPARE(keys->item(0, 1)->text(), QString("3"));
    for (int row = 0; row < keys->rowCount(); ++row)
        QCOMPARE(keys->item(row, 3)->text() != QString("100 %"),
                 keys->item(row, 1)->text() == QString("2"));

    // "Played it" keeps each key's figures at the tempo it was heard.
    Child<QAction>(&w, "actPlayedIt")->trigger();
    const std::vector<PracticeEntry> log = PracticeLog::In(l.p.Folder()).Entries();
    QCOMPARE(log.size(), std::size_t{1});
    QCOMPARE(static_cast<int>(log[0].Figures.size()), keys->rowCount());
    const int tempi[] = {90, 120, 120};
    for (const KeyPlayFigures& f : log[0].Figures) {
        QCOMPARE(f.Tempo, tempi[f.Chorus - 1]);
        QCOMPARE(f.Right < f.Notes, f.Chorus == 2);
    }
    QCOMPARE(log[0].Tempo, 120);

    // The take, beside the log, reads back as played.
    const auto folder = TakesFolder(PracticeLog::In(l.p.Folder()).File());
    std::vector<std::filesystem::path> takes;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        takes.push_back(f.path());
    QCOMPARE(takes.size(), std::size_t{1});
    QCOMPARE(ReadMidiTake(takes[0]).size(), put.size());
}

// The performance the listened preview plays: the window's choice, every chorus at the closed
// ladder's start.
Performance PreviewedPerformance(TestProgram& p, int ladderStart) {
    const GoChoice go = p.Window().CurrentChoice(true);
    const Exercise e = BuildExercise(p.Db(), go.Params);
    PerformanceOptions options = PracticePerformance(go.Practice, e);
    options.ChorusTempos = {ladderStart};
    return BuildPerformance(e.Inputs, e.Params, e.Song, options);
}

// Two choruses with the closed ladder from 90, a microphone chosen: a piano plays the exercise
// into it with one wrong note in the first chorus, which is then not clean (the tempo stays),
// the second one is.
void ListeningTest::aMicrophoneIsHeardThroughTheWindow() {
#ifdef _WIN32
    QSKIP("the microphone's take is rendered by FluidSynth, which Windows has not");
#else
    const RealTimeOutput realTime; // outlives the preview's output
    ListenedProgram l;
    l.p.Db().WriteConfigString("KeyCycles", "00O");
    l.Set({{"ListenKind", 1},
           {"KeyIdxCycles", 2},
           {"KeyLadder", 1},
           {"KeyLadderClean", 1},
           {"KeyLadderStart", 90},
           {"KeyLadderTarget", 150},
           {"KeyLadderStep", 30},
           {"KeyLadderChoruses", 1}});
    PreviewControl* control = l.Start();
    TfrmScales& w = l.p.Window();
    Child<QLineEdit>(&w, "edtChorus")->setText("2");
    const Performance performance = PreviewedPerformance(l.p, 90);
    const ExpectedPlay expected(performance);
    // Two wrong notes in the first chorus: 93 % right.
    const std::vector<Slip> slips = {{5, Put::Wrong, 2}, {9, Put::Wrong, -1}};
    for (const Slip& m : slips)
        QCOMPARE(
            expected.Passages()[static_cast<std::size_t>(expected.Notes()[m.Note].Passage)].Chorus,
            1);
    const SoundTake take = RenderSoundTake(performance, slips, {});
    control->Listening()->SetPresentInputs([](InputKind kind) {
        return kind == InputKind::Sound ? std::vector<std::string>{"Stand-in microphone"}
                                        : std::vector<std::string>{};
    });
    bool samePlay = false;
    control->Listening()->SetInputMaker([&](const ExpectedPlay& play, const PlayClock& clock) {
        samePlay = play.Notes().size() == expected.Notes().size() &&
                   std::equal(play.Notes().begin(), play.Notes().end(), expected.Notes().begin(),
                              [](const ExpectedNote& a, const ExpectedNote& b) {
                                  return a.Tick == b.Tick && a.Pitch == b.Pitch;
                              });
        return std::make_unique<SoundInput>(
            std::make_unique<SoundPlayedIn>(Sound{take.Samples, kSampleRate}, clock), play, clock);
    });
    Child<QAction>(&w, "actPreview")->trigger();
    QVERIFY2(l.p.Prompts().Errors.isEmpty(), qPrintable(l.p.Prompts().Errors.join("; ")));
    QVERIFY(samePlay);

    // The wrong notes are marked as they are heard, with the pitch heard; the others are right
    // (extra notes apart).
    auto* view = w.findChild<TfmLiveView*>();
    const auto* strip = view->findChild<NoteStrip*>();
    QTRY_VERIFY_WITH_TIMEOUT(!strip->Notes().empty() && strip->Notes().back().Note > 9, 60000);
    const std::vector<Verdict> put = VerdictsPut(expected, slips);
    for (const StripNote& n : strip->Notes())
        if (n.Note >= 0) {
            QVERIFY2(n.Kind == put.at(static_cast<std::size_t>(n.Note)),
                     qPrintable(QString("%1: %2 %3").arg(n.Note).arg(n.Name, n.Detail)));
            QCOMPARE(n.Detail.isEmpty(), n.Kind == Verdict::Right);
        }
    QTRY_VERIFY_WITH_TIMEOUT(!Child<QAction>(&w, "actPreview")->isChecked(), 120000);

    const QStringList said = view->ChorusLines();
    QCOMPARE(said.size(), 2);
    QVERIFY2(said[0].startsWith("Chorus 1: Not clean (") &&
                 said[0].endsWith("fewer than 95 % right): tempo stays at 90"),
             qPrintable(said[0]));
    QVERIFY2(said[1].startsWith("Chorus 2: Clean chorus (100 % right, ") &&
                 said[1].endsWith("): tempo up to 120"),
             qPrintable(said[1]));

    // "Played it" keeps the key's figures, chorus by chorus, at the tempo heard, as the table
    // showed them.
    Child<QAction>(&w, "actPlayedIt")->trigger();
    const std::vector<PracticeEntry> log = PracticeLog::In(l.p.Folder()).Entries();
    QCOMPARE(log.size(), std::size_t{1});
    const auto* keys = Child<QTableWidget>(view, "tblKeys");
    QCOMPARE(keys->rowCount(), 2);
    QCOMPARE(static_cast<int>(log[0].Figures.size()), 2);
    for (const KeyPlayFigures& f : log[0].Figures) {
        QCOMPARE(f.Key, 0);
        QCOMPARE(f.Tempo, 90);
        QVERIFY(f.Notes > 20);
        QCOMPARE(f.Notes - f.Right, f.Chorus == 1 ? 2 : 0);
        QVERIFY2(std::abs(f.MedianOffsetMs) <= 30, qPrintable(QString::number(f.MedianOffsetMs)));
        const int row = 2 - f.Chorus; // newest on top
        QCOMPARE(keys->item(row, 3)->text(), QString("%1 %").arg(std::lround(f.RightPercent())));
    }
#endif
}

// Every key played at 130 in a circle without listening; C played cleanly at 100, G listened
// to at 120 but never clean: G is the weakest, C counts at its clean tempo; each key listened
// to says its notes right at its clean tempo.
void ListeningTest::thePracticeWindowShowsCleanTempiAndTheWeakestKey() {
    const auto entry = [](std::vector<int> keys, int tempo, std::vector<KeyPlayFigures> f) {
        PracticeEntry e;
        e.PlayedAt = "2026-12-15 18:00";
        e.Keys = std::move(keys);
        e.Tempo = tempo;
        e.Circle = e.Keys.size() > 1;
        e.Figures = std::move(f);
        return e;
    };
    const std::vector<PracticeEntry> history = {
        entry({0}, 100, {{0, 1, 100, 32, 31, 5, 8, {}}}),
        entry({7}, 120, {{7, 1, 120, 32, 20, 5, 8, {}}}),
        entry({2}, 80, {}),
        entry({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 130, {}),
    };
    TfmPractice d(history.front(), history, {});
    const auto* chart = d.findChild<KeyTempoChart*>();
    QCOMPARE(chart->Weakest(), std::optional<int>(7));
    QCOMPARE(chart->Tempi()[0], std::optional<int>(100));
    QCOMPARE(chart->Tempi()[2], std::optional<int>(130));
    QVERIFY(chart->Clean()[0] && chart->Clean()[0]->Tempo == 100);
    QVERIFY(chart->Clean()[7] && chart->Clean()[7]->Tempo == 0);
    QVERIFY(!chart->Clean()[2]);
    QCOMPARE(Child<QLabel>(&d, "lblWeakest")->text(),
             QString("Weakest key: G (never played cleanly)"));
    const auto* table = Child<QTableWidget>(&d, "tblHistory");
    QCOMPARE(table->item(3, 3)->text(), QString("97 %")); // the oldest at the bottom
    QCOMPARE(table->item(2, 3)->text(), QString("63 %"));
    QVERIFY(table->item(1, 3) == nullptr); // not listened to
}

QTEST_MAIN(ListeningTest)
#include "ListeningTest.moc"
