// The main window with the real link, against the stand-in Band-in-a-Box host running in its
// own process: "Go !" finds Band-in-a-Box through the registry, writes the song there and has
// it loaded; the connection enables Play, Stop and Biab Tempo, and Play reaches the host. The
// same flow runs with the link in the window's process and through the link server (as under
// Wine).

#include "app/AppFixture.h"
#include "generator/SongAssembly.h"
#include "link/LinkChoice.h"
#include "link/LinkTestSupport.h"
#ifndef _WIN32
#include "link/ServerLink.h"
#include "link/WineTestSupport.h"
#endif

#include <QAction>
#include <QLabel>
#include <QTest>
#include <algorithm>

using namespace orvanel;
using namespace orvanel::test;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

#ifndef _WIN32
LinkServerCommand NativeServer(const TempDir& temp) {
    LinkServerCommand command;
    command.Arguments = {ORVANEL_LINK_PATH};
    command.ErrorLog = temp / "server.log";
    return command;
}
#endif

// The link server is how the Linux program reaches Band-in-a-Box under Wine; the Windows
// program always talks to it in its own process.
std::unique_ptr<LinkBackend> TestLink(bool throughServer, [[maybe_unused]] const TempDir& temp) {
#ifndef _WIN32
    if (throughServer)
        return MakeServerLink(NativeServer(temp));
#endif
    return MakeChosenLink();
}

} // namespace

class LinkTest : public QObject {
    Q_OBJECT
private slots:
    void goLoadsTheSongIntoBandInABoxAndPlayReachesIt_data();
    void goLoadsTheSongIntoBandInABoxAndPlayReachesIt();
    void unreachableBandInABoxIsAStatusNotAnError();
#ifndef _WIN32 // Band-in-a-Box through Wine is the Linux program's way; Windows talks to it
               // directly, which the cases above run under Wine in the Windows build
    void programDialogOpensInTheWinePrefix();
    void goLoadsAndPlayPlaysUnderWine();
#endif
};

void LinkTest::goLoadsTheSongIntoBandInABoxAndPlayReachesIt_data() {
    QTest::addColumn<bool>("throughServer");
    QTest::newRow("in the window's process") << false;
#ifndef _WIN32
    QTest::newRow("through the link server") << true;
#endif
}

void LinkTest::goLoadsTheSongIntoBandInABoxAndPlayReachesIt() {
    QFETCH(bool, throughServer);
    StandinHost host({}, false);
    host.Register();
    TempDir temp;
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start(TestLink(throughServer, temp));
    for (const char* name : {"actBiabPlay", "actBiabStop", "actBiabTempo"})
        QVERIFY2(!Child<QAction>(&w, name)->isEnabled(), name);

    w.Generate(false);
    host.AdoptStartedHost();
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    // The located folder, whatever its final separator.
    QVERIFY(std::filesystem::equivalent(std::filesystem::path(w.BiabFolder()) / kSongFileName,
                                        host.Folder() / kSongFileName));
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

void LinkTest::unreachableBandInABoxIsAStatusNotAnError() {
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start(MakeUnreachableLink(kNoWine));
    QCOMPARE(Child<QLabel>(&w, "lblLinkStatus")->text(), QString("Band-in-a-Box not reached"));
    QCOMPARE(Child<QLabel>(&w, "lblLinkStatus")->toolTip(),
             QString("Band-in-a-Box cannot be reached: Band-in-a-Box runs under Wine on this "
                     "system, and Wine is not installed"));
    QVERIFY(p.Prompts().Errors.isEmpty());

    // "Go !" still writes the song where the user points, and says so; not an error.
    WriteFile(p.BiabFolder() / "bbw.exe", "");
    p.Prompts().Program = QString::fromStdString((p.BiabFolder() / "bbw.exe").string());
    w.Generate(false);
    QVERIFY(std::filesystem::exists(p.BiabFolder() / kSongFileName));
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QCOMPARE(p.Prompts().Informations.size(), 1);
    QVERIFY(!Child<QAction>(&w, "actBiabPlay")->isEnabled());
    p.Stop();
}

#ifndef _WIN32
void LinkTest::programDialogOpensInTheWinePrefix() {
    SetRegistryRows("", "", "");
    TempDir temp;
    LinkServerCommand command = NativeServer(temp);
    command.WinePrefix = temp / "prefix";
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start(MakeServerLink(command));
    w.Generate(false);
    QCOMPARE(p.Prompts().ProgramAsked, 1);
    QCOMPARE(p.Prompts().ProgramStartFolder,
             QString::fromStdString((temp / "prefix" / "drive_c").string()));
    p.Stop();
}

// Band-in-a-Box (the Windows build's stand-in host) inside a private Wine prefix.
void LinkTest::goLoadsAndPlayPlaysUnderWine() {
    WineBiab wine;
    if (!wine.Missing().empty())
        QSKIP(wine.Missing().c_str());
    TestProgram p;
    p.Db().WriteConfigInt("KeyInstru", p.Ids().Flute);
    TfrmScales& w = p.Start(MakeServerLink(wine.Command()));
    w.Generate(false);
    QVERIFY2(p.Prompts().Errors.isEmpty(), qPrintable(p.Prompts().Errors.join("; ")));
    QVERIFY(std::filesystem::equivalent(w.BiabFolder(), wine.Folder()));
    QVERIFY(std::filesystem::exists(wine.Folder() / kSongFileName));
    QVERIFY(Has(Answers(wine.HostLog()), "0x4F3 -> 1"));
    QVERIFY(Child<QAction>(&w, "actBiabPlay")->isEnabled());
    Child<QAction>(&w, "actBiabPlay")->trigger();
    QVERIFY(Has(Answers(wine.HostLog()), "0x4D6 -> 1"));
    QVERIFY(p.Prompts().Errors.isEmpty());
    p.Stop();
}
#endif

QTEST_MAIN(LinkTest)
#include "LinkTest.moc"
