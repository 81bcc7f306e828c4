// The window and orvanel-cli make the same choice of a "Go !" from the same remembered
// settings: the window from the widgets those settings fill, the command line from the
// settings table itself.

#include "app/AppFixture.h"
#include "cli/ChoiceOptions.h"

#include <QTest>

using namespace orvanel;
using namespace orvanel::test;

// Compares the two choices with each other, not with written-out values: each case only has to
// give the same parameters on both sides.
class GoChoiceFacesTest : public QObject {
    Q_OBJECT
private slots:
    void bothFacesChooseTheSame();
};

void GoChoiceFacesTest::bothFacesChooseTheSame() {
    // Each case lists the settings written on top of the chosen flute, as the text the table
    // holds, and whether the whole circle is asked for instead of one key.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        bool circle;
    } cases[] = {
        {"defaults, one key", {}, false},
        {"numbers out of bounds, 4/4",
         {{"KeyChorus", "99"}, {"KeyTempo", ""}, {"KeyUseMetro", "1"}, {"KeyTonic", "4"}},
         false},
        {"custom circle, external style",
         {{"KeyIdxCycles", "2"},
          {"KeyCycles", "07O00N02O"},
          {"KeySilence", "2"},
          {"KeyUseMetro", "2"},
          {"KeyFileSty", "JAZZ.STY"},
          {"KeySignature", "3"},
          {"KeyAddChord", "1"}},
         true},
        {"circle with weakest key first", {{"KeyWeakestFirst", "1"}}, true},
    };
    // A new program for each case keeps the settings of one from reaching the next.
    for (const auto& c : cases) {
        TestProgram p;
        // All settings are written before Start, since the window fills its widgets from them as
        // it starts.
        p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
        for (const auto& [name, value] : c.settings)
            p.Db().WriteConfigString(name, value);
        // Kept by value, so it can still be compared once the window is stopped.
        const GenerationParams window = p.Start().CurrentChoice(c.circle).Params;
        p.Stop();
        std::vector<std::string> args = {"--library", TdmDB::PathIn(p.Folder()).string(), "--midi",
                                         "x.mid"};
        if (c.circle)
            args.push_back("--circle");
        // Reads the same settings table through p.Db(); apart from the circle, no option overrides
        // a remembered choice.
        const GenerationParams cli =
            cli::ChooseFromOptions(cli::Options(args, "export"), p.Db(), false).Params;
        // The case's name is the message because all cases share one test function; the first
        // mismatch ends it, and later cases do not run.
        QVERIFY2(window.ModeID == cli.ModeID && window.SchemaID == cli.SchemaID &&
                     window.PatternID == cli.PatternID && window.InstrumentID == cli.InstrumentID,
                 c.name);
        QVERIFY2(window.Tonics == cli.Tonics, c.name);
        QVERIFY2(window.Choruses == cli.Choruses && window.Tempo == cli.Tempo, c.name);
        QVERIFY2(window.StyleFile == cli.StyleFile && window.BeatsPerBar == cli.BeatsPerBar,
                 c.name);
        QVERIFY2(window.SilenceBars == cli.SilenceBars && window.ChordPerBar == cli.ChordPerBar &&
                     window.DownFirst == cli.DownFirst,
                 c.name);
    }
}

QTEST_MAIN(GoChoiceFacesTest)
#include "GoChoiceFacesTest.moc"
