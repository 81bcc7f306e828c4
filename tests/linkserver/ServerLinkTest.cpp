// The link through the server program and its line protocol: orvanel-link built for this
// machine, driving the stand-in host on the test desktop, as orvanel-link.exe drives
// Band-in-a-Box inside a Wine prefix; and servers that fail in each way a server can.

#include "link/ServerLink.h"

#include "link/LinkTestSupport.h"
#include "platform/Windowing.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace orvanel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits keep their defaults. The error log lies in the caller's folder, so each test reads only
// what its own server wrote.
LinkServerCommand NativeServer(const TempDir& temp) {
    LinkServerCommand command;
    command.Arguments = {ORVANEL_LINK_PATH};
    command.ErrorLog = temp / "server.log";
    return command;
}

// Finds the server by the class of its window and gives the process of the first match, or 0 when
// there is none. With two servers on the desktop the answer could be either.
std::int64_t ServerProcess() {
    for (platform::WindowHandle w : platform::TopLevelWindows())
        if (platform::WindowClassName(w) == "TOrvanelLinkServer")
            return platform::WindowProcessId(w);
    return 0;
}

// Gives the message as text so that it can be compared whole. An action that does not throw gives
// "no failure", which then shows in the failed comparison.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

// Counts how often each callback of a link fires. The callbacks hold this, so they count in the
// object that Watch was called on and not in a copy of it.
struct Events {
    int connected = 0, disconnected = 0, loaded = 0, notFound = 0;
    void Watch(LinkBackend& link) {
        link.OnConnected = [this] { ++connected; };
        link.OnDisconnected = [this] { ++disconnected; };
        link.OnFileLoaded = [this] { ++loaded; };
        link.OnFileNotFound = [this] { ++notFound; };
    }
};

// Goes through one whole session: finding the program, loading, tempo, playing, two refused loads
// and the goodbye.
TEST(ServerLink, DrivesTheHostThroughTheServer) {
    StandinHost host({}, false);
    host.Register();
    const fs::path song = host.Temp() / "Orvanel.mgu";
    WriteSong(song, 95);
    TempDir temp;
    auto link = MakeServerLink(NativeServer(temp));
    Events events;
    events.Watch(*link);

    EXPECT_EQ(link->LocateBiab(), host.ProgramFile().string());
    EXPECT_EQ(link->BiabPath(), host.Folder().string() + "/");
    // Finding the program does not connect to it; the first load does that.
    EXPECT_FALSE(link->Connected());

    link->LoadSong(song.string());
    // Comes after the load, because only the load gets the registered host program started.
    host.AdoptStartedHost();
    EXPECT_EQ(events.connected, 1);
    EXPECT_EQ(events.loaded, 1);
    EXPECT_TRUE(link->Connected());
    EXPECT_FALSE(link->ActionPending());
    EXPECT_EQ(link->CurrentSong(), song.string());
    // The tempo is that of the song written above with 95. Two steps up and one down then give 95
    // + 1 + 1 - 1 = 96.
    EXPECT_EQ(link->TempoText(), "95");
    link->TempoStep(true);
    link->TempoStep(true);
    link->TempoStep(false);
    EXPECT_EQ(link->TempoText(), "96");
    link->Play();
    link->Stop();
    // A failure of the link comes back as the link's own message; the server goes on.
    const fs::path deep = host.Temp() / std::string(120, 'd') / std::string(120, 'e');
    fs::create_directories(deep);
    std::ofstream(deep / "Orvanel.mgu") << "x";
    EXPECT_EQ(FailureOf([&] { link->LoadSong((deep / "Orvanel.mgu").string()); }),
              "Buffer 'Size' is too big!");
    // A request is one line, so a path with a line break would reach the server as two requests.
    EXPECT_EQ(FailureOf([&] { link->LoadSong("/tmp/two\nlines.mgu"); }),
              "a path with a line break cannot be passed to Band-in-a-Box: /tmp/two\nlines.mgu");
    // An unchanged tempo shows that the same session goes on after both refusals.
    EXPECT_EQ(link->TempoText(), "96");

    const auto log = host.Log();
    EXPECT_EQ(Answers(OnlyMessages(log, {"0x503", "0x4F3", "0x4D6"})),
              (std::vector<std::string>{"0x503 -> 259", "0x4F3 -> 1", "0x4D6 -> 1"}));
    // The three are the first load, the load from the deep folder and Stop. The path with a line
    // break adds none, so it was refused before anything reached the host.
    EXPECT_EQ(OnlyMessages(log, {"0x4D7"}).size(), 3u); // before each load, and Stop
    EXPECT_EQ(OnlyMessages(log, {"0x4F1"}).size(), 0u);
    link.reset(); // the server's input closes: it ends and says goodbye
    // The server ends in its own time, so the test waits and fetches the log anew on each try; log
    // above is a copy from before the goodbye.
    EXPECT_TRUE(WaitUntil([&] { return OnlyMessages(host.Log(), {"0x4F1"}).size() == 1; }));
    // Letting go of the link is not reported as a lost connection.
    EXPECT_EQ(events.disconnected, 0);
}

TEST(ServerLink, NothingRegisteredIsNotFound) {
    SetRegistryRows("", "", "");
    TempDir temp;
    auto link = MakeServerLink(NativeServer(temp));
    Events events;
    events.Watch(*link);
    EXPECT_EQ(link->LocateBiab(), "");
    EXPECT_EQ(link->BiabPath(), "");
    // A missing program is reported through OnFileNotFound and not by an exception, and the action
    // stays pending.
    link->Play();
    EXPECT_EQ(events.notFound, 1);
    EXPECT_FALSE(link->Connected());
    EXPECT_TRUE(link->ActionPending());
    // Without a connection the tempo reads 120.
    EXPECT_EQ(link->TempoText(), "120");
}

TEST(ServerLink, KilledServerIsReportedAndTheNextRequestStartsAnother) {
    StandinHost host;
    TempDir temp;
    auto link = MakeServerLink(NativeServer(temp));
    Events events;
    events.Watch(*link);
    link->Connect();
    ASSERT_TRUE(link->Connected());
    const std::int64_t server = ServerProcess();
    // Zero means that no server window was found, and the test must stop before EndProcess is
    // given that.
    ASSERT_GT(server, 0);
    EndProcess(server);

    // The loss is noticed at the next request, which fails and fires OnDisconnected once. That
    // request is not repeated on a new server; the Connect below starts one.
    EXPECT_EQ(FailureOf([&] { link->TempoText(); }),
              "Band-in-a-Box under Wine cannot be reached: the link server has ended (see " +
                  (temp / "server.log").string() + ")");
    EXPECT_EQ(events.disconnected, 1);
    link->Connect();
    EXPECT_TRUE(link->Connected());
    EXPECT_EQ(events.connected, 2);
    // Another process id shows that a new server answers. The host was not ended, so its tempo can
    // still be read.
    EXPECT_NE(ServerProcess(), server);
    EXPECT_EQ(link->TempoText(), "140");
}

// Small shell commands stand for the servers. A good one first prints the greeting "orvanel-link
// 1", so the rows without it fail at the start and the rows with it fail on the request. With
// exec, sleep takes over the shell's process instead of running as its child.
TEST(ServerLink, FailingServersGiveClearMessagesWithinTheirWaits) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
        std::string logged;
    } cases[] = {
        {"no such program",
         {"/nonexistent/orvanel-link"},
         "cannot start /nonexistent/orvanel-link: No such file or directory",
         ""},
        {"ends at once",
         {"/bin/sh", "-c", "echo 'wine: cannot find the prefix' >&2; exit 1"},
         "the link server ended as it started",
         "wine: cannot find the prefix\n"},
        {"silent at its start",
         {"/bin/sh", "-c", "exec sleep 30"},
         "the link server did not start within 0.3 s",
         ""},
        {"another program",
         {"/bin/sh", "-c", "echo hello; exec sleep 30"},
         "the link server started with \"hello\" instead of its greeting",
         ""},
        {"silent on a request",
         {"/bin/sh", "-c", "echo orvanel-link 1; exec sleep 30"},
         "the link server did not answer within 0.4 s",
         ""},
        {"ends on a request",
         {"/bin/sh", "-c", "echo orvanel-link 1; read line"},
         "the link server has ended",
         ""},
        {"answers nonsense",
         {"/bin/sh", "-c", "echo orvanel-link 1; read line; echo what"},
         "the link server answered \"what\"",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        LinkServerCommand command = NativeServer(temp);
        command.Arguments = c.arguments;
        // Short waits keep the silent rows well below the 30 seconds their servers sleep. The
        // messages quote these values as 0.3 s and 0.4 s, so both places change together.
        command.StartWait = 300ms;
        command.RequestWait = 400ms;
        auto link = MakeServerLink(command);
        // The first request also starts the server, so failures of the start and of the request
        // both come out here.
        const std::string failure = FailureOf([&] { link->Play(); });
        // Only part of the message is compared, because the link adds words around it, such as
        // where the log is.
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        std::ifstream in(temp / "server.log");
        // The log must hold exactly what the server wrote to stderr; "hello" and "what" went to
        // stdout and do not appear. A log that was never created reads as empty too.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.logged);
    }
}

} // namespace
} // namespace orvanel::test
