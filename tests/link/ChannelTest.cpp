// The link against stand-in hosts running in their own processes: the messages each operation
// sends on the 32-bit channel and through the relay program, as the host logs them.

#include "LinkTestSupport.h"
#include "link/Biab32.h"
#include "platform/Messages.h"
#include "platform/SharedMemory.h"
#include "support/Programs.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace orvanel::test {
namespace {

using Lines = std::vector<std::string>;
using platform::kNoWindow;

// A link whose relay program goes into a private folder, counting its events.
struct CountingLink {
    // The handlers hold the address of this object, so it must stay where it was made: handlers in
    // a copy would still count into the first one.
    explicit CountingLink(const std::filesystem::path& relayFolder) {
        biab.RelayFolder = relayFolder;
        biab.OnConnected = [this](TBiab32&) { ++connected; };
        biab.OnFileLoaded = [this](TBiab32&) { ++loaded; };
        biab.OnFileNotFound = [this](TBiab32&) { ++notFound; };
        biab.OnDisconnected = [this](TBiab32&) { ++disconnected; };
    }
    TBiab32 biab;
    int connected = 0;
    int loaded = 0;
    int notFound = 0;
    int disconnected = 0;
};

#ifndef _WIN32
// Linux gives the command line as one block with a zero byte after each argument, so "a\0b\0"
// becomes {"a", "b"}. A process whose file cannot be read gives an empty list.
std::vector<std::string> ReadArguments(platform::ProcessId process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/cmdline", std::ios::binary);
    std::string all(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> args;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end - at));
        // Without a closing zero byte, find gives npos, substr has taken the rest, and the loop is
        // ended by hand; end + 1 would wrap to 0 and start over.
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return args;
}
#endif

class ChannelTest : public ::testing::Test {
protected:
    // Empties the registry rows before each test, so that no host location set earlier carries
    // over. Tests that need a host to be found call Register themselves.
    void SetUp() override { SetRegistryRows("", "", ""); }
    // The test framework makes a new fixture for each test, so each starts without a relay file.
    // That matters because an existing file is kept, not replaced.
    TempDir relayFolder_;
};

TEST_F(ChannelTest, ConnectOnThe32BitChannel) {
    StandinHost host;
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    EXPECT_EQ(link.biab.BiabWindow(), host.MainWindow());
    EXPECT_TRUE(link.biab.Is32());
    EXPECT_EQ(link.connected, 1);
    // Each log line is the message, its two parameters and the host's answer. The answer to 0x503
    // separates the two kinds of host: 259 here leads to 0x502 and 0x421, while the 0 of a 16-bit
    // host leads to 0x4F0.
    EXPECT_EQ(host.Log(),
              (Lines{"0x4C8 0 0 -> 2", "0x503 0 0 -> 259", "0x502 0 0 -> 1", "0x421 0 0 -> 1"}));
    // The relay file must not appear when the 32-bit channel is used.
    EXPECT_FALSE(std::filesystem::exists(relayFolder_ / "pg16serv.exe"));
}

TEST_F(ChannelTest, ConnectThroughTheRelayProgram) {
    StandinHost host({"--16bit"});
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    EXPECT_FALSE(link.biab.Is32());
    EXPECT_EQ(link.connected, 1);
    // Heads keeps the message and its first parameter, Answers the message and the result.
    // Together they check everything in the log but the second parameter.
    EXPECT_EQ(Heads(host.Log()), (Lines{"0x4C8 0", "0x503 0", "0x4F0 0"}));
    EXPECT_EQ(Answers(host.Log()), (Lines{"0x4C8 -> 2", "0x503 -> 0", "0x4F0 -> 1"}));

    // The relay program was written from the carried copy and started with the relay window.
    const std::filesystem::path relay = relayFolder_ / "pg16serv.exe";
    ASSERT_TRUE(std::filesystem::exists(relay));
    EXPECT_EQ(std::filesystem::file_size(relay), RelayImageSize());
    const platform::WindowHandle server = link.biab.ServerWindow();
    // Fatal, because the checks below ask the system about this window and its process.
    ASSERT_NE(server, kNoWindow);
    EXPECT_EQ(platform::WindowClassName(server), "TPg16BitsServer");
    EXPECT_EQ(platform::WindowTitle(server), "Pg16BitsServer");
#ifndef _WIN32
    // The relay gets its own path and then the handle of the link's relay window as a decimal
    // number.
    EXPECT_EQ(ReadArguments(platform::WindowProcessId(server)),
              (Lines{relay.string(), std::to_string(link.biab.RelayWindow())}));
#endif
}

TEST_F(ChannelTest, AnExistingRelayFileIsNotReplaced) {
    // Not a program: starting it fails, the handshake goes on without a relay.
    std::ofstream(relayFolder_ / "pg16serv.exe") << "not a program";
    StandinHost host({"--16bit"});
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    // The 13 bytes are the length of "not a program", so the file was neither overwritten nor
    // completed.
    EXPECT_EQ(std::filesystem::file_size(relayFolder_ / "pg16serv.exe"), 13u);
    EXPECT_EQ(link.biab.ServerWindow(), kNoWindow);
    // The link's own relay window is gone as well when the relay cannot start, yet the connection
    // counts as made and the tempo can still be read.
    EXPECT_EQ(link.biab.RelayWindow(), kNoWindow);
    EXPECT_EQ(link.connected, 1);
    EXPECT_EQ(link.biab.TempoText(), "140");
}

TEST_F(ChannelTest, DiscoveryTakesOnlyWindowsThatAnswer) {
    // This title lacks the product name that the silent window carries, so a search that went by
    // that name alone would pick the wrong window.
    StandinHost host({"--title", "BAR SETTINGS: verse"});
    // A newer window of this process with a matching title that does not answer 2.
    const platform::WindowHandle silent = platform::CreateOwnWindow(
        "Band-in-a-Box (silent)", "TSilent",
        [](platform::MessageId, platform::WParam, platform::LParam) {
            // Answers 1 to every message, where a host answers 0x4C8 with 2.
            return std::optional<platform::LResult>(1);
        },
        kNoWindow, true);
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    EXPECT_EQ(link.biab.BiabWindow(), host.MainWindow());
    // The window belongs to the test process and would otherwise remain as a candidate for the
    // tests that follow.
    platform::DestroyOwnWindow(silent);
}

TEST_F(ChannelTest, TempoControlsOfBothChannels) {
    const struct {
        std::vector<std::string> options;
        Lines upMessages;
        Lines downMessages;
    } cases[] = {
        {{}, {"0x100 38 0 -> 0", "0x101 38 0 -> 0"}, {"0x100 40 0 -> 0", "0x101 40 0 -> 0"}},
        {{"--16bit"},
         {"0x204 1 5 -> 0", "0x205 0 5 -> 0"},
         {"0x204 1 1048576 -> 0", "0x205 0 1048576 -> 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "32-bit" : "16-bit");
        StandinHost host(c.options);
        CountingLink link(relayFolder_.Path());
        link.biab.Connect();
        EXPECT_EQ(link.biab.TempoText(), "140");
        // Marking right before the step keeps the handshake out of the comparison.
        host.MarkLog();
        link.biab.TempoStep(true);
        EXPECT_EQ(host.LogSinceMark(), c.upMessages);
        EXPECT_EQ(link.biab.TempoText(), "141");
        host.MarkLog();
        link.biab.TempoStep(false);
        EXPECT_EQ(host.LogSinceMark(), c.downMessages);
        // The tempo goes 140, 141, 140, 139. The second step down goes below the starting value,
        // so it cannot pass by merely undoing the step up.
        link.biab.TempoStep(false);
        EXPECT_EQ(link.biab.TempoText(), "139");
    }
}

TEST_F(ChannelTest, WithoutTempoControlsNothingStepsAndTheTempoIs120) {
    CountingLink unconnected(relayFolder_.Path());
    // No host is running yet, so this covers a link that was never connected. The second link is
    // connected, but to a host without the controls, and must fall back to the same 120.
    EXPECT_EQ(unconnected.biab.TempoText(), "120");
    StandinHost host({"--no-tempo-controls"});
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    host.MarkLog();
    link.biab.TempoStep(true);
    EXPECT_EQ(link.biab.TempoText(), "120");
    // The step must send nothing at all, rather than send messages that the host ignores.
    EXPECT_EQ(host.LogSinceMark(), Lines{});
}

TEST_F(ChannelTest, LoadOnBothChannels) {
    // In a folder whose name is not ASCII (the link's texts are UTF-8 on every system).
    const std::u8string folderName = u8"Chansons d'\u00e9t\u00e9";
    const std::filesystem::path song = relayFolder_.Path() / folderName / "Orvanel.mgu";
    std::filesystem::create_directory(song.parent_path());
    WriteSong(song, 95);
    const std::u8string songUtf8 = song.u8string();
    // The UTF-8 bytes are copied one by one into a plain string. On Windows, path::string() would
    // convert to the system's code page instead, and the accented letters could be lost.
    const std::string songText(songUtf8.begin(), songUtf8.end());
    const struct {
        std::vector<std::string> options;
        Lines heads;
    } cases[] = {
        {{}, {"0x4D7 0", "0x4F3 0", "0x4F4 0"}},
        {{"--16bit"}, {"0x4D7 0", "0x4F3 0", "0x4F4 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "32-bit" : "16-bit");
        StandinHost host(c.options);
        CountingLink link(relayFolder_.Path());
        link.biab.Connect();
        host.MarkLog();
        link.biab.LoadSong(songText);
        const Lines log = host.LogSinceMark();
        EXPECT_EQ(Heads(log), c.heads);
        EXPECT_EQ(Answers(log), (Lines{"0x4D7 -> 1", "0x4F3 -> 1", "0x4F4 -> 1"}));
        EXPECT_EQ(link.loaded, 1);
        // The link keeps the short form of the path, so the comparison has to shorten it too.
        EXPECT_EQ(link.biab.CurrentSong(), platform::ShortPathName(songText));
        ASSERT_NE(link.biab.SongSummary(), nullptr);
        EXPECT_EQ(link.biab.SongSummary()->Tempo, 95);
        // A successful load clears the waiting file; after a refusal it stays, as the next test
        // checks.
        EXPECT_EQ(link.biab.FileToLoad(), "");
        // The control showed 140 before the load, so 95 shows that the host took the tempo from
        // the song.
        EXPECT_EQ(link.biab.TempoText(), "95");
    }
}

TEST_F(ChannelTest, ARefusedSongShowsTheHost) {
    const std::filesystem::path song = relayFolder_ / "Orvanel.mgu";
    const std::filesystem::path notASong = relayFolder_ / "empty.mgu";
    WriteSong(song, 95);
    // Creates an empty file. The braces are needed: with parentheses the statement would declare a
    // variable named notASong.
    std::ofstream{notASong};
    const struct {
        std::vector<std::string> options;
        std::filesystem::path file;
    } cases[] = {
        {{"--refuse"}, song},
        {{"--16bit", "--refuse"}, song},
        {{}, notASong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + (c.options.empty() ? "" : " " + c.options[0]));
        StandinHost host(c.options);
        CountingLink link(relayFolder_.Path());
        link.biab.Connect();
        host.MarkLog();
        link.biab.LoadSong(c.file.string());
        // An answer of 0 to 0x4F3 ends the load: 0x4F4 is not sent, and the link addresses the
        // host with 0x4C8 again.
        EXPECT_EQ(Answers(host.LogSinceMark()), (Lines{"0x4D7 -> 1", "0x4F3 -> 0", "0x4C8 -> 2"}));
#ifndef _WIN32
        // Windows keeps only the result of a show command, not the command.
        EXPECT_EQ(platform::WindowShowCommand(host.MainWindow()), platform::kSwShowDefault);
#endif
        EXPECT_EQ(link.loaded, 0);
        // The refused file is still remembered, but no action is left pending.
        EXPECT_EQ(link.biab.FileToLoad(), platform::ShortPathName(c.file.string()));
        EXPECT_EQ(link.biab.PendingAction(), TBiab32::TPendingAction::None);
    }
}

TEST_F(ChannelTest, SongPathsLongerThanTheBlockAreRefusedBeforeLoading) {
    StandinHost host;
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    // The two lengths lie on either side of the limit: 255 characters must load and 256 must not.
    for (const std::size_t length : {255u, 256u}) {
        SCOPED_TRACE(length);
        // Names of at most 8 characters below the folder's short form, so that the path is its
        // own short form (the link loads the short form of a path).
        std::filesystem::path file = platform::ShortPathName(relayFolder_.Path().string());
        // Adds folders of 8 characters, 9 with the separator, while more than two full names are
        // still missing. From a folder of 20 characters, 25 rounds reach 245, which leaves 9
        // characters after the next separator for 255, and 10 for 256.
        while (file.string().size() + 1 + 8 + 1 + 8 < length)
            file /= "DDDDDDDD";
        if (const std::size_t left = length - file.string().size() - 1; left > 8)
            file /= std::string(std::max<std::size_t>(left - 1 - 8, 1), 'E');
        file /= std::string(length - file.string().size() - 1, 'S');
        std::filesystem::create_directories(file.parent_path());
        WriteSong(file, 100);
        // These two checks guard the setup: a wrong length, or a path that the system shortens,
        // would make the results below say nothing about the limit.
        ASSERT_EQ(file.string().size(), length);
        ASSERT_EQ(platform::ShortPathName(file.string()), file.string());

        host.MarkLog();
        if (length == 255) {
            link.biab.LoadSong(file.string());
            EXPECT_EQ(link.loaded, 1);
            continue;
        }
        try {
            link.biab.LoadSong(file.string());
            // Reached only when LoadSong returns normally, which is itself the failure here.
            ADD_FAILURE() << "no exception";
        } catch (const platform::EMemMapException& e) {
            EXPECT_STREQ(e.what(), "Buffer 'Size' is too big!");
        }
        // The exception comes after 0x4D7 but before 0x4F3, so the host is not asked to load a
        // cut-off path.
        EXPECT_EQ(Heads(host.LogSinceMark()), (Lines{"0x4D7 0"}));
    }
}

TEST_F(ChannelTest, PlayStartsAClosedHostAndPlaysOnceConnected) {
    // The second argument keeps the host from being started here. It is only registered, so that
    // Play has to find and start it.
    StandinHost host({}, false);
    host.Register();
    CountingLink link(relayFolder_.Path());
    link.biab.Play();
    ASSERT_NE(link.biab.BiabWindow(), kNoWindow);
    // The link started this process, so the test object has to be given its ID before the log is
    // read.
    host.Adopt(platform::WindowProcessId(link.biab.BiabWindow()));
    // The play message 0x4D6 comes last, after the whole handshake, so the request waited for the
    // connection.
    EXPECT_EQ(host.Log(), (Lines{"0x4C8 0 0 -> 2", "0x503 0 0 -> 259", "0x502 0 0 -> 1",
                                 "0x421 0 0 -> 1", "0x4D6 0 0 -> 1"}));
    EXPECT_EQ(link.biab.PendingAction(), TBiab32::TPendingAction::None);
    EXPECT_EQ(link.connected, 1);
}

TEST_F(ChannelTest, LoadStartsAClosedHostThroughTheRelay) {
    const std::filesystem::path song = relayFolder_ / "Orvanel.mgu";
    WriteSong(song, 95);
    StandinHost host({"--16bit"}, false);
    host.Register();
    CountingLink link(relayFolder_.Path());
    link.biab.LoadSong(song.string());
    ASSERT_NE(link.biab.BiabWindow(), kNoWindow);
    host.Adopt(platform::WindowProcessId(link.biab.BiabWindow()));
    // One call runs through everything: the handshake of a 16-bit host, the relay's start, and
    // then the three messages of a load.
    EXPECT_EQ(Heads(host.Log()),
              (Lines{"0x4C8 0", "0x503 0", "0x4F0 0", "0x4D7 0", "0x4F3 0", "0x4F4 0"}));
    EXPECT_EQ(link.loaded, 1);
    EXPECT_EQ(link.biab.PendingAction(), TBiab32::TPendingAction::None);
}

TEST_F(ChannelTest, NothingRunningAndNothingLocated) {
    CountingLink link(relayFolder_.Path());
    link.biab.Play();
    EXPECT_EQ(link.notFound, 1);
    EXPECT_EQ(link.connected, 0);
    // The request stays pending when no host is found, unlike after a successful start, where it
    // returns to None.
    EXPECT_EQ(link.biab.PendingAction(), TBiab32::TPendingAction::Play);
    EXPECT_EQ(link.biab.Stop(), 0);
}

TEST_F(ChannelTest, DisconnectAndDestruction) {
    {
        StandinHost host;
        {
            CountingLink link(relayFolder_.Path());
            link.biab.Connect();
            // The link is destroyed at the end of this inner block while the host lives on, so its
            // farewell can still be read from the log.
            host.MarkLog();
        }
        EXPECT_EQ(host.LogSinceMark(), (Lines{"0x4F1 0 0 -> 1"}));
    }
    {
        StandinHost host({"--16bit"});
        // Declared outside the block because the window is checked after the link that knew it is
        // gone.
        platform::WindowHandle server;
        {
            CountingLink link(relayFolder_.Path());
            link.biab.Connect();
            server = link.biab.ServerWindow();
            ASSERT_NE(server, kNoWindow);
            host.MarkLog();
        }
        // The link's goodbye, then the relay program's own as it closes.
        EXPECT_TRUE(WaitUntil([&] { return host.LogSinceMark().size() >= 2; }));
        EXPECT_TRUE(WaitUntil([&] { return !platform::IsWindowAlive(server); }));
        EXPECT_EQ(Heads(host.LogSinceMark()), (Lines{"0x4F1 0", "0x4F1 0"}));
    }
}

TEST_F(ChannelTest, AHostThatDiesOrHangsGivesFailedSends) {
    for (const bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "dies" : "hangs");
        StandinHost host;
        CountingLink link(relayFolder_.Path());
        link.biab.Connect();
        if (dies) {
            KillProcess(host.Process());
            // Waits for the end of the process, so that the calls below do not still reach a live
            // host.
            WaitUntil([&] { return !platform::IsProcessAlive(host.Process()); });
        } else {
            // A suspended process still exists and keeps its window but answers nothing, so the
            // link has to give up on the send itself. Both cases must end the same way.
            SuspendProcess(host.Process());
        }
        EXPECT_EQ(link.biab.Stop(), 0);
        // A host that was connected and no longer answers gives an empty text, not the 120 of a
        // link without tempo controls.
        EXPECT_EQ(link.biab.TempoText(), "");
        link.biab.Play(); // reconnects: nothing answers and nothing is registered
        EXPECT_EQ(link.biab.BiabWindow(), kNoWindow);
        EXPECT_EQ(link.notFound, 1);
        EXPECT_EQ(link.disconnected, 1);
        EXPECT_EQ(link.biab.PendingAction(), TBiab32::TPendingAction::Play);
    }
}

TEST_F(ChannelTest, ARelayLoadToASilentHostClosesTheRelay) {
    const std::filesystem::path song = relayFolder_ / "Orvanel.mgu";
    WriteSong(song, 95);
    StandinHost host({"--16bit"});
    CountingLink link(relayFolder_.Path());
    link.biab.Connect();
    // The handle is kept here because the link drops its own once the load fails, and the window's
    // end is checked afterwards.
    const platform::WindowHandle server = link.biab.ServerWindow();
    ASSERT_NE(server, kNoWindow);
    // Suspended only after the handshake, so that the connection and the relay are in place and
    // the load is the first thing to go unanswered.
    SuspendProcess(host.Process());
    link.biab.LoadSong(song.string());
    EXPECT_EQ(link.loaded, 0);
    // Silence differs from a refusal: the load stays pending here, while a host that answers 0
    // leaves no pending action.
    EXPECT_EQ(link.biab.PendingAction(), TBiab32::TPendingAction::LoadNow);
    EXPECT_EQ(link.biab.ServerWindow(), kNoWindow);
    EXPECT_TRUE(WaitUntil([&] { return !platform::IsWindowAlive(server); }));
}

} // namespace
} // namespace orvanel::test
