// Writes a picture of every window, in English and in French, into the folder given as the
// first argument: main, chooser, circles, metronome and about, each as <window>-<language>.png;
// with a library as second argument, also the main window and the library editors over that
// library.

#include "app/AppFixture.h"
#include "app/AppTranslations.h"
#ifdef ORVANEL_HAS_LISTENING
#include "app/ListeningControl.h"
#include "app/LiveView.h"
#include "app/RealTimePreview.h"
#include "listening/TakeFixtures.h"
#endif
#include "app/PreviewControl.h"
#include "app/ScoreControl.h"
#include "biabfiles/MetronomeStyle.h"
#include "link/LinkChoice.h"
#include "practice/PracticeSession.h"
#include "styles/StyleCatalogue.h"
#include "windows/AboutDialog.h"
#include "windows/CirclesDialog.h"
#include "windows/DegreesDialog.h"
#include "windows/HelpWindow.h"
#include "windows/InstrumentsEditor.h"
#include "windows/MetronomeDialog.h"
#include "windows/PatternsEditor.h"
#include "windows/PracticeOptionsDialog.h"
#include "windows/PracticeWindow.h"
#include "windows/ScalesEditor.h"
#include "windows/SchemasEditor.h"
#include "windows/ScoreWindow.h"
#include "windows/StyleChooserWindow.h"
#include "windows/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <iostream>

using namespace orvanel;
using namespace orvanel::test;

namespace {

void Save(QWidget* window, const QString& folder, const QString& name) {
    window->show();
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(name + ".png");
    if (!window->grab().save(file))
        throw std::runtime_error("cannot write " + file.toStdString());
    std::cout << file.toStdString() << "\n";
}

// "Go !" on a machine where Band-in-a-Box runs under Wine without a prefix: the song is
// written, the window says so, and the message tells once why Band-in-a-Box was not driven.
void ShootGoWithoutBiab(TestProgram& p, const QString& folder, const QString& language) {
    auto link = std::make_unique<FakeLink>();
    link->Why = LinkReason(kNoWinePrefix, "/home/me/.wine");
    TfrmScales& w = p.Start(std::move(link));
    w.Generate(true);
    Save(&w, folder, "main-after-go-" + language);
    if (!p.Prompts().Informations.isEmpty()) {
        QMessageBox box(QMessageBox::Information, "Orvanel", p.Prompts().Informations.front(),
                        QMessageBox::Ok, &w);
        Save(&box, folder, "go-message-" + language);
    }
}

void Shoot(const QString& folder, const QString& language) {
    TestProgram p;
    TdmDB& db = p.Db();
    db.Presets().Append(
        {0, p.Ids().Major, p.Ids().Ionian, p.Ids().Plain, p.Ids().Quarters, "Plain Major Ionian"});
    db.Presets().Append({0, p.Ids().Minor, p.Ids().Aeolian, p.Ids().Thirds, p.Ids().Eighths,
                         "Thirds Minor Aeolian"});
    db.WriteConfigInt("KeyInstru", p.Ids().Flute);
    db.WriteConfigInt("KeyUseMetro", 1);
    db.WriteConfigInt("KeyIdxCycles", 2);
    db.WriteConfigString("KeyCycles", "07O00O02O09N04O11O06N01O08O03O10O05O");
    db.WriteConfigString("KeyBbwExe", p.BiabFolder().string() + "/");
    const auto style = [&](const char* name, int beats) {
        WriteFile(p.BiabFolder() / name,
                  MetronomeStyleBytes({{80, 80, 80, 80}, static_cast<std::uint8_t>(beats), 16}));
    };
    style("ZZJAZZ.STY", 4);
    style("WALTZ.STY", 3);
    style("BOSSA.STY", 4);
    style("POPROCK.STY", 4);
    WriteFile(p.BiabFolder() / "bbw.lst",
              "~Jazz\r\n~ Swing\r\n@ZZJAZZ.STY,\\Medium jazz swing^\r\n@WALTZ.STY,\\Jazz waltz^\r\n"
              "~Latin\r\n@BOSSA.STY,\\Bossa nova^\r\n");
    WriteFile(p.BiabFolder() / "StyleFavorites.txt", "WALTZ.STY\r\n");

    TfrmScales& w = p.Start();
    Save(&w, folder, "main-" + language);
    // The status bar after "Go !" (the window minimises itself; shown again for the picture).
    w.Generate(true);
    w.showNormal();
    Save(&w, folder, "main-after-go-" + language);

    {
        TfmStyle chooser(&w, p.BiabFolder(), p.Folder() / kStyleCatalogueFileName);
        chooser.SetCategory("Swing");
        chooser.SetStyleName("WALTZ.sty");
        chooser.BuildTree();
        Save(&chooser, folder, "chooser-" + language);

        TfmCycles circles(db, 2, &w);
        Save(&circles, folder, "circles-" + language);

        TfmMetronome metronome({127, 80, 90, 80}, 16, &w);
        Save(&metronome, folder, "metronome-" + language);

        TfrmAbout about(&w);
        Save(&about, folder, "about-" + language);
    }
    ShootGoWithoutBiab(p, folder, language);
    p.Stop();
}

// The Practice window over a few weeks of sessions of one exercise: once with a key never
// played, once with every key played.
void ShootPractice(TdmDB& db, const QString& folder, const QString& language, QWidget* parent) {
    const std::vector<ModeRow> modes = db.Modes().List();
    const PracticeExercise ex{modes.at(std::min<std::size_t>(1, modes.size() - 1)).ID,
                              db.Schemas().IDs().at(0), db.Rhythms().IDs().at(0),
                              db.ReadConfigInt("KeyInstru")};
    const auto played = [&](std::vector<int> keys, int tempo, const char* when) {
        PracticeEntry e = PlayedEntry(db, ex, keys, keys.size() > 1, tempo);
        e.PlayedAt = when;
        return e;
    };
    std::vector<PracticeEntry> history = {
        played({0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}, 72, "2026-11-20 18:05"),
        played({0}, 96, "2026-11-22 18:10"),
        played({5}, 92, "2026-11-22 18:20"),
        played({10}, 88, "2026-11-24 19:00"),
        played({3}, 84, "2026-11-26 18:40"),
        played({8}, 80, "2026-11-28 18:15"),
        played({7}, 108, "2026-12-01 18:30"),
        played({2}, 104, "2026-12-03 18:45"),
        played({9}, 98, "2026-12-05 18:00"),
        played({4}, 90, "2026-12-08 18:25"),
        played({1}, 68, "2026-12-10 18:35"),
        played({6}, 76, "2026-12-12 18:50")};
    std::vector<PracticeEntry> partial;
    for (const PracticeEntry& e : history)
        if (!e.Circle)
            partial.push_back(e); // B never played on its own, nor in the circle
    TfmPractice some(history.front(), partial, {}, parent);
    some.OfferOther(Tr("Show the current choice"), [] {});
    Save(&some, folder, "practice-" + language);
    history.push_back(played({11}, 86, "2026-12-14 18:20"));
    TfmPractice all(history.front(), history, {}, parent);
    Save(&all, folder, "practice-complete-" + language);
    PracticeSettings options;
    options.LadderOn = true;
    options.Muted.Kind = MutedBarsKind::EveryN;
    options.LadderCleanOnly = true;
    // Listening on, two MIDI inputs and no microphone present (as a stand-in for the system's).
    InputLists inputs;
    inputs.Available = true;
    inputs.Midi = {"USB MIDI Keyboard", "Wind Controller"};
    inputs.NoSound = "No microphone or line input was found: connect one (or choose a MIDI "
                     "input), then try again.";
    ListeningSettings listening;
    listening.On = true;
    listening.MidiInput = "Wind Controller";
    TfmPracticeOptions optionsDialog(options, parent, 4, listening, inputs); // stops short
    optionsDialog.adjustSize();
    Save(&optionsDialog, folder, "practice-options-" + language);
}

// The Practice window after listened sessions: the best clean tempo and the notes right at it
// per key, one key never clean (the weakest), the history with how right each session was.
void ShootAssessedPractice(TdmDB& db, const QString& folder, const QString& language,
                           QWidget* parent) {
    const std::vector<ModeRow> modes = db.Modes().List();
    const PracticeExercise ex{modes.at(0).ID, db.Schemas().IDs().at(0), db.Rhythms().IDs().at(0),
                              db.ReadConfigInt("KeyInstru")};
    std::vector<PracticeEntry> history;
    const auto listened = [&](std::vector<std::pair<int, int>> keysRight, int tempo,
                              const char* when) {
        std::vector<int> keys;
        for (const auto& [key, right] : keysRight)
            keys.push_back(key);
        PracticeEntry e = PlayedEntry(db, ex, keys, keys.size() > 1, tempo);
        e.PlayedAt = when;
        for (const auto& [key, right] : keysRight)
            e.Figures.push_back({key, 1, tempo, 32, right, right >= 31 ? 8.0 : 42.0, 11, {}});
        history.push_back(e);
    };
    listened({{0, 32}, {7, 31}, {2, 31}, {9, 30}, {4, 26}, {11, 29}}, 96, "2026-12-01 18:30");
    listened({{5, 32}, {10, 31}, {3, 27}, {8, 31}, {1, 31}, {6, 30}}, 88, "2026-12-04 18:10");
    listened({{0, 31}, {7, 32}, {2, 32}}, 108, "2026-12-08 18:45");
    listened({{9, 31}, {4, 31}, {11, 32}}, 100, "2026-12-11 18:20");
    listened({{3, 25}, {8, 32}, {1, 31}}, 92, "2026-12-14 18:05");
    TfmPractice assessed(history.front(), history, {}, parent);
    Save(&assessed, folder, "practice-assessed-" + language);
}

#ifdef ORVANEL_HAS_LISTENING
// The live view while a listened preview of C and G plays in real time, the closed ladder on:
// a stand-in MIDI input plays along with a wrong note, an octave, a late note, a missed one,
// an early one and an extra one in C, a wrong note in G. Once in the middle of C (right and
// wrong notes in the strip, the running figure), once after the first chorus (each key's
// figures, why the tempo stayed).
void ShootLiveView(const QString& folder, const QString& language) {
    const RealTimeOutput realTime;
    TestProgram p;
    p.Db().WriteConfigString("KeyCycles", "00O07O");
    for (const auto& [name, value] : {std::pair{"KeyInstru", p.Ids().Flute},
                                      {"KeyIdxCycles", 2},
                                      {"ListenOn", 1},
                                      {"KeyLadder", 1},
                                      {"KeyLadderClean", 1},
                                      {"KeyLadderStart", 92},
                                      {"KeyLadderTarget", 120},
                                      {"KeyLadderStep", 8},
                                      {"KeyLadderChoruses", 1}})
        p.Db().WriteConfigInt(name, value);
    TfrmScales& w = p.Start();
    w.findChild<QLineEdit*>("edtChorus")->setText("2");
    auto* preview = w.findChild<PreviewControl*>();
    preview->SetAudioDriver("alsa");
    ListeningControl* listening = preview->Listening();
    listening->SetPresentInputs(
        [](InputKind) { return std::vector<std::string>{"USB MIDI Keyboard"}; });
    listening->SetInputMaker([](const ExpectedPlay& play, const PlayClock&) {
        const std::vector<Slip> put = {
            {3, Put::Wrong, 1},     {6, Put::Octave, 12},  {9, Put::Offset, 90}, {11, Put::Missing},
            {13, Put::Offset, -70}, {15, Put::Extra, 120}, {35, Put::Wrong, -1}};
        return std::make_unique<TakeInput>(MakeTake(play, put));
    });
    w.findChild<QAction*>("actPreview")->trigger();
    TfmLiveView* view = listening->View();
    const auto* strip = view->findChild<NoteStrip*>();
    const auto reached = [&](auto done, const char* what) {
        if (!QTest::qWaitFor(done, 120000) || !preview->Playing())
            throw std::runtime_error(std::string("the listened preview did not reach ") + what);
    };
    reached([&] { return !strip->Notes().empty() && strip->Notes().back().Note >= 18; },
            "its 18th note");
    Save(view, folder, "live-view-" + language);
    reached([&] { return !view->ChorusLines().isEmpty(); }, "the end of its first chorus");
    Save(view, folder, "live-view-chorus-" + language);
    preview->Stop();
    w.close();
}
#endif

// The first instrument in B-flat of the library.
std::int32_t BFlatInstrument(TdmDB& db) {
    for (const InstrumentRow& row : db.Instruments().List())
        if (row.Transpose == 10)
            return row.ID;
    throw std::runtime_error("the library has no instrument in B-flat");
}

// The Score window on the circle of a B-flat instrument, once LilyPond has engraved it, and
// covered while the next mode's score is made.
void ShootScore(TfrmScales& w, const QString& folder, const QString& language) {
    w.findChild<QAction*>("actScore")->trigger();
    TfmScore* score = w.findChild<ScoreControl*>()->Window();
    const auto engraved = [&] {
        if (!QTest::qWaitFor(
                [&] {
                    return (!score->IsEngraving() && score->PageCount() > 0 &&
                            !score->ShowsStalePages()) ||
                           !score->ErrorText().isEmpty();
                },
                180000) ||
            score->PageCount() == 0)
            throw std::runtime_error("the score was not engraved: " +
                                     score->ErrorText().toStdString());
    };
    engraved();
    Save(score, folder, "score-" + language);
    auto* mode = w.findChild<QComboBox*>("cbxMode");
    mode->setCurrentIndex((mode->currentIndex() + 1) % mode->count());
    Save(score, folder, "score-updating-" + language);
    engraved();
    score->close();
}

// The main window while the preview plays (silently), its place in the status bar.
void ShootPreview(TfrmScales& w, const FakePrompts& prompts, const QString& folder,
                  const QString& language) {
    auto* preview = w.findChild<PreviewControl*>();
    preview->SetAudioDriver("alsa");
    w.findChild<QAction*>("actPreview")->trigger();
    if (!preview->Playing())
        throw std::runtime_error("the preview did not start: " +
                                 prompts.Errors.join(" | ").toStdString());
    if (!QTest::qWaitFor([&] { return w.statusBar()->currentMessage().contains("2"); }, 10000))
        throw std::runtime_error("the preview shows no place in the status bar");
    Save(&w, folder, "main-preview-" + language);
    preview->Stop();
}

// The main window's list of patterns, open.
void ShootPatternList(TfrmScales& w, const QString& folder, const QString& language) {
    auto* patterns = w.findChild<QComboBox*>("cbxRhythms");
    patterns->showPopup();
    QTest::qWait(50);
    Save(patterns->view()->window(), folder, "pattern-list-" + language);
    patterns->hidePopup();
}

// The help window at its start, then searching.
void ShootHelp(TfrmScales& w, const QString& folder, const QString& language) {
    HelpWindow* help = ShowHelp(&w);
    Save(help, folder, "help-" + language);
    help->findChild<QLineEdit*>("edtSearch")->setText(language == "fr" ? "Valider" : "Validate");
    Save(help, folder, "help-search-" + language);
    help->close();
}

// The main window over a copy of the library the program ships with.
void ShootStarter(const QString& folder, const QString& language, const QString& library) {
    QTemporaryDir dir;
    const std::filesystem::path programFolder = dir.path().toStdString();
    std::filesystem::copy_file(library.toStdString(), TdmDB::PathIn(programFolder));
    TdmDB db(programFolder);
    auto link = std::make_unique<FakeLink>();
    auto windowPrompts = std::make_unique<FakePrompts>();
    const FakePrompts& told = *windowPrompts;
    TfrmScales w(db, programFolder, std::move(link), std::move(windowPrompts));
    Save(&w, folder, "main-starter-" + language);
    w.SetInstrumentID(BFlatInstrument(db));
    ShootScore(w, folder, language);
    ShootPreview(w, told, folder, language);
    FakePrompts prompts;
    {
        TfmModes scales(db, prompts, &w);
        Save(&scales, folder, "scales-" + language);
        TfmDegrees degrees(&w);
        Save(&degrees, folder, "degrees-" + language);
        TfmSchemas schemas(db, prompts, &w);
        Save(&schemas, folder, "schemas-" + language);
        TfmInstruments instruments(db, prompts, db.ReadConfigInt("KeyInstru"), &w);
        Save(&instruments, folder, "instruments-" + language);
        TfmArticul patterns(db, prompts, &w);
        Save(&patterns, folder, "patterns-" + language);
        ShootPatternList(w, folder, language);
        ShootHelp(w, folder, language);
        ShootPractice(db, folder, language, &w);
        ShootAssessedPractice(db, folder, language, &w);
    }
    w.close();
#ifdef ORVANEL_HAS_LISTENING
    ShootLiveView(folder, language);
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: orvanel_screenshots FOLDER [STARTER_LIBRARY]\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // The preview plays to ALSA's null output: the machine that makes the pictures may have no
    // sound card.
    QTemporaryDir alsa;
    WriteFile(alsa.path().toStdString() + "/null.conf", "pcm.!default { type null }\n");
    qputenv("ALSA_CONFIG_PATH", (alsa.path() + "/null.conf").toLocal8Bit());
    try {
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        Shoot(folder, "en");
        if (argc == 3)
            ShootStarter(folder, "en", QString::fromLocal8Bit(argv[2]));
        InstallTranslations(QLocale(QLocale::French, QLocale::France));
        Shoot(folder, "fr");
        if (argc == 3)
            ShootStarter(folder, "fr", QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::cerr << "orvanel_screenshots: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
