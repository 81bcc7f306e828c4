// The main window with the real link, against the stand-in Band-in-a-Box host running in its
// own process: "Go !" finds Band-in-a-Box through the registry, writes the song there and has
// it loaded; the connection enables Play, Stop and Biab Tempo, and Play reaches the host.

#include "app/AppFixture.h"
#include "generator/SongAssembly.h"
#include "link/LinkTestSupport.h"

#include <QAction>
#include <QTest>
#include <algorithm>

using namespace orvanel;
using namespace orvanel::test;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

} // namespace

class LinkTest : public QObject {
    Q_OBJECT
private slots:
    void goLoadsTheSongIntoBandInABoxAndPlayReachesIt();
};

void LinkTest::goLoadsTheSongIntoBandInABoxAndPlayReachesIt() {
    StandinHost host;
    host.Register();
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start(MakeBiabLink());
    for (const char* name : {"actBiabPlay", "actBiabStop", "actBiabTempo"})
        QVERIFY2(!Child<QAction>(&w, name)->isEnabled(), name);

    w.Generate(false);
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QVERIFY(std::filesystem::equivalent(w.BiabFolder(), host.Folder()));
    QVERIFY(std::filesystem::exists(host.Folder() / kSongFileName));
    QVERIFY(Has(host.Log(), "0x4F3"));
    QVERIFY(Has(Answers(host.Log()), "0x4F3 -> 1"));
    for (const char* name : {"actBiabPlay", "actBiabStop", "actBiabTempo"})
        QVERIFY2(Child<QAction>(&w, name)->isEnabled(), name);

    host.MarkLog();
    Child<QAction>(&w, "actBiabPlay")->trigger();
    QVERIFY(WaitUntil([&] { return Has(host.LogSinceMark(), "0x4D6"); }));
    QVERIFY(p.Prompts().Errors.isEmpty());
    p.Stop();
}

QTEST_MAIN(LinkTest)
#include "LinkTest.moc"
