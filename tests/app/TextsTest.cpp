// Texts a new user met, in English and in French: the Metronome dialog's labels, the main
// window's title and hints, messages as sentences, the starter library's names, the names of
// rhythm patterns, and the help window with its contents and search.

#include "windows/Texts.h"

#include "app/AppFixture.h"
#include "app/AppTranslations.h"
#include "artwork/NoteArt.h"
#include "windows/HelpWindow.h"
#include "windows/MetronomeDialog.h"
#include "windows/PatternNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <functional>

using namespace orvanel;
using namespace orvanel::test;

namespace {

using Probe = std::function<QString()>;

// The translations are installed for the whole program and stay until the next call, so a test has
// to choose its language before it asks for a text. Any string other than "fr" gives US English.
void UseLanguage(const QString& language) {
    InstallTranslations(language == "fr" ? QLocale(QLocale::French, QLocale::France)
                                         : QLocale(QLocale::English, QLocale::UnitedStates));
}

// The dialog is built inside the call, so it takes the language installed at that moment. Only
// labels whose buddy is a slider are kept: qobject_cast gives null for a null buddy, so plain
// captions drop out. The Cancel text comes last, which makes five parts joined by bars.
QString MetronomeTexts() {
    TfmMetronome d({80, 80, 80, 80}, 16);
    QStringList texts;
    for (const QLabel* label : d.findChildren<QLabel*>())
        if (qobject_cast<QSlider*>(label->buddy()) != nullptr)
            texts << label->text();
    texts << Child<QPushButton>(&d, "btnCancel")->text();
    return texts.join('|');
}

// The text is returned by value because p is destroyed when this call ends; read must not keep a
// reference into the window.
QString MainWindowText(const std::function<QString(TfrmScales&)>& read) {
    TestProgram p;
    return read(p.Start());
}

Bytes Values(std::initializer_list<std::uint8_t> values) {
    return Bytes(values);
}

} // namespace

// Qt Test stores and fetches the cells of its data tables by meta-type, so the two types used as
// columns below are registered. The macro specialises a template of Qt's and has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(Bytes)

class TextsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, also when a failed QCOMPARE has left the test early,
    // so a French row cannot pass its language on to the next test.
    void cleanup() { UseLanguage("en"); }

    // The rows are filled before their language is installed, so each holds a function that will
    // fetch the text and not the text itself. The test calls UseLanguage first and the probe
    // second for the same reason.
    void textsInBothLanguages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Probe>("probe");
        QTest::addColumn<QString>("expected");
        const Probe metronome = MetronomeTexts;
        QTest::newRow("metronome en")
            << "en" << metronome << "1st Beat :|2nd Beat :|3rd Beat :|4th Beat :|Cancel";
        QTest::newRow("metronome fr")
            << "fr" << metronome << "1er temps :|2e temps :|3e temps :|4e temps :|Annuler";
        const Probe title = [] {
            // The version stands for itself: only the words around it matter here.
            return MainWindowText([](TfrmScales& w) { return w.windowTitle().section('.', 0, 0); });
        };
        QTest::newRow("title en") << "en" << title << "Orvanel v";
        QTest::newRow("title fr") << "fr" << title << "Orvanel v";
        const Probe upAndDown = [] {
            return MainWindowText([](TfrmScales& w) {
                return Child<QWidget>(&w, "btnUp")->toolTip() + "|" +
                       Child<QWidget>(&w, "btnDown")->toolTip();
            });
        };
        QTest::newRow("move tips en")
            << "en" << upAndDown << "Move up one place|Move down one place";
        QTest::newRow("move tips fr")
            << "fr" << upAndDown << "Monter d'un rang|Descendre d'un rang";
        const Probe schemaStatus = [] {
            return Tr(
                "Schema = distances between notes | Step = distance between 2 groups of notes");
        };
        QTest::newRow("schema status fr")
            << "fr" << schemaStatus
            << "Schéma = distances entre les notes | Pas = distance entre 2 groupes de notes";
        // Failures raised below the windows start in lower case; shown alone they read as
        // sentences, whatever letter they start with.
        const Probe sentences = [] {
            // The parts cover a plain letter, an accented one that must become É, a capital and a
            // slash that stay as they are, and an empty text. The empty last part is why the
            // expected string ends in a bar.
            return QStringList{AsSentence("cannot write /tmp/x"), AsSentence("élan"),
                               AsSentence("Already one"), AsSentence("/no/such: gone"),
                               AsSentence("")}
                .join('|');
        };
        QTest::newRow("sentences")
            << "en" << sentences << "Cannot write /tmp/x|Élan|Already one|/no/such: gone|";
        // The starter library's names follow the language; what the user typed stays.
        const Probe names = [] {
            QStringList shown;
            // Dorien is also the French for Dorian, yet typed by a user it must stay Dorien in
            // English: names are translated from the stored English only.
            for (const char* name :
                 {"Dorian", "Ionian (major)", "Thirds", "Trumpet in Bb", "My own mode", "Dorien"})
                shown << LibraryName(name);
            return shown.join('|');
        };
        QTest::newRow("library names en")
            << "en" << names << "Dorian|Ionian (major)|Thirds|Trumpet in Bb|My own mode|Dorien";
        QTest::newRow("library names fr")
            << "fr" << names
            << "Dorien|Ionien (majeur)|Tierces|Trompette en sib|My own mode|Dorien";
        // A field left as shown keeps the stored name; a typed one is stored as typed.
        const Probe stored = [] {
            // The first argument is the field's text, the second the stored name. In French the
            // field shows Tierces for Thirds: left alone it gives Thirds back, Thirds typed by
            // hand gives Thirds, and Tierces larges is kept as typed.
            return QString::fromStdString(NameToStore(LibraryName("Thirds"), "Thirds") + "|" +
                                          NameToStore("Thirds", "Thirds") + "|" +
                                          NameToStore("Tierces larges", "Thirds"));
        };
        QTest::newRow("stored names fr") << "fr" << stored << "Thirds|Thirds|Tierces larges";
        const Probe help = [] {
            const QString page = HelpPage();
            // Each check becomes a 0 or 1, in this order: a phrase that mixes two languages, the
            // French page mark, and a library name in either language. French expects "0 1 1": no
            // mixed phrase, the mark present, a name found.
            return QString("%1 %2 %3")
                .arg(int(page.contains("1 chord / mesure")))
                .arg(int(page.contains("lang=\"fr\"")))
                .arg(int(page.contains("Ionian (major)") || page.contains("Ionien (majeur)")));
        };
        QTest::newRow("help page en") << "en" << help << "0 0 1";
        QTest::newRow("help page fr") << "fr" << help << "0 1 1";
    }
    void textsInBothLanguages() {
        QFETCH(QString, language);
        QFETCH(Probe, probe);
        QFETCH(QString, expected);
        UseLanguage(language);
        QCOMPARE(probe(), expected);
    }

    // A pattern made of one value, repeated or not, is named in the plural without a count.
    // Otherwise neighbouring equal values form runs, and a run of one drops its number: {5, 5, 5}
    // gives Triplet eighths, while {2, 2, 2, 26} has a run of three and a run of one and gives 3
    // quarters, quarter rest.
    void patternNames_data() {
        QTest::addColumn<Bytes>("values");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("one value") << Values({3}) << "Eighths"
                                   << "Croches";
        QTest::newRow("one value repeated") << Values({5, 5, 5}) << "Triplet eighths"
                                            << "Croches de triolet";
        QTest::newRow("dotted pair") << Values({9, 4}) << "Dotted eighth, sixteenth"
                                     << "Croche pointée, double croche";
        QTest::newRow("run and rest") << Values({2, 2, 2, 26}) << "3 quarters, quarter rest"
                                      << "3 noires, soupir";
        QTest::newRow("rest first") << Values({27, 3, 3, 3}) << "Eighth rest, 3 eighths"
                                    << "Demi-soupir, 3 croches";
        QTest::newRow("articulations") << Values({21, 15}) << "Slurred eighth, staccato eighth"
                                       << "Croche liée, croche piquée";
        // Runs are counted where they stand, not gathered from the whole pattern.
        QTest::newRow("runs apart") << Values({3, 3, 2, 3}) << "2 eighths, quarter, eighth"
                                    << "2 croches, noire, croche";
        QTest::newRow("dotted half and whole rest")
            << Values({7, 24}) << "Dotted half note, whole rest"
            << "Blanche pointée, pause";
        // A byte no note value has plays as an eighth.
        QTest::newRow("unknown value") << Values({200}) << "Eighths"
                                       << "Croches";
        QTest::newRow("empty") << Bytes{} << ""
                               << "";
    }
    void patternNames() {
        QFETCH(Bytes, values);
        QFETCH(QString, english);
        QFETCH(QString, french);
        UseLanguage("en");
        QCOMPARE(PatternName(values), english);
        UseLanguage("fr");
        QCOMPARE(PatternName(values), french);
    }

    // Every value drawn whole: as tall as the tallest palette picture it holds, one picture
    // width per value, never the shrunk stored picture.
    void patternPicturesKeepThePalettesSize() {
        const QImage eighths = PatternPicture(Values({3, 3}));
        QCOMPARE(eighths.height(), kNoteArtHeight);
        QCOMPARE(eighths.width(), 2 * PatternPicture(Values({3})).width());
        // One dotted half, value 7, raises the height of the whole picture, also for the eighth
        // beside it.
        QCOMPARE(PatternPicture(Values({7, 3})).height(), kDottedHalfArtHeight);
        QVERIFY(PatternPicture(Values({3})).width() >= kPatternCellWidth);
    }

    // The sections column may leave sections out, as the test only asks that each listed one is
    // present; found must match exactly. The search texts mix capitals and small letters to show
    // that case makes no difference.
    void helpWindowContentsAndSearch_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("en") << "en"
                            << QStringList{"Your first song",        "Choosing your instrument",
                                           "The Scales editor",      "The Schemas editor",
                                           "The Instruments editor", "The Patterns editor"}
                            << "dotted SIXTEENTH" << QStringList{"The Patterns editor"};
        QTest::newRow("fr") << "fr"
                            << QStringList{"Votre premier morceau",     "Choisir votre instrument",
                                           "L'éditeur des gammes",      "L'éditeur des schémas",
                                           "L'éditeur des instruments", "L'éditeur des rythmes"}
                            << "pointée DOUBLE" << QStringList{"L'éditeur des rythmes"};
    }
    void helpWindowContentsAndSearch() {
        QFETCH(QString, language);
        QFETCH(QStringList, sections);
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        UseLanguage(language);
        QWidget parent;
        HelpWindow* help = ShowHelp(&parent);
        QCOMPARE(ShowHelp(&parent), help); // one window, brought back
        for (const QString& section : sections)
            QVERIFY2(help->Sections().contains(section), qPrintable(section));
        auto* box = Child<QLineEdit>(help, "edtSearch");
        // The filter has to follow the new text at once, since the result is read without running
        // the event loop.
        box->setText(search);
        QCOMPARE(help->ShownSections(), found);
        QVERIFY(Child<QLabel>(help, "lblFound")->text().isEmpty());
        // No section may hold these letters: the list empties and lblFound gets a text, which it
        // lacks while something is found.
        box->setText("zzqx");
        QVERIFY(help->ShownSections().isEmpty());
        QVERIFY(!Child<QLabel>(help, "lblFound")->text().isEmpty());
        box->clear();
        QCOMPARE(help->ShownSections(), help->Sections());
    }
};

// QTEST_MAIN creates the application object that widgets need. The moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TextsTest)
#include "TextsTest.moc"
