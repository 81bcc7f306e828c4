// The Circles, Metronome and style chooser dialogs, on their own and run from the main window,
// and the French texts.

#include "app/AppFixture.h"
#include "app/AppTranslations.h"
#include "app/PresetsPanel.h"
#include "app/ProgramIcon.h"
#include "app/SongStatus.h"
#include "biabfiles/MetronomeStyle.h"
#include "link/JoystickTempo.h"
#include "store/LibraryUses.h"
#include "store/RememberedSettings.h"
#include "styles/StyleCatalogue.h"
#include "support/MissingTexts.h"
#include "windows/AboutDialog.h"
#include "windows/CirclesDialog.h"
#include "windows/EditorSupport.h"
#include "windows/InstrumentsEditor.h"
#include "windows/MetronomeDialog.h"
#include "windows/PatternsEditor.h"
#include "windows/SchemasEditor.h"
#include "windows/ScoreWindow.h"
#include "windows/StyleChooserWindow.h"
#include "windows/Texts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <sqlite3.h>

using namespace orvanel;
using namespace orvanel::test;

namespace {

QListWidget* Rows(QWidget* d) {
    return Child<QListWidget>(d, "vtCycles");
}
bool Enabled(QWidget* d, const char* name) {
    return Child<QPushButton>(d, name)->isEnabled();
}

// Joins each row's text with "+" when checked and "-" otherwise, so that one comparison covers the
// order and the check marks: an unchecked C reads "C-".
QStringList Names(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
    return names;
}

// A metronome style serves as any style file here: the chooser reads the beats of the bar from it,
// so a file written with 3 is later reported as 3/4.
void WriteStyle(const std::filesystem::path& file, int beats) {
    WriteFile(file, MetronomeStyleBytes({{80, 80, 80, 80}, static_cast<std::uint8_t>(beats), 16}));
}

} // namespace

// Each test makes its own TestProgram, so settings and files do not pass from one to the next.
// Translators and the window icon belong to the whole process instead, which is why the French
// test ends by installing English again.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void circlesWithoutSettingsShowFifthsAndAFreshList();
    void customCircleFollowsItsCheckMarksAndOrder();
    void circlesOkAndCancelFromTheMainWindow();
    void metronomeOkAndEscapeFromTheMainWindow();
    void styleChooserTreeAndPreselection();
    void styleChooserOkGivesTheMainWindowItsStyle();
    void frenchLocaleTranslatesTheWindows();
    void aboutShowsTheVersionAndTheProgramsIcon();
};

void DialogsTest::circlesWithoutSettingsShowFifthsAndAFreshList() {
    TestProgram p(false);
    TfmCycles d(p.Db(), 0);
    // A library without settings opens on the first kind of circle. Its rows cannot be edited: the
    // list and its three buttons are off, while OK is on.
    QCOMPARE(Child<QComboBox>(&d, "cbxCycles")->currentIndex(), 0);
    QVERIFY(!Rows(&d)->isEnabled());
    QCOMPARE(Names(Rows(&d)), (QStringList{"C+", "Db+", "D+", "Eb+", "E+", "F+", "Gb+", "G+", "Ab+",
                                           "A+", "Bb+", "B+"}));
    QVERIFY(Enabled(&d, "btnOK"));
    for (const char* b : {"btnUp", "btnDown", "btnReinit"})
        QVERIFY2(!Enabled(&d, b), b);
}

void DialogsTest::customCircleFollowsItsCheckMarksAndOrder() {
    TestProgram p(false);
    p.Db().WriteConfigInt("KeyIdxCycles", 2);
    // Each entry is a tonic in two digits, in semitones above C, then O for checked or N for
    // unchecked: 07O is a checked G and 00N an unchecked C. The order of the entries is the order
    // of the rows.
    p.Db().WriteConfigString("KeyCycles", "07O00N02O03N");
    TfmCycles d(p.Db(), 0);
    QListWidget* rows = Rows(&d);
    QVERIFY(rows->isEnabled() && Enabled(&d, "btnOK") && Enabled(&d, "btnReinit"));
    QCOMPARE(Names(rows), (QStringList{"G+", "C-", "D+", "Eb-"}));
    rows->item(0)->setCheckState(Qt::Unchecked);
    // D is still checked, so OK stays on. Unchecking D as well leaves no tonic, and a custom
    // circle without one cannot be confirmed.
    QVERIFY(Enabled(&d, "btnOK"));
    rows->item(2)->setCheckState(Qt::Unchecked);
    QVERIFY(!Enabled(&d, "btnOK"));
    // Changing a check mark also makes that row the current one; the Up click further down relies
    // on this to move C.
    QCOMPARE(rows->currentRow(), 2);
    QVERIFY(Enabled(&d, "btnUp") && Enabled(&d, "btnDown"));
    rows->item(1)->setCheckState(Qt::Checked);
    QVERIFY(Enabled(&d, "btnOK"));
    QTest::mouseClick(Child<QPushButton>(&d, "btnUp"), Qt::LeftButton); // C above G
    QCOMPARE(Names(rows), (QStringList{"C+", "G-", "D-", "Eb-"}));
    // The selection follows the moved row to the top, where Up has nothing left to do; the last
    // row does the same for Down.
    QCOMPARE(rows->currentRow(), 0);
    QVERIFY(!Enabled(&d, "btnUp"));
    rows->setCurrentRow(3);
    QVERIFY(!Enabled(&d, "btnDown"));
    // Brings back all twelve tonics, checked and in chromatic order, as the string saved by OK
    // shows. The kind of circle stays at 2.
    QTest::mouseClick(Child<QPushButton>(&d, "btnReinit"), Qt::LeftButton);
    QCOMPARE(rows->count(), 12);
    QTest::mouseClick(Child<QPushButton>(&d, "btnOK"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(p.Db().ReadConfigString("KeyCycles"),
             std::string("00O01O02O03O04O05O06O07O08O09O10O11O"));
    QCOMPARE(p.Db().ReadConfigInt("KeyIdxCycles"), 2);
}

void DialogsTest::circlesOkAndCancelFromTheMainWindow() {
    TestProgram p;
    TfrmScales& w = p.Start();
    // Cancel after changes leaves the silences and the circle.
    OnNextModal([](QWidget* d) {
        auto* silences = Child<QLineEdit>(d, "edtSilences");
        silences->setFocus();
        // Each "+" adds one silent bar, so three of them turn 0 into 3, as the second dialog below
        // checks.
        QTest::keyClicks(silences, "+++");
        Child<QComboBox>(d, "cbxCycles")->setCurrentIndex(1);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    Child<QAction>(&w, "actCycles")->trigger();
    QCOMPARE(w.SilenceBars(), 0);
    // A setting that is absent reads as -1: Escape has written nothing.
    QCOMPARE(p.Db().ReadConfigInt("KeyIdxCycles"), -1);

    // OK: custom circle G, D with three silent bars.
    OnNextModal([](QWidget* d) {
        auto* silences = Child<QLineEdit>(d, "edtSilences");
        silences->setFocus();
        QTest::keyClicks(silences, "+++");
        QCOMPARE(silences->text(), QString("3"));
        QTest::keyClicks(silences, "7"); // one character only
        QCOMPARE(silences->text(), QString("3"));
        auto* kinds = Child<QComboBox>(d, "cbxCycles");
        kinds->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it itself.
        emit kinds->activated(2);
        QListWidget* rows = Rows(d);
        // In the fresh list the row number equals the tonic, so row 7 is G, and seven clicks on Up
        // bring it to row 0.
        rows->setCurrentRow(7); // G to the top
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(Child<QPushButton>(d, "btnUp"), Qt::LeftButton);
        // The rows are now G, C, Db, D and so on, which puts D in row 3. Checking rows 0 and 3
        // gives the tonics 7 and 2, stored as 07O00N01N02O.
        for (int row = 0; row < rows->count(); ++row)
            rows->item(row)->setCheckState(row == 0 || row == 3 ? Qt::Checked : Qt::Unchecked);
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    Child<QAction>(&w, "actCycles")->trigger();
    QCOMPARE(w.SilenceBars(), 3);
    QCOMPARE(w.CircleTonics(), (std::vector<int>{7, 2}));
    QCOMPARE(p.Db().ReadConfigString("KeyCycles").substr(0, 12), std::string("07O00N01N02O"));
    QCOMPARE(Child<QPushButton>(&w, "btnGenCycle")->toolTip(), QString("Generate custom circle"));
    // The number of silences is looked up after Stop because closing the window is what saves it,
    // whereas the circle was already stored by OK.
    p.Stop();
    QCOMPARE(p.Db().ReadConfigInt("KeySilence"), 3);
}

void DialogsTest::metronomeOkAndEscapeFromTheMainWindow() {
    TestProgram p;
    // 200 is no usable accent: the dialog opens with all four sliders at 80, the same as for the
    // accents that have no setting.
    p.Db().WriteConfigInt("KeyMetro2", 200);
    p.Db().WriteConfigString("KeyBbwExe", p.BiabFolder().string() + "/");
    TfrmScales& w = p.Start();
    OnNextModal([](QWidget* d) {
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(Child<QSlider>(d, qPrintable(QString("slideT%1").arg(i)))->value(), 80);
        QCOMPARE(Child<QComboBox>(d, "cbxTimeBase")->currentText(), QString("16"));
        Child<QSlider>(d, "slideT1")->setValue(20);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    Child<QAction>(&w, "actMetronome")->trigger();
    // Escape drops the moved slider: no accent is stored and no style file appears in the folder.
    QCOMPARE(p.Db().ReadConfigInt("KeyMetro1"), -1);
    QVERIFY(!std::filesystem::exists(p.BiabFolder() / kMetronomeStyleName));

    OnNextModal([](QWidget* d) {
        const int values[] = {127, 60, 90, 60};
        for (int i = 0; i < 4; ++i) {
            auto* slider = Child<QSlider>(d, qPrintable(QString("slideT%1").arg(i + 1)));
            slider->setValue(values[i]);
            QCOMPARE(slider->toolTip(), QString::number(values[i]));
        }
        // Entry 0 is the time base 12, as the stored setting and the reopened dialog show.
        Child<QComboBox>(d, "cbxTimeBase")->setCurrentIndex(0);
        QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    });
    Child<QAction>(&w, "actMetronome")->trigger();
    const std::array<std::uint8_t, 4> accents = {127, 60, 90, 60};
    QCOMPARE(w.MetroAccents(), accents);
    // These settings are read while the window is still open, so OK itself must store them; 90 is
    // the third of the four values.
    QCOMPARE(p.Db().ReadConfigInt("KeyMetro3"), 90);
    QCOMPARE(p.Db().ReadConfigInt("KeyTimebase"), 12);
    // The style file must be, byte for byte, what the chosen accents, the window's beats and the
    // new time base give.
    QVERIFY(ReadFile(p.BiabFolder() / kMetronomeStyleName) ==
            MetronomeStyleBytes({accents, w.BeatsPerBar(), 12}));

    // Start closes the running window first, so the values shown next have been through the
    // library and not merely stayed in memory.
    p.Start();
    OnNextModal([](QWidget* d) {
        QCOMPARE(Child<QComboBox>(d, "cbxTimeBase")->currentText(), QString("12"));
        QCOMPARE(Child<QSlider>(d, "slideT2")->value(), 60);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    Child<QAction>(&p.Window(), "actMetronome")->trigger();
}

void DialogsTest::styleChooserTreeAndPreselection() {
    TestProgram p(false);
    const std::filesystem::path biab = p.BiabFolder();
    WriteStyle(biab / "ABC.STY", 3);
    WriteStyle(biab / "XYZ.STY", 4);
    // A "~" line opens a group and "~ " with a space a group inside it; an "@" line names a style
    // and its description. The backslash and everything from "^" on are left out of the shown
    // text.
    WriteFile(biab / "bbw.lst", "~Jazz\r\n~ Swing\r\n@ABC.STY,\\Medium swing^x\r\n~Latin\r\n");
    const std::filesystem::path catalogue = p.Folder() / kStyleCatalogueFileName;
    TfmStyle d(nullptr, biab, catalogue);
    d.SetCategory("Swing");
    // Differs in case from ABC.STY on purpose: the style must be found all the same, and
    // GetStyleFile then gives the name as the file has it.
    d.SetStyleName("ABC.sty");
    d.BuildTree();
    auto* tree = Child<QTreeWidget>(&d, "vtStyles");
    // Groups in the order they were made: the program's own group, then those of bbw.lst.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("Not referenced Styles"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("XYZ"));
    QTreeWidgetItem* jazz = tree->topLevelItem(1);
    QCOMPARE(jazz->text(0), QString("Jazz"));
    QTreeWidgetItem* abc = jazz->child(0)->child(0);
    QCOMPARE(abc->text(0), QString("ABC"));
    QCOMPARE(abc->text(1), QString("Medium swing"));
    QVERIFY(d.windowTitle().endsWith(" (2 styles)"));
    QCOMPARE(tree->currentItem(), abc);
    QVERIFY(Enabled(&d, "btnOK"));
    QCOMPARE(d.GetStyleFile(), std::string("ABC.STY"));
    QCOMPARE(d.GetCategory(), std::string("Swing"));
    QCOMPARE(int(d.ChosenBeats()), 3);

    tree->setCurrentItem(jazz);
    // A group is no style: OK goes off and the style file is empty, but the group's name still
    // counts as the category.
    QVERIFY(!Enabled(&d, "btnOK"));
    QCOMPARE(d.GetStyleFile(), std::string());
    QCOMPARE(d.GetCategory(), std::string("Jazz"));
    d.show();
    QTest::keyClick(tree, Qt::Key_Return); // a group: Enter does nothing
    QCOMPARE(d.result(), int(QDialog::Rejected));
    tree->setCurrentItem(abc);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // The style exists but the category does not, and no row is selected: both have to match.
    TfmStyle missing(nullptr, biab, catalogue);
    missing.SetCategory("Gone");
    missing.SetStyleName("ABC.sty");
    missing.BuildTree();
    QCOMPARE(Child<QTreeWidget>(&missing, "vtStyles")->currentItem(), nullptr);

    // No Band-in-a-Box folder yet: an empty tree and the plain caption.
    TfmStyle noFolder(nullptr, {}, catalogue);
    noFolder.BuildTree();
    QCOMPARE(Child<QTreeWidget>(&noFolder, "vtStyles")->topLevelItemCount(), 0);
    QCOMPARE(noFolder.windowTitle(), QString("Styles"));
}

void DialogsTest::styleChooserOkGivesTheMainWindowItsStyle() {
    TestProgram p;
    WriteStyle(p.BiabFolder() / "WALTZ.STY", 3);
    p.Db().WriteConfigString("KeyBbwExe", p.BiabFolder().string() + "/");
    TfrmScales& w = p.Start();
    OnNextModal([](QWidget* d) {
        auto* tree = Child<QTreeWidget>(d, "vtStyles");
        // The folder has no bbw.lst, so the only style stands in the group of unreferenced ones,
        // the first of the tree.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        QTest::keyClick(tree, Qt::Key_Return);
    });
    QTest::mouseClick(Child<QToolButton>(&w, "btnGetStyle"), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>(&w, "edtBiabStyle")->text(), QString("WALTZ.STY"));
    QCOMPARE(Child<QComboBox>(&w, "cbxBiabStyle")->currentIndex(), 2);
    // The beats come from the style file, written with 3 above, and reach both the window and the
    // tooltip.
    QCOMPARE(int(w.BeatsPerBar()), 3);
    QCOMPARE(w.StyleCategory(), std::string("Not referenced Styles"));
    QCOMPARE(Child<QLineEdit>(&w, "edtBiabStyle")->toolTip(), QString("WALTZ.STY (3/4)"));
    p.Stop();
    QCOMPARE(p.Db().ReadConfigString("KeyCatStyle"), std::string("Not referenced Styles"));
}

void DialogsTest::frenchLocaleTranslatesTheWindows() {
    // Asked last, after the program's catalogues: whatever reaches it has no French text.
    MissingTexts missing;
    // Qt asks the translator installed last first, so this one must go in before the program's
    // catalogues; installed after them it would collect texts that do have a translation.
    QCoreApplication::installTranslator(&missing);
    InstallTranslations(QLocale(QLocale::French, QLocale::France));
    TestProgram p;
    WriteStyle(p.BiabFolder() / "ABC.STY", 4);
    WriteFile(p.BiabFolder() / "StyleFavorites.txt", "ABC.STY\r\n");
    TfrmScales& w = p.Start();
    QCOMPARE(Child<QAction>(&w, "actEditScales")->text(), QString("Gammes"));
    TfmMetronome m({80, 80, 80, 80}, 16);
    QVERIFY(m.windowTitle() == "Métronome");
    TfmCycles circles(p.Db(), 0);
    TfmStyle chooser(nullptr, p.BiabFolder(), p.Folder() / kStyleCatalogueFileName);
    chooser.BuildTree();
    TfrmAbout about;
    // Texts the windows get from elsewhere: the circle hints and the joystick messages.
    for (int kind : {0, 1, 2}) {
        p.Db().WriteConfigInt("KeyIdxCycles", kind);
        // The result is not needed: looking the text up is enough for a missing translation to be
        // noted. The same holds for the joystick messages below.
        Tr(LoadCircle(p.Db()).Hint.c_str());
    }
    for (unsigned code : {2u, 6u, 11u, 167u})
        Tr(JoystickFailureMessage(code).c_str());
    // The library editors, their checks and the song summary of "Go !".
    struct Refusing : UserPrompts {
        bool Confirm(QWidget*, const QString&) override { return false; }
        void ShowError(QWidget*, const QString&) override {}
    } refusing;
    {
        TfmSchemas schemas(p.Db(), refusing);
        // "x" is put into the name and both step fields to set off the editor's checks, then one
        // field is emptied for the check on a missing value.
        for (const char* name : {"edtName", "edtUpSchema", "edtUpStep"})
            Child<QLineEdit>(&schemas, name)->setText("x");
        Child<QLineEdit>(&schemas, "edtUpStep")->clear();
        TfmInstruments instruments(p.Db(), refusing, -1);
        TfmArticul patterns(p.Db(), refusing);
        TfmScore score(refusing);
        score.ShowError("x");
    }
    // The entry is given several uses at once, so that the question has to name them.
    ConfirmDelete(refusing, nullptr, "x", EntryUses{{"Evening"}, true, true});
    ReportFailure(refusing, nullptr, std::runtime_error("x"));
    GenerationResult song;
    song.TonicsPlayed = {0};
    // Only tonic 0 counts as played: {0} is then a complete song and {0, 7} a partial one, each
    // asked for with the file full and not full.
    for (const bool full : {false, true}) {
        song.FileFull = full;
        SongStatusText({0}, song, 1);
        SongStatusText({0, 7}, song, 1);
    }
    // Here the tonic that was played comes second among those asked for. FileFull is still true
    // from the loop.
    SongStatusText({7, 0}, song, 1);
    SongStatusText({0, 7}, song, 1);
    // A preset whose entries are gone, and a library that cannot take changes.
    p.Db().Presets().Append({0, 900, 901, 902, 903, "Gone"});
    // Closing saves the settings, so it must come before the library is made to refuse writing.
    p.Stop();
    // query_only makes SQLite refuse changes on this connection. It is on just while the window
    // starts, so the window meets a library that cannot be changed, and off again before later
    // saves.
    sqlite3_exec(p.Db().Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    TfrmScales& readOnly = p.Start();
    sqlite3_exec(p.Db().Handle(), "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
    auto* presets = Child<QListWidget>(&readOnly, "lstPresets");
    presets->setCurrentRow(0);
    presets->item(0)->setSelected(true);
    readOnly.findChild<PresetsPanel*>()->DisplayPreset();
    QCoreApplication::removeTranslator(&missing);
    // On failure the message lists the texts that found no translation, separated by bars.
    QVERIFY2(missing.Texts.isEmpty(), qPrintable(missing.Texts.join(" | ")));

    // Qt's own texts too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
    // The catalogues hold for the whole process: a window started after this must be in English
    // again, and so must the tests that follow.
    InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(Child<QAction>(&p.Start(), "actEditScales")->text(), QString("Scales"));
}

void DialogsTest::aboutShowsTheVersionAndTheProgramsIcon() {
#ifdef ORVANEL_NO_QT_SVG
    // Without Qt SVG, the icon the program file carries, as the program sets it at its start.
    QApplication::setWindowIcon(ProgramIcon());
#endif
    TfrmAbout about;
    QVERIFY(Child<QLabel>(&about, "lblVersion")
                ->text()
                .contains(QString::fromStdString(ProgramVersion())));
    // A note head of the program's icon (128 units wide), not the drawn note's tile.
    const QImage picture = Child<QLabel>(&about, "lblPicture")->pixmap().toImage();
    // Scales the point from the icon's 128 units to the picture's real width: at 64 pixels, (51,
    // 87) becomes (25.5, 43.5), rounded to (26, 44).
    const QPoint head = (QPointF(51, 87) * picture.width() / 128).toPoint();
    QCOMPARE(picture.pixelColor(head).name(), QString("#ffd35c"));
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
