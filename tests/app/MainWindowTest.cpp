// The main window: start and stop with the remembered settings, the input rules of the number
// boxes, the Go buttons and the generation flow, the style row, the joystick and the help menu.

#include "app/AppFixture.h"
#include "app/AppTranslations.h"
#include "app/ProgramStart.h"
#include "app/SongStatus.h"
#include "biabfiles/MetronomeStyle.h"
#include "generator/SongAssembly.h"
#include "link/LinkChoice.h"
#include "store/RememberedSettings.h"
#include "styles/StyleCatalogue.h"
#include "windows/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <sqlite3.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

// The four short forms below only fix the widget type for Child. The names are plain strings, so
// an object renamed in the window breaks these tests when they run, not when they compile.
QComboBox* Combo(QWidget* w, const char* name) {
    return Child<QComboBox>(w, name);
}
QLineEdit* Edit(QWidget* w, const char* name) {
    return Child<QLineEdit>(w, name);
}
QPushButton* Button(QWidget* w, const char* name) {
    return Child<QPushButton>(w, name);
}
QAction* Action(QWidget* w, const char* name) {
    return Child<QAction>(w, name);
}

// Beats and timebase are each narrowed to one byte, so a value above 255 would wrap without a
// word: 256 becomes 0. The tests pass 3 or 4 beats and a timebase of 16.
std::string MetronomeFile(const std::array<std::uint8_t, 4>& accents, int beats, int timebase) {
    return MetronomeStyleBytes(
        {accents, static_cast<std::uint8_t>(beats), static_cast<std::uint8_t>(timebase)});
}

} // namespace

// Most tests follow one path: a TestProgram supplies the library, the fake link and the fake
// prompts, settings go into p.Db() before Start because the window reads them there, the window is
// driven through its named controls, and the outcome is read from the controls, the written files
// or the recorded prompts. A slot ending in _data fills a table, and Qt Test runs the slot of the
// same name once for each of its rows. A failed check leaves the function at once, so anything
// global must be put back before the checks.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsTheDefaults();
    void longPatternPictureKeepsTheWindowSize();
    void settingsAreWrittenAtExitAndReadBack();
    void storedValuesOutOfRangeFallBack();
    void goButtonsNeedAllFourChoices_data();
    void goButtonsNeedAllFourChoices();
    void numberBoxRules_data();
    void numberBoxRules();
    void goButtonsWriteTheSongOfTheTonicOrTheCircle();
    void metronomeStyleIsRewrittenOnlyWhenItsChoiceChanges();
    void goAsksForBandInABoxOnlyWhenNoFolderIsKnown();
    void cancellingTheQuestionSaysNothingWasWritten();
    void songWrittenWithoutBandInABoxIsASuccess_data();
    void songWrittenWithoutBandInABoxIsASuccess();
    void generationErrorIsShownAndTheWindowStays();
    void typedStyleNameIsNormalisedAndGivesItsBeats();
    void joystickFailureStopsTheTimerWithItsMessage();
    void statusBarShowsTheFocusedControlsHint();
    void missingLibraryIsReported();
    void helpAndMailOpenTheirPages();
    void libraryEditorsRefillTheListsAfterwards();
    void lockedLibraryIsReportedAndTheSessionGoesOn();
    void readOnlyLibraryIsSaidAtStart();
    void songStatusSaysWhatWasWritten_data();
    void songStatusSaysWhatWasWritten();
    void goSaysWhatWasWrittenAndWhatWasLeftOut();
    void statusBarStatesStayShortBesideTheMessages();
    void externalStyleUnknownToTheCatalogueIsWarnedAbout();
    void windowKeepsItsControlsApartAndTheWholeToolbar();
};

// Nothing is stored beforehand, so what is checked here are the defaults: the first entry of each
// list, no instrument and no accompaniment style.
void MainWindowTest::firstStartShowsTheDefaults() {
    TestProgram p;
    TfrmScales& w = p.Start();
    QCOMPARE(Combo(&w, "cbxScales")->currentText(), QString("Major"));
    QCOMPARE(Combo(&w, "cbxMode")->currentText(), QString("Ionian"));
    QCOMPARE(Combo(&w, "cbxMode")->count(), 2);
    QCOMPARE(Combo(&w, "cbxSchema")->currentText(), QString("Plain"));
    QCOMPARE(Combo(&w, "cbxRhythms")->currentIndex(), 0);
    QCOMPARE(w.PatternIDs(), (std::vector<std::int32_t>{p.Ids().Quarters, p.Ids().Eighths}));
    QVERIFY(!Combo(&w, "cbxRhythms")->itemIcon(0).isNull());
    // -1 stands for no instrument. That alone keeps both Go buttons off here, as scale, mode,
    // schema and pattern already have a first choice.
    QCOMPARE(w.InstrumentID(), -1);
    QVERIFY(!Button(&w, "btnGenScale")->isEnabled());
    QVERIFY(!Button(&w, "btnGenCycle")->isEnabled());
    QCOMPARE(Combo(&w, "cbxNoteBase")->currentText(), QString("C"));
    QCOMPARE(Edit(&w, "edtChorus")->text(), QString("3"));
    QCOMPARE(Edit(&w, "edtTempo")->text(), QString("80"));
    QCOMPARE(Combo(&w, "cbxBiabStyle")->currentIndex(), -1);
    QVERIFY(Action(&w, "actAutoLoad")->isChecked());
    QCOMPARE(w.CircleTonics(), CircleOfFifths());
    QCOMPARE(Button(&w, "btnGenCycle")->toolTip(), QString("Generate circle of fifths"));
    QCOMPARE(w.windowTitle(), QString("Orvanel v.") + QString::fromStdString(ProgramVersion()));
    // These actions wait for something a fresh start lacks: the playing and tempo actions for a
    // connected link, the mail action for an address in KeyMailTo.
    for (const char* name : {"actBiabPlay", "actBiabStop", "actBiabTempo", "actMail"})
        QVERIFY2(!Action(&w, name)->isEnabled(), name);
    for (const char* name :
         {"actEditScales", "actEditInstru", "actEditSchemas", "actEditArtic", "actCycles"})
        QVERIFY2(Action(&w, name)->isEnabled(), name);

    // Stop writes the settings, and the list of names is exact: a setting newly written at exit
    // has to be added here. KeyInstru is not among them because no instrument was chosen; the next
    // session test finds it stored once one is.
    p.Stop();
    QStringList expected = {"KeyScale",    "KeyMode",     "KeySchema",  "KeyPattern",
                            "KeyUseMetro", "KeyTonic",    "KeyChorus",  "KeyTempo",
                            "KeyFileSty",  "KeyBbwExe",   "KeySilence", "KeySignature",
                            "KeyAddChord", "KeyAutoLoad", "KeyCatStyle"};
    QStringList written = SettingNames(p.Db());
    // Both lists are sorted so that only the set of names counts, not the order in which the
    // library returns them.
    expected.sort();
    written.sort();
    QCOMPARE(written, expected);
}

// The usual width is measured first; then a pattern with a picture 12 * 120 = 1440 pixels wide is
// added and the window started again. The test fails if the picture's width reaches the window's
// minimum size.
void MainWindowTest::longPatternPictureKeepsTheWindowSize() {
    TestProgram p;
    const int usual = p.Start().minimumSizeHint().width();
    p.Db().Rhythms().Append({0, {1}, BmpPicture(12 * 120, 18, QColor(200, 220, 255))});
    QCOMPARE(p.Start().minimumSizeHint().width(), usual);
}

// Every choice is moved off its default before Stop, since a setting that was not saved would
// otherwise come back looking right.
void MainWindowTest::settingsAreWrittenAtExitAndReadBack() {
    TestProgram p;
    {
        // The inner block ends this reference before Stop, so that the w further down can only be
        // the second session's window.
        TfrmScales& w = p.Start();
        Combo(&w, "cbxScales")->setCurrentIndex(1);
        // The modes belong to the scale, so the list is refilled after the scale changes. The
        // second session must then come back with Aeolian under Minor.
        w.FillModes(-1);
        Combo(&w, "cbxSchema")->setCurrentIndex(1);
        Combo(&w, "cbxRhythms")->setCurrentIndex(1);
        w.SetInstrumentID(p.Ids().Flute);
        Combo(&w, "cbxNoteBase")->setCurrentIndex(3);
        Edit(&w, "edtChorus")->setText("7");
        Edit(&w, "edtTempo")->setText("123");
        Child<QCheckBox>(&w, "chkAddChords")->setChecked(true);
        Combo(&w, "cbxBiabStyle")->setCurrentIndex(2);
        Edit(&w, "edtBiabStyle")->setText("JAZZ.sty");
        Action(&w, "actAutoLoad")->setChecked(false);
    }
    p.Stop();
    QCOMPARE(p.Db().ReadConfigInt("KeyInstru"), p.Ids().Flute);
    // The stored number is the index in the accompaniment list: 0 is the metronome in 3/4, 1 the
    // metronome in 4/4, and 2 an external style whose name is in edtBiabStyle.
    QCOMPARE(p.Db().ReadConfigInt("KeyUseMetro"), 2);

    TfrmScales& w = p.Start();
    QCOMPARE(Combo(&w, "cbxScales")->currentText(), QString("Minor"));
    QCOMPARE(Combo(&w, "cbxMode")->currentText(), QString("Aeolian"));
    QCOMPARE(Combo(&w, "cbxSchema")->currentText(), QString("Thirds"));
    QCOMPARE(Combo(&w, "cbxRhythms")->currentIndex(), 1);
    QCOMPARE(w.InstrumentID(), p.Ids().Flute);
    QVERIFY(Button(&w, "btnGenScale")->isEnabled());
    // The tonic is a count of semitones above C, so index 3 reads back as Eb (C, Db, D, Eb).
    QCOMPARE(Combo(&w, "cbxNoteBase")->currentText(), QString("Eb"));
    QCOMPARE(Edit(&w, "edtChorus")->text(), QString("7"));
    QCOMPARE(Edit(&w, "edtTempo")->text(), QString("123"));
    QVERIFY(Child<QCheckBox>(&w, "chkAddChords")->isChecked());
    QCOMPARE(Combo(&w, "cbxBiabStyle")->currentIndex(), 2);
    QCOMPARE(Edit(&w, "edtBiabStyle")->text(), QString("JAZZ.sty"));
    QVERIFY(!Action(&w, "actAutoLoad")->isChecked());
}

// Two values here are bad and must fall back one by one, without spoiling the good ones beside
// them: tonic 12 is one past the last (0 to 11) and gives C, scale 999 matches no record and gives
// the first scale. Accompaniment 1 is valid and stays.
void MainWindowTest::storedValuesOutOfRangeFallBack() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyTonic", 12);
    p.Db().WriteConfigInt("KeyScale", 999);
    p.Db().WriteConfigInt("KeyUseMetro", 1);
    // The value 2 selects the custom circle held in KeyCycles; without it the window offers the
    // circle of fifths.
    p.Db().WriteConfigInt("KeyIdxCycles", 2);
    // Each key takes three characters: two digits for the tonic, then O if it is in the circle or
    // N if it is left out. This text reads 0 in, 7 out, 2 in, hence the circle {0, 2} below.
    p.Db().WriteConfigString("KeyCycles", "00O07N02O");
    TfrmScales& w = p.Start();
    QCOMPARE(Combo(&w, "cbxNoteBase")->currentText(), QString("C"));
    QCOMPARE(Combo(&w, "cbxScales")->currentText(), QString("Major"));
    QCOMPARE(Combo(&w, "cbxBiabStyle")->currentIndex(), 1);
    QCOMPARE(w.CircleTonics(), (std::vector<int>{0, 2}));
    QCOMPARE(Button(&w, "btnGenCycle")->toolTip(), QString("Generate custom circle"));
}

// Besides the complete row, each row takes away exactly one choice, so the name of a failing row
// tells which condition the buttons overlook.
void MainWindowTest::goButtonsNeedAllFourChoices_data() {
    QTest::addColumn<bool>("modes");
    QTest::addColumn<bool>("schemas");
    QTest::addColumn<bool>("patterns");
    QTest::addColumn<bool>("instrument");
    QTest::newRow("all four") << true << true << true << true;
    QTest::newRow("no instrument") << true << true << true << false;
    QTest::newRow("no mode") << false << true << true << true;
    QTest::newRow("no schema") << true << false << true << true;
    QTest::newRow("no pattern") << true << true << false << true;
}

void MainWindowTest::goButtonsNeedAllFourChoices() {
    QFETCH(bool, modes);
    QFETCH(bool, schemas);
    QFETCH(bool, patterns);
    QFETCH(bool, instrument);
    TestProgram p;
    // Empty() deletes the records; it does not ask whether there are any. It has to run before
    // Start, which fills the lists from these tables.
    if (!modes)
        p.Db().Modes().Empty();
    if (!schemas)
        p.Db().Schemas().Empty();
    if (!patterns)
        p.Db().Rhythms().Empty();
    if (instrument)
        p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    const bool ready = modes && schemas && patterns && instrument;
    QCOMPARE(Button(&w, "btnGenScale")->isEnabled(), ready);
    QCOMPARE(Button(&w, "btnGenCycle")->isEnabled(), ready);
    // A preset needs no instrument: in the row "no instrument" this button is on while both Go
    // buttons are off.
    QCOMPARE(Button(&w, "btnAddPreset")->isEnabled(), modes && schemas && patterns);
}

// "typed" is the text straight after the keys, "left" the text once the focus has gone. The two
// differ because the bounds, 30 to 500 for the tempo and 1 to 40 for the choruses, are applied
// only on leaving the box.
void MainWindowTest::numberBoxRules_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Plus adds one without looking at the bound, so 500 shows 501 until the box is left and the
    // value drops back to 500.
    QTest::newRow("plus passes the upper bound") << "edtTempo"
                                                 << "500"
                                                 << "+"
                                                 << "501"
                                                 << "500";
    // Each minus takes one off: 30, 29, 28. Leaving the box lifts the value to the lower bound,
    // 30.
    QTest::newRow("minus below the lower bound") << "edtTempo"
                                                 << "30"
                                                 << "--"
                                                 << "28"
                                                 << "30";
    // An empty box is not an error: on leaving, it takes the lower bound.
    QTest::newRow("empty tempo") << "edtTempo"
                                 << ""
                                 << ""
                                 << ""
                                 << "30";
    QTest::newRow("empty chorus") << "edtChorus"
                                  << ""
                                  << ""
                                  << ""
                                  << "1";
    // While typing, a number may pass the bound, as 4 followed by 5 gives 45; refusing keys early
    // would make editing awkward to predict, so the cut to 40 comes at the end.
    QTest::newRow("chorus above 40") << "edtChorus"
                                     << "4"
                                     << "5"
                                     << "45"
                                     << "40";
    // The full stop is swallowed like the letters: the boxes hold whole numbers only.
    QTest::newRow("letters are swallowed") << "edtChorus"
                                           << "3"
                                           << "a.b"
                                           << "3"
                                           << "3";
    // An empty box counts as 0 for the plus key, so it shows 1, which leaving then raises to 30.
    QTest::newRow("plus on an empty box") << "edtTempo"
                                          << ""
                                          << "+"
                                          << "1"
                                          << "30";
    // This is the largest signed 64-bit number. Adding one would overflow, so plus must leave it
    // as it is; leaving the box then cuts it to 500.
    QTest::newRow("plus at the end of the number range") << "edtTempo"
                                                         << "9223372036854775807"
                                                         << "+"
                                                         << "9223372036854775807"
                                                         << "500";
    QTest::newRow("digits pass") << "edtTempo"
                                 << ""
                                 << "96"
                                 << "96"
                                 << "96";
}

void MainWindowTest::numberBoxRules() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    TestProgram p;
    TfrmScales& w = p.Start();
    // Focus events reach a control only in the active window, and the bounds depend on the box
    // losing the focus.
    w.activateWindow();
    QLineEdit* edit = Edit(&w, box.toLatin1().constData());
    edit->setFocus();
    edit->setText(text);
    // This puts the cursor at the end with nothing selected, so the keys are added to the text
    // instead of replacing it.
    edit->end(false);
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), typed);
    // Moving the focus to another control is what ends the entry and applies the bounds.
    Combo(&w, "cbxScales")->setFocus();
    QCOMPARE(edit->text(), left);
}

// Both Go buttons are clicked in the same setup to show where each takes its keys from: the tonic
// box holds 4 in both cases, yet the circle button must ignore it and use {7, 2}, read from the
// stored text with its middle key marked N.
void MainWindowTest::goButtonsWriteTheSongOfTheTonicOrTheCircle() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    p.Db().WriteConfigInt("KeyIdxCycles", 2);
    p.Db().WriteConfigString("KeyCycles", "07O00N02O");
    p.Db().WriteConfigInt("KeySilence", 2);
    const std::filesystem::path song = p.BiabFolder() / kSongFileName;
    const struct {
        const char* button;
        std::vector<int> tonics;
    } cases[] = {{"btnGenScale", {4}}, {"btnGenCycle", {7, 2}}};
    for (const auto& c : cases) {
        TfrmScales& w = p.Start();
        Combo(&w, "cbxNoteBase")->setCurrentIndex(4);
        // Index 1 is the metronome in 4/4, which is why the expected song has 4 beats and the
        // metronome style's name.
        Combo(&w, "cbxBiabStyle")->setCurrentIndex(1);
        QTest::mouseClick(Button(&w, c.button), Qt::LeftButton);
        QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
        QVERIFY(ReadFile(song) == ExpectedSong(p, c.tonics, 4, kMetronomeStyleName));
        // The list must hold the song exactly once: automatic loading is on by default, and a
        // single click must not load it twice.
        QCOMPARE(p.Link().Loaded, std::vector<std::string>{song.string()});
        QVERIFY(w.isMinimized());
        QCOMPARE(w.BiabFolder(), p.Link().Folder);
    }
    // An external style: its name and the beats the window holds go into the song. The
    // shortcut, pressed while the name is being typed, leaves the box as a click does.
    std::filesystem::remove(p.BiabFolder() / kMetronomeStyleName);
    TfrmScales& w = p.Start();
    Combo(&w, "cbxBiabStyle")->setCurrentIndex(2);
    Edit(&w, "edtBiabStyle")->setFocus();
    Edit(&w, "edtBiabStyle")->setText("jazz");
    // With automatic loading off the song is still written and the window still minimised, but the
    // link must receive nothing, as checked below.
    Action(&w, "actAutoLoad")->setChecked(false);
    // The key goes to the window rather than to the edit box, so it is handled as a shortcut. A
    // shortcut does not move the focus by itself; the name becomes "jazz.sty" only if the action
    // ends the entry first.
    QTest::keyClick(w.windowHandle(), Qt::Key_G, Qt::ControlModifier);
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QVERIFY(w.isMinimized());
    QCOMPARE(Edit(&w, "edtBiabStyle")->text(), QString("jazz.sty"));
    QVERIFY(ReadFile(song) == ExpectedSong(p, {Combo(&w, "cbxNoteBase")->currentIndex()},
                                           w.BeatsPerBar(), "jazz.sty"));
    QVERIFY(p.Link().Loaded.empty());
    // The file was removed before this run, so finding it again would mean that an external style
    // also wrote the metronome's.
    QVERIFY(!std::filesystem::exists(p.BiabFolder() / kMetronomeStyleName));
}

// The style file is rewritten in three cases: the first generation of a run, a changed choice, and
// a missing file. The test plants a marker text in the file before a run; if the marker survives,
// the file was left alone.
void MainWindowTest::metronomeStyleIsRewrittenOnlyWhenItsChoiceChanges() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    const std::filesystem::path style = p.BiabFolder() / kMetronomeStyleName;
    WriteFile(style, "from an earlier run");
    // A failed check in here leaves only the lambda, so the test itself runs on to the comparison
    // after the call. The lambda also expects no recorded error, so earlier ones must be cleared
    // before it is used.
    const auto go = [&](int choice) {
        Combo(&w, "cbxBiabStyle")->setCurrentIndex(choice);
        w.Generate(false);
        QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    };
    const auto accents = w.MetroAccents();
    go(1); // the first generation of the run rewrites the file
    QVERIFY(ReadFile(style) == MetronomeFile(accents, 4, 16));
    QCOMPARE(w.BeatsPerBar(), 4);
    // The marker replaces the right content on purpose: the same bytes written again could not be
    // told from a file left untouched.
    WriteFile(style, "kept");
    go(1); // same choice: kept
    QCOMPARE(ReadFile(style), std::string("kept"));
    go(0); // another metre: rewritten
    QVERIFY(ReadFile(style) == MetronomeFile(accents, 3, 16));
    QCOMPARE(w.BeatsPerBar(), 3);
    std::filesystem::remove(style);
    go(0); // missing: written again
    QVERIFY(ReadFile(style) == MetronomeFile(accents, 3, 16));
    WriteFile(style, "kept");
    go(-1); // no accompaniment chosen works as "Metronome 3/4" and counts as a new choice
    QVERIFY(ReadFile(style) == MetronomeFile(accents, 3, 16));
    QCOMPARE(w.BeatsPerBar(), 3);

    // A song that cannot be written leaves the style of the former song, and the next
    // generation still writes the new one.
    const std::filesystem::path song = p.BiabFolder() / kSongFileName;
    // A folder under the song's name makes writing the song fail on every platform without
    // touching permissions.
    std::filesystem::remove(song);
    std::filesystem::create_directory(song);
    Combo(&w, "cbxBiabStyle")->setCurrentIndex(1);
    // Generate is called directly because go would count the expected error as a failure.
    w.Generate(false);
    QCOMPARE(p.Prompts().Errors.size(), 1);
    // Choice 1 would give 4 beats, so 3 beats here show that the style is not written ahead of a
    // song that fails. The old song and its style stay a matching pair.
    QVERIFY(ReadFile(style) == MetronomeFile(accents, 3, 16));
    std::filesystem::remove(song);
    p.Prompts().Errors.clear();
    // This is the choice that has just failed. It must still count as new, so a choice may be
    // remembered only after its generation has succeeded.
    go(1);
    QVERIFY(ReadFile(style) == MetronomeFile(accents, 4, 16));
}

// The folder of a "Go !": where Band-in-a-Box is found, else the remembered one while it
// exists; the question comes only when neither is there, again in a later session too.
void MainWindowTest::goAsksForBandInABoxOnlyWhenNoFolderIsKnown() {
    // In each case "asked" is what follows from the other columns: the question comes when the
    // link finds nothing and no remembered folder still exists.
    const struct {
        const char* name;
        bool located;
        bool remembered;
        bool rememberedGone;
        bool asked;
    } cases[] = {
        {"found by the link", true, false, false, false},
        {"remembered from an earlier session", false, true, false, false},
        {"remembered, but gone since", false, true, true, true},
        {"nothing known", false, false, false, true},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
        const std::filesystem::path old = p.Folder() / "old biab";
        std::filesystem::create_directories(old);
        if (c.remembered)
            p.Db().WriteConfigString("KeyBbwExe", old.string() + "/");
        // The folder is removed after its path was stored, which leaves a setting that points
        // nowhere.
        if (c.rememberedGone)
            std::filesystem::remove_all(old);
        TfrmScales& w = p.Start();
        // The fake link knows the Band-in-a-Box folder unless it is cleared, so clearing it stands
        // for a program that was not found.
        if (!c.located)
            p.Link().Folder.clear();
        // This is the answer held ready for the question: the program file is picked, and the song
        // goes into the folder that contains it.
        p.Prompts().Program = QString::fromStdString((p.BiabFolder() / "bbw.exe").string());
        // One generation for the tonic and one for the circle, yet the question may come only
        // once: the answer has to hold for the rest of the session.
        for (int go = 0; go < 2; ++go)
            w.Generate(go == 1);
        QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
        QVERIFY2(p.Prompts().ProgramAsked == (c.asked ? 1 : 0), c.name);
        // A folder found or picked is BiabFolder(); only the case with a remembered folder that
        // still exists writes into the old one.
        const std::filesystem::path written = c.located || c.asked ? p.BiabFolder() : old;
        QVERIFY2(std::filesystem::exists(written / kSongFileName), c.name);
        // The folder picked is remembered: the next session asks no more.
        p.Stop();
        TfrmScales& again = p.Start();
        again.setWindowState(Qt::WindowNoState);
        // The link is cleared in every case now, including the one where it had found the folder
        // itself. A folder found by the link must therefore have been stored too, not only one
        // picked by hand.
        p.Link().Folder.clear();
        again.Generate(false);
        QVERIFY2(p.Prompts().ProgramAsked == 0, c.name);
    }
}

// No answer is set for the question, so the fake prompt acts as a cancelled dialog. Cancelling is
// not an error: the status bar tells it, no error box appears and the window stays open.
void MainWindowTest::cancellingTheQuestionSaysNothingWasWritten() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    p.Link().Folder.clear();
    w.Generate(false);
    QCOMPARE(p.Prompts().ProgramAsked, 1);
    QVERIFY(!std::filesystem::exists(p.BiabFolder() / kSongFileName));
    QVERIFY(!w.isMinimized());
    QVERIFY(p.Prompts().Errors.isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Nothing was written: no Band-in-a-Box folder was chosen"));
}

// A song written while Band-in-a-Box is out of reach is a success: the file is named, why
// Band-in-a-Box was not driven is said once, in the user's language, with Wine named only
// when Wine is the way to it.
void MainWindowTest::songWrittenWithoutBandInABoxIsASuccess_data() {
    // "why" is the reason the link gives for being out of reach, "loadFailure" what loading itself
    // reports; each row fills just one of them.
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("loadFailure");
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("said");
    QTest::newRow("no Wine") << kNoWine << "" << false
                             << "Band-in-a-Box runs under Wine on this system, and Wine is not "
                                "installed";
    // This row is built before the test installs French, so the reason has to be translated when
    // it is shown, with the folder kept inside the sentence.
    QTest::newRow("no Wine prefix, in French")
        << QString::fromStdString(LinkReason(kNoWinePrefix, "/home/me/.wine")) << "" << true
        << QString::fromUtf8("Band-in-a-Box fonctionne ici sous Wine, et il n'y a pas de "
                             "préfixe Wine dans /home/me/.wine");
    // The expected text has no Wine in it, and the test then checks that the message does not
    // mention it either.
    QTest::newRow("not found, without Wine")
        << ""
        << "Band-in-a-Box was not found" << false << "Band-in-a-Box was not found";
}

void MainWindowTest::songWrittenWithoutBandInABoxIsASuccess() {
    QFETCH(QString, why);
    QFETCH(QString, loadFailure);
    QFETCH(bool, french);
    QFETCH(QString, said);
    // French goes in before the program starts, so the window is built with it as well.
    if (french)
        InstallTranslations(QLocale(QLocale::French, QLocale::France));
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    p.Link().Why = why.toStdString();
    p.Link().LoadFailure = loadFailure.toStdString();
    w.Generate(false);
    // The second generation meets the same obstacle, but only one message may be recorded for
    // both: the reason is not repeated on each Go.
    w.Generate(true);
    // English is put back before the first check. A failing check returns at once and would
    // otherwise leave French in force for the tests that follow.
    InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QCOMPARE(p.Prompts().Informations.size(), 1);
    const QString told = p.Prompts().Informations.front();
    const QString song = QString::fromStdString((p.BiabFolder() / kSongFileName).string());
    QVERIFY2(told.contains(song) && told.contains(said), qPrintable(told));
    QCOMPARE(told.contains("Wine"), said.contains("Wine"));
    QVERIFY(w.statusBar()->currentMessage().startsWith("Orvanel.mgu"));
    // A minimised window would uncover a Band-in-a-Box that is not there, so it stays, although
    // the song was written.
    QVERIFY(!w.isMinimized());
    QVERIFY(p.Link().Loaded.empty());
}

void MainWindowTest::generationErrorIsShownAndTheWindowStays() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start();
    // The song's place is taken by a folder: it cannot be written.
    std::filesystem::create_directory(p.BiabFolder() / kSongFileName);
    // The failure must end the run before its last steps: one error, nothing handed to the link,
    // and the window still in view.
    w.Generate(false);
    QCOMPARE(p.Prompts().Errors.size(), 1);
    QVERIFY(!w.isMinimized());
    QVERIFY(p.Link().Loaded.empty());
}

void MainWindowTest::typedStyleNameIsNormalisedAndGivesItsBeats() {
    TestProgram p;
    // The remembered folder lets the window find waltz.sty and read its beats from the file.
    p.Db().WriteConfigString("KeyBbwExe", p.BiabFolder().string() + "/");
    WriteFile(p.BiabFolder() / "waltz.sty", MetronomeFile({80, 80, 80, 80}, 3, 16));
    TfrmScales& w = p.Start();
    w.activateWindow();
    QLineEdit* edit = Edit(&w, "edtBiabStyle");
    // The rules seen here: the name is cut to 8 characters (LONGSTYLENAME becomes LONGSTYL), the
    // ending becomes a lower-case .sty whether it was typed or not, and an empty name gives the
    // ending alone.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"mystyle", "mystyle.sty"},
                 {"LONGSTYLENAME.sty", "LONGSTYL.sty"},
                 {"ABC.STY", "ABC.sty"},
                 {"", ".sty"},
                 {"waltz", "waltz.sty"}};
    for (const auto& c : cases) {
        edit->setFocus();
        edit->setText(c.typed);
        Combo(&w, "cbxScales")->setFocus();
        QCOMPARE(edit->text(), QString(c.kept));
    }
    // The 3 beats come from waltz.sty, the last name typed, so that case must remain the last in
    // the table.
    QCOMPARE(w.BeatsPerBar(), 3);
    // Switching to another program is not leaving the box: the text being typed stays.
    edit->setFocus();
    edit->setText("half");
    // The event is sent by hand because a test cannot count on a second program taking over the
    // focus. Were the reason ignored, "half" would turn into "half.sty".
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &away);
    QCOMPARE(edit->text(), QString("half"));
}

void MainWindowTest::joystickFailureStopsTheTimerWithItsMessage() {
    TestProgram p;
    TfrmScales& w = p.Start();
    // Connecting the link is what enables the tempo and playing actions, which are off at first
    // start.
    p.Link().Connects();
    QAction* tempo = Action(&w, "actBiabTempo");
    QVERIFY(tempo->isEnabled() && Action(&w, "actBiabPlay")->isEnabled());
    // The stick pushed far up, then pulled out.
    p.Joystick().Readings = {{platform::kJoyErrNoError, 0}, {platform::kJoyErrUnplugged, 0}};
    // The tempo in the box comes from the link's answer, 132, not from a sum done on the joystick
    // reading.
    p.Link().Tempi = {"132"};
    auto* timer = Child<QTimer>(&w, "timJoystick");
    tempo->trigger();
    QVERIFY(timer->isActive() && tempo->isChecked());
    QTRY_COMPARE(Edit(&w, "edtTempo")->text(), QString("132"));
    QCOMPARE(timer->interval(), 100);
    // The second reading is the unplugged one, and the timer must stop by itself on it. The single
    // error below shows that the message does not come back with further ticks.
    QTRY_VERIFY(!timer->isActive());
    QVERIFY(!tempo->isChecked());
    QCOMPARE(p.Prompts().Errors, QStringList{"Joystick not plugged"});

    // Typing into the tempo box switches the joystick off.
    tempo->trigger();
    QVERIFY(timer->isActive());
    Edit(&w, "edtTempo")->setFocus();
    QTest::keyClick(Edit(&w, "edtTempo"), Qt::Key_1);
    QVERIFY(!timer->isActive() && !tempo->isChecked());
}

void MainWindowTest::statusBarShowsTheFocusedControlsHint() {
    TestProgram p;
    TfrmScales& w = p.Start();
    w.activateWindow();
    // The hints follow the focus, and a window that is not yet active sends no focus events to its
    // controls; without this wait the status bar could still be without the hint.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Edit(&w, "edtTempo")->setFocus();
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Enter the tempo. (you can use + - keys too)"));
    Combo(&w, "cbxSchema")->setFocus();
    QCOMPARE(w.statusBar()->currentMessage(), QString("Step Schema"));
}

// This test needs no TestProgram, as it deals with what happens before any window exists: opening
// fails, and the fake prompts record the message.
void MainWindowTest::missingLibraryIsReported() {
    QTemporaryDir empty;
    FakePrompts prompts;
    const std::filesystem::path other = "/no/such/Orvanel";
    QVERIFY(!OpenLibrary(empty.path().toStdString(), {empty.path().toStdString(), other}, prompts));
    // The message names every folder searched, one a line.
    QCOMPARE(prompts.Errors, QStringList{"The file Orvanel.tdb was not found\n\nLooked in:\n" +
                                         empty.path() + "\n/no/such/Orvanel"});
    // SQLite by default creates a database file it cannot find. A failed start must not leave such
    // an empty file, which the next start would take for the library.
    QVERIFY(!std::filesystem::exists(TdmDB::PathIn(empty.path().toStdString())));
}

void MainWindowTest::helpAndMailOpenTheirPages() {
    TestProgram p;
    p.Db().WriteConfigString("KeyMailTo", "maker@example.org");
    TfrmScales& w = p.Start();
    // The help opens inside the program, once however often it is asked for; nothing goes to
    // the system's browser or to a shared folder.
    Action(&w, "actHelp")->trigger();
    Action(&w, "actHelp")->trigger();
    // Counting the window's children shows that the second request reuses the help window already
    // open.
    const QList<HelpWindow*> helps = w.findChildren<HelpWindow*>();
    QCOMPARE(helps.size(), 1);
    QVERIFY(helps[0]->isVisible());
    QVERIFY(helps[0]->Sections().contains("Your first song"));
    QVERIFY(Action(&w, "actMail")->isEnabled());
    Action(&w, "actMail")->trigger();
    QCOMPARE(p.Prompts().Opened.size(), std::size_t{1});
    QCOMPARE(p.Prompts().Opened[0], QUrl("mailto:maker@example.org?subject=Orvanel"));
    // Whatever the address holds stays the recipient: no extra fields ride along.
    p.Db().WriteConfigString("KeyMailTo", "a@b.org?attach=/etc/passwd");
    // The address was changed with the window already open, so the action has to read it when
    // triggered, not once at start.
    Action(&w, "actMail")->trigger();
    const QUrl odd = p.Prompts().Opened.back();
    // Pasted in as it stands, the question mark would begin the query and "attach" would become a
    // field of the mail. Here the whole text must remain in the path, with the subject as the only
    // query.
    QCOMPARE(odd.path(), QString("a@b.org?attach=/etc/passwd"));
    QCOMPARE(odd.query(), QString("subject=Orvanel"));
}

// The macro needs only the class declaration, so test bodies may follow it. It supplies the main
// function that runs the slots.
QTEST_MAIN(MainWindowTest)
// Each editor opens modally; afterwards the lists are refilled with the previous choice kept,
// or the first entry when it went while the editor was open, and the instrument is the one
// the instruments editor ends on.
void MainWindowTest::libraryEditorsRefillTheListsAfterwards() {
    TestProgram p;
    TfrmScales& w = p.Start();
    const LibraryIds ids = p.Ids();
    // The second entry is chosen in each list because a list that falls back to its first entry
    // could not then be mistaken for one that kept its choice.
    Combo(&w, "cbxMode")->setCurrentIndex(1);    // Dorian
    Combo(&w, "cbxSchema")->setCurrentIndex(1);  // Thirds
    Combo(&w, "cbxRhythms")->setCurrentIndex(1); // Eighths
    QCOMPARE(w.InstrumentID(), -1);

    // The handler must be set before the action is triggered, because the trigger returns only
    // once the modal editor is closed. The handler runs in between: it notes the caption, makes
    // the change in the library and closes the editor.
    const auto runEditor = [&](const char* action, const QString& caption,
                               std::function<void()> whileOpen) {
        QString shown;
        OnNextModal([&](QWidget* d) {
            shown = d->windowTitle();
            whileOpen();
            d->close();
        });
        Action(&w, action)->trigger();
        // This also proves that an editor opened at all, since the text stays empty otherwise.
        QCOMPARE(shown, caption);
    };

    runEditor("actEditSchemas", "Schemas", [] {});
    QCOMPARE(Combo(&w, "cbxSchema")->currentText(), QString("Thirds"));

    // The mode deleted is the chosen one, so the list falls back to Ionian, while the scale, which
    // still exists, is kept.
    runEditor("actEditScales", "Scales", [&] { p.Db().Modes().Delete(ids.Dorian); });
    QCOMPARE(Combo(&w, "cbxScales")->currentText(), QString("Major"));
    QCOMPARE(Combo(&w, "cbxMode")->currentText(), QString("Ionian"));

    // Of the two patterns, the chosen Eighths goes, which leaves one entry at index 0.
    runEditor("actEditArtic", "Patterns", [&] { p.Db().Rhythms().Delete(ids.Eighths); });
    QCOMPARE(Combo(&w, "cbxRhythms")->count(), 1);
    QCOMPARE(Combo(&w, "cbxRhythms")->currentIndex(), 0);

    runEditor("actEditInstru", "Instruments", [] {});
    // The window had no instrument before. It takes over the one the editor ends on, even though
    // nothing was picked by hand, and that enables the Go button.
    QCOMPARE(w.InstrumentID(), ids.Flute);
    QVERIFY(Button(&w, "btnGenScale")->isEnabled());
}

// A second program holds the library: every editor's failure, and the refill of the lists
// after it, are reported; the program goes on with its choices and saves them at the end.
void MainWindowTest::lockedLibraryIsReportedAndTheSessionGoesOn() {
    TestProgram p;
    TfrmScales& w = p.Start();
    Combo(&w, "cbxSchema")->setCurrentIndex(1); // Thirds
    Combo(&w, "cbxMode")->setCurrentIndex(1);   // Dorian
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(TdmDB::PathIn(p.Folder()).string().c_str(), &other), SQLITE_OK);
    // A second connection stands for the other program. The exclusive transaction keeps the
    // library locked until the ROLLBACK below.
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // An editor that opens all the same is closed at once.
    QTimer closer;
    // An editor may open or fail before it does, so a handler for one expected dialog would not
    // fit. The timer keeps firing inside the dialog's own event loop and closes whatever is open;
    // without it a trigger would never return.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(10);
    for (const char* action :
         {"actEditSchemas", "actEditScales", "actEditArtic", "actEditInstru"}) {
        // Clearing here makes each editor report for itself; an error left by the one before would
        // satisfy the check.
        p.Prompts().Errors.clear();
        Action(&w, action)->trigger();
        QVERIFY2(!p.Prompts().Errors.isEmpty(), action);
        for (const QString& error : p.Prompts().Errors)
            QVERIFY2(error.contains("Orvanel.tdb cannot be used now: another program is using it"),
                     qPrintable(error));
    }
    closer.stop();
    // The refill failed too, so the lists must still hold their old content and choices rather
    // than stand empty.
    QCOMPARE(Combo(&w, "cbxSchema")->currentText(), QString("Thirds"));
    QCOMPARE(Combo(&w, "cbxMode")->currentText(), QString("Dorian"));
    QCOMPARE(Combo(&w, "cbxRhythms")->count(), 2);
    // The lock has to go before Stop, which writes the choices checked at the end.
    QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    p.Stop();
    const RememberedSettings saved = ReadRememberedSettings(p.Db());
    QCOMPARE(saved.Schema, p.Ids().Thirds);
    QCOMPARE(saved.Mode, p.Ids().Dorian);
}

// A library that cannot take changes is said at start and stays in sight.
void MainWindowTest::readOnlyLibraryIsSaidAtStart() {
    TestProgram p;
    QVERIFY(p.Start().findChild<QLabel*>("lblLibraryState") == nullptr);
    QCOMPARE(sqlite3_exec(p.Db().Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr),
             SQLITE_OK);
    // The width is taken from the first window, which has no banner, before the second Start.
    const int width = p.Window().width();
    TfrmScales& w = p.Start();
    auto* banner = Child<QLabel>(&w, "lblLibraryState");
    // Short in the bar, whole in its tooltip: the window keeps its width and the messages
    // their room.
    QCOMPARE(banner->text(), QString("Changes cannot be saved"));
    QCOMPARE(
        banner->toolTip(),
        QString("Changes cannot be saved: Orvanel.tdb cannot be changed: the file is read-only"));
    QCOMPARE(w.width(), width);
}

// "asked" holds the tonics of the circle, "played" those that reached the song. The reason for the
// missing ones is worked out from the two lists and the fileFull flag.
void MainWindowTest::songStatusSaysWhatWasWritten_data() {
    QTest::addColumn<std::vector<int>>("asked");
    QTest::addColumn<std::vector<int>>("played");
    QTest::addColumn<bool>("fileFull");
    QTest::addColumn<QString>("text");
    QTest::newRow("one key") << std::vector<int>{4} << std::vector<int>{4} << false
                             << "Orvanel.mgu: key of E, 8 bars, 40 notes, 3 choruses";
    QTest::newRow("whole circle") << std::vector<int>{0, 7, 2} << std::vector<int>{0, 7, 2} << false
                                  << "Orvanel.mgu: 3 keys (C G D), 8 bars, 40 notes, 3 choruses";
    QTest::newRow("song file full")
        << std::vector<int>{0, 5, 10, 3, 8, 1} << std::vector<int>{0, 5, 10, 3, 8} << true
        << QString::fromUtf8("Orvanel.mgu: 5 of 6 keys (C F Bb Eb Ab), 8 bars, 40 notes, 3 "
                             "choruses \u2014 the song file holds no more, left out: Db");
    // Nothing was played after the gap and the file was not full, so the circle must have stopped
    // at its bar limit: G and D are both missing behind C.
    QTest::newRow("bar rule")
        << std::vector<int>{0, 7, 2} << std::vector<int>{0} << false
        << QString::fromUtf8("Orvanel.mgu: 1 of 3 keys (C), 8 bars, 40 notes, 3 choruses \u2014 a "
                             "circle stops before 250 bars, left out: G D");
    // D was played after the missing G, so the circle did not stop there. The key itself was
    // skipped, which calls for another reason than the row above.
    QTest::newRow("a key without notes")
        << std::vector<int>{0, 7, 2} << std::vector<int>{0, 2} << false
        << QString::fromUtf8(
               "Orvanel.mgu: 2 of 3 keys (C D), 8 bars, 40 notes, 3 choruses \u2014 no "
               "note of the schema fits the instrument's range, left out: G");
}

void MainWindowTest::songStatusSaysWhatWasWritten() {
    QFETCH(std::vector<int>, asked);
    QFETCH(std::vector<int>, played);
    QFETCH(bool, fileFull);
    GenerationResult song;
    // The folder is given to show that the message keeps only the file's name.
    song.File = "/somewhere/Orvanel.mgu";
    song.Bars = 8;
    song.Notes = 40;
    song.TonicsPlayed = played;
    song.FileFull = fileFull;
    // QTEST compares the result with the row's "text" column. The 3 is the number of choruses,
    // which the result does not carry.
    QTEST(SongStatusText(asked, song, 3), "text");
}

// "Go !" tells in the status bar what the song file holds; a circle cut short by the
// 250-bar rule names the keys it left out.
void MainWindowTest::goSaysWhatWasWrittenAndWhatWasLeftOut() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    // The value is large enough for the first key to use up the room under the 250-bar rule, so
    // the circle ends after C, with 1 of 12 keys.
    p.Db().WriteConfigInt("KeySilence", 240);
    TfrmScales& w = p.Start();
    Combo(&w, "cbxNoteBase")->setCurrentIndex(2);
    QTest::mouseClick(Button(&w, "btnGenScale"), Qt::LeftButton);
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QVERIFY2(w.statusBar()->currentMessage().startsWith("Orvanel.mgu: key of D, "),
             qPrintable(w.statusBar()->currentMessage()));
    // The tonic box is on D, but the circle starts from its own first key, C, and the keys left
    // out are named in the circle's order.
    QTest::mouseClick(Button(&w, "btnGenCycle"), Qt::LeftButton);
    QVERIFY2(w.statusBar()->currentMessage().startsWith("Orvanel.mgu: 1 of 12 keys (C), ") &&
                 w.statusBar()->currentMessage().endsWith(
                     "a circle stops before 250 bars, left out: F Bb Eb Ab Db Gb B E A D G"),
             qPrintable(w.statusBar()->currentMessage()));
}

// The lasting states take little room: a "Go !" message fits beside them whole, and stays
// readable whole in the bar's tooltip.
void MainWindowTest::statusBarStatesStayShortBesideTheMessages() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    // The library is made read-only before Start so that the lasting banner is in the bar. The
    // song can still be written, as it does not go into the library.
    QCOMPARE(sqlite3_exec(p.Db().Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr),
             SQLITE_OK);
    TfrmScales& w = p.Start();
    QTest::mouseClick(Button(&w, "btnGenScale"), Qt::LeftButton);
    // Go has minimised the window, and the widths measured below mean something only once it is
    // shown and laid out again.
    w.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString message = w.statusBar()->currentMessage();
    QVERIFY2(message.startsWith("Orvanel.mgu: key of C, "), qPrintable(message));
    QCOMPARE(w.statusBar()->toolTip(), message);
    const auto* banner = Child<QLabel>(&w, "lblLibraryState");
    // The banner sits in the same bar and takes its width from the message, so the text measured
    // in the bar's own font must be narrower than what remains.
    const int room = w.statusBar()->width() - banner->width();
    QVERIFY2(QFontMetrics(w.statusBar()->font()).horizontalAdvance(message) < room,
             qPrintable(QString("%1 px left for the message").arg(room)));
}

void MainWindowTest::externalStyleUnknownToTheCatalogueIsWarnedAbout() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    // The catalogue holds just two names, without an ending and in capitals. The cases show that
    // the look-up ignores both: "waltz.sty" finds WALTZ.
    Bytes catalogue;
    for (const auto& [name, beats] : {std::pair{"JAZZ", 4}, {"WALTZ", 3}}) {
        const CatalogueRecord r = EncodeCatalogueRecord(name, static_cast<std::uint8_t>(beats));
        catalogue.insert(catalogue.end(), r.begin(), r.end());
    }
    WriteFile(p.Folder() / kStyleCatalogueFileName,
              std::string(catalogue.begin(), catalogue.end()));
    const struct {
        const char* style;
        bool warned;
    } cases[] = {{"JAZZ.STY", false}, {"waltz.sty", false}, {"NOSUCH.STY", true}};
    for (const auto& c : cases) {
        TfrmScales& w = p.Start();
        Combo(&w, "cbxBiabStyle")->setCurrentIndex(2);
        Edit(&w, "edtBiabStyle")->setText(c.style);
        QTest::mouseClick(Button(&w, "btnGenScale"), Qt::LeftButton);
        // Written all the same: the catalogue may not know a newer style.
        QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
        QVERIFY(std::filesystem::exists(p.BiabFolder() / kSongFileName));
        const QString message = w.statusBar()->currentMessage();
        const QString warning =
            QString("The style %1 is not in the style catalogue: check its name").arg(c.style);
        // The comparison works both ways: an unknown style must bring the warning, and a known one
        // must not.
        QVERIFY2(message.endsWith(warning) == c.warned, qPrintable(message));
    }
}

void MainWindowTest::windowKeepsItsControlsApartAndTheWholeToolbar() {
    TestProgram p;
    TfrmScales& w = p.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // At its first size, no action waits behind the toolbar's overflow arrow.
    auto* toolbar = Child<QToolBar>(&w, "ToolBar1");
    for (QAction* a : toolbar->actions()) {
        // An action pushed behind the overflow arrow keeps its button, but hidden, so visibility
        // is the test. Separators are let through, as they have nothing to click.
        QWidget* button = toolbar->widgetForAction(a);
        QVERIFY2(a->isSeparator() || (button && button->isVisible()), qPrintable(a->text()));
    }
    // Made as small as it goes, the controls still do not overlap.
    w.resize(50, 50);
    // The new size reaches the layout through events, so they are processed before positions are
    // read. Qt holds the window at its minimum size, larger than the 50 by 50 asked for.
    QCoreApplication::processEvents();
    QVERIFY(w.width() >= w.minimumSizeHint().width() && w.height() >= w.minimumSizeHint().height());
    QList<QWidget*> controls;
    // Only visible controls count. Children of a combo box, such as its edit field, are left out
    // because they lie inside it and would be reported as overlapping.
    for (QWidget* c : w.centralWidget()->findChildren<QWidget*>())
        if (c->isVisible() &&
            (qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
             qobject_cast<QLineEdit*>(c) || qobject_cast<QListWidget*>(c)) &&
            !qobject_cast<QComboBox*>(c->parentWidget()))
            controls << c;
    // Starting j after i compares each pair once and never a control with itself.
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            // A widget's position is relative to its parent, and these controls may have different
            // ones, so both are mapped to the window before they are compared.
            const QRect a(controls[i]->mapTo(&w, QPoint()), controls[i]->size());
            const QRect b(controls[j]->mapTo(&w, QPoint()), controls[j]->size());
            QVERIFY2(!a.intersects(b),
                     qPrintable(controls[i]->objectName() + " over " + controls[j]->objectName()));
        }
}

#include "MainWindowTest.moc"
