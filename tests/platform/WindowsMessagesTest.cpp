#include "DesktopFixture.h"
#include "PeerMessages.h"
#include "platform/Messages.h"
#include "support/Programs.h"
#ifndef _WIN32
#include "platform/posix/PosixSupport.h"
#include "platform/posix/WindowRecords.h"
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvanel::platform::test {
namespace {

using namespace std::chrono_literals;

TEST(Windows, AnotherProcessWindowsAreFoundWithTheirChildren) {
    Peer peer("\"Band-in-a-Box Test\" TBandWindow --child \"Title Area\" TTitleWindow "
              "--child 120 TSpinEdit");
    WindowHandle band = FindTopLevel("Band-in-a-Box Test");
    ASSERT_NE(band, kNoWindow);
    EXPECT_EQ(band, peer.window());
    EXPECT_EQ(WindowClassName(band), "TBandWindow");
    EXPECT_EQ(WindowProcessId(band), peer.pid());
    EXPECT_TRUE(IsWindowVisible(band));

    WindowHandle area = FindDescendantByTitle(band, "Title Area");
    WindowHandle spin = FindDescendantByClass(band, "TSpinEdit");
    ASSERT_NE(area, kNoWindow);
    ASSERT_NE(spin, kNoWindow);
    EXPECT_EQ(ChildWindows(band), std::vector<WindowHandle>{area});
    EXPECT_EQ(DescendantWindows(band), (std::vector<WindowHandle>{area, spin}));
    EXPECT_EQ(ParentWindow(spin), area);
    EXPECT_EQ(FindDescendantByClass(band, "tspinedit"), kNoWindow); // exact case
    EXPECT_EQ(FindDescendantByTitle(spin, "120"), kNoWindow);       // descendants only
    // Child windows are not top-level windows.
    for (WindowHandle window : TopLevelWindows())
        EXPECT_NE(window, spin);
}

TEST(Windows, ChildrenComeInTheOrderTheyWereMade) {
    Peer peer("Family TFamily --child First TKid --sibling Second TKid --sibling Third TKid "
              "--child Inner TKid");
    std::vector<std::string> children;
    for (WindowHandle child : ChildWindows(peer.window()))
        children.push_back(WindowTitle(child));
    EXPECT_EQ(children, (std::vector<std::string>{"First", "Second", "Third"}));
    std::vector<std::string> descendants;
    for (WindowHandle window : DescendantWindows(peer.window()))
        descendants.push_back(WindowTitle(window));
    EXPECT_EQ(descendants, (std::vector<std::string>{"First", "Second", "Third", "Inner"}));
}

TEST(Messages, SendsReturnTheAnswerOfAnotherProcess) {
    Peer peer("SendPeer TSendPeer --child 120 TSpinEdit");
    WindowHandle spin = FindDescendantByClass(peer.window(), "TSpinEdit");
    EXPECT_EQ(SendWindowMessage(peer.window(), kAdd, 40, 2), 42);
    EXPECT_EQ(SendWindowMessage(spin, kAdd, 1, -5), -4); // a child answers too

    // Texts travel with WM_GETTEXT and WM_SETTEXT.
    EXPECT_EQ(SendWindowMessage(spin, kWmGetTextLength), 3);
    struct Case {
        std::size_t size;
        LResult answer;
        std::string text;
    };
    for (const Case& c : {Case{4, 3, "120"}, Case{3, 2, "12"}, Case{1, 0, ""}}) {
        std::string buffer(c.size, '#');
        EXPECT_EQ(
            SendWindowMessage(spin, kWmGetText, c.size, reinterpret_cast<LParam>(buffer.data())),
            c.answer);
        EXPECT_EQ(std::string(buffer.c_str()), c.text) << "buffer of " << c.size;
    }
    EXPECT_EQ(SendWindowMessage(spin, kWmSetText, 0, reinterpret_cast<LParam>("121")), 1);
    EXPECT_EQ(WindowTitle(spin), "121");

    char buffer[16] = "far pointer";
    EXPECT_EQ(SendWindowMessageBuffer(peer.window(), kUpperBuffer, sizeof buffer, buffer), 7);
    EXPECT_STREQ(buffer, "FAR POINTER");

    // Bytes from another process are kept inside their buffer: a size beyond it, a text
    // without its NUL.
    char two[2] = {'#', '#'};
    EXPECT_EQ(SendWindowMessageBuffer(spin, kWmGetText, 100, two), 1);
    EXPECT_EQ(std::string(two, 2), std::string("1\0", 2));
    char unterminated[3] = {'1', '2', '2'};
    EXPECT_EQ(SendWindowMessageBuffer(spin, kWmSetText, 0, unterminated), 1);
    EXPECT_EQ(WindowTitle(spin), "122");
}

TEST(Messages, HandlersRunOnTheWindowThreadEvenWhileItWaitsForItsOwnSend) {
    Peer peer("AskPeer TAskPeer");
    int calls = 0;
    WindowHandle mine = CreateOwnWindow(
        "Asked", "TAsked", [&calls](MessageId m, WParam w, LParam l) -> std::optional<LResult> {
            if (m != kAdd)
                return std::nullopt;
            ++calls;
            return static_cast<LResult>(w) + l;
        });
    // The peer answers by sending back to this process, which is still waiting.
    EXPECT_EQ(SendWindowMessage(peer.window(), kAskBack, mine), 43);
    EXPECT_EQ(calls, 1);
    // Own windows: a send from the window thread calls the handler directly, and unhandled
    // messages get the default handling.
    EXPECT_EQ(SendWindowMessage(mine, kAdd, 2, 3), 5);
    EXPECT_EQ(SendWindowMessage(mine, kWmGetTextLength), 5);
    SendWindowMessage(mine, kWmClose);
    EXPECT_FALSE(IsWindowAlive(mine));

    // A handler that passes a message on gets the default answer and its effect.
    WindowHandle passing = kNoWindow;
    std::optional<LResult> passedOn;
    passing = CreateOwnWindow("Old", "TPassing", [&](MessageId m, WParam w, LParam l) {
        passedOn = DefaultWindowMessage(passing, m, w, l);
        return passedOn;
    });
    EXPECT_EQ(SendWindowMessage(passing, kWmSetText, 0, reinterpret_cast<LParam>("New")), 1);
    EXPECT_EQ(passedOn, 1);
    EXPECT_EQ(WindowTitle(passing), "New");
    DestroyOwnWindow(passing);
}

TEST(Messages, PostsAreHandledLaterAndWmCloseEndsThePeer) {
    Peer peer("PostPeer TPostPeer");
    EXPECT_TRUE(PostWindowMessage(peer.window(), kSetTitleFromPost, 5));
    EXPECT_TRUE(Eventually([&] { return WindowTitle(peer.window()) == "posted 5"; }));
    EXPECT_TRUE(PostWindowMessage(peer.window(), kWmClose));
    EXPECT_TRUE(Eventually([&] { return !IsProcessAlive(peer.pid()); }));
    EXPECT_FALSE(IsWindowAlive(peer.window()));
    EXPECT_FALSE(PostWindowMessage(peer.window(), kSetTitleFromPost, 6));
}

TEST(Messages, APeerThatNeverAnswersFailsTheSendAfterTheTimeOut) {
    Peer peer("HangPeer THangPeer --hang");
#ifdef _WIN32
    // Its last look into its queue may still be under way; a paused peer answers nothing.
    orvanel::test::SuspendProcess(peer.pid());
#endif
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendWindowMessageTimeout(peer.window(), kAdd, 1, 1, 100ms), std::nullopt);
    EXPECT_EQ(SendWindowMessage(peer.window(), kAdd, 1, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kTestSendTimeout + 10s); // no hang
}

TEST(Messages, ADeadPeerFailsTheSendAtOnceAndItsWindowsGo) {
    Peer dying("DyingPeer TDyingPeer");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendWindowMessageTimeout(dying.window(), kDie, 0, 0, 60s), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s); // not left to the time-out

    Peer killed("KilledPeer TKilledPeer --child Child TChild");
    WindowHandle child = ChildWindows(killed.window()).at(0);
    killed.Kill();
    EXPECT_FALSE(IsWindowAlive(killed.window()));
    EXPECT_FALSE(IsWindowAlive(child));
    EXPECT_EQ(FindTopLevel("KilledPeer"), kNoWindow);
    EXPECT_EQ(WindowTitle(child), "");
    EXPECT_EQ(SendWindowMessage(killed.window(), kAdd, 1, 1), 0);
    EXPECT_FALSE(
        std::filesystem::exists(TestFolder() / "windows" / std::to_string(killed.window())));
    EXPECT_EQ(SendWindowMessageTimeout(123456789, kAdd, 1, 1, 100ms), std::nullopt);
}

#ifndef _WIN32
// Records are files any process of the user can write; a chain of them may be deeper than
// windows nest, or loop back to where the search began.
TEST(Windows, TheDescendantSearchEndsWhateverTheRecordsSay) {
    WindowHandle root = CreateOwnWindow("Deep", "TDeep", nullptr);
    auto record = posix::LoadWindow(root);
    ASSERT_TRUE(record);
    std::vector<std::filesystem::path> written;
    auto write = [&](WindowHandle handle, WindowHandle parent) {
        posix::WindowRecord r = *record;
        r.handle = handle;
        r.parent = parent;
        written.push_back(TestFolder() / "windows" / std::to_string(handle));
        posix::WriteFileAtomically(written.back(), posix::FormatWindowRecord(r));
    };
    constexpr WindowHandle kFirst = 910001;
    for (WindowHandle h = kFirst; h < kFirst + 100; ++h)
        write(h, h == kFirst ? root : h - 1);
    auto found = DescendantWindows(root);
    ASSERT_EQ(found.size(), kMaxWindowDepth);
    EXPECT_EQ(found.back(), kFirst + kMaxWindowDepth - 1);

    // The root itself made a child of its own descendant: each window is listed once.
    posix::UpdateWindow(root, [&](posix::WindowRecord& r) { r.parent = kFirst + 1; });
    found = DescendantWindows(root);
    EXPECT_EQ(found.size(), kMaxWindowDepth);
    EXPECT_EQ(std::count(found.begin(), found.end(), root), 0);
    EXPECT_EQ(FindDescendantByClass(root, "TNowhere"), kNoWindow);

    for (const auto& file : written)
        std::filesystem::remove(file);
    DestroyOwnWindow(root);
}
#endif

TEST(Windows, TopLevelOrderPutsTopmostThenNewestFirst) {
    Peer older("Older TOrder");
    Peer newer("Newer TOrder");
    auto order = [] {
        std::vector<std::string> titles;
        for (WindowHandle window : TopLevelWindows())
            if (WindowClassName(window) == "TOrder")
                titles.push_back(WindowTitle(window));
        return titles;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Newer", "Older"}));
    EXPECT_TRUE(SetWindowTopmost(older.window(), true));
    EXPECT_TRUE(Eventually([&] { return IsWindowTopmost(older.window()); }));
    EXPECT_EQ(order(), (std::vector<std::string>{"Older", "Newer"}));
    EXPECT_TRUE(SetWindowTopmost(older.window(), false));
    EXPECT_TRUE(Eventually([&] { return !IsWindowTopmost(older.window()); }));
    // Another program's window is shown without waiting for that program.
    EXPECT_TRUE(ShowWindowAs(newer.window(), kSwShowNormal));
    EXPECT_TRUE(Eventually([&] { return order() == std::vector<std::string>{"Newer", "Older"}; }));
    EXPECT_EQ(WindowShowCommand(newer.window()), kSwShowNormal);
    EXPECT_TRUE(ShowWindowAs(newer.window(), kSwHide));
    EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(newer.window()); }));
    EXPECT_FALSE(ShowWindowAs(123456789, kSwShow));
}

// On Windows the desktop is the system's (a private one is a private Wine prefix), and every
// program runs as the user who started it.
#ifndef _WIN32
TEST(Desktop, ProcessesOfAnotherDesktopFolderAreNotSeen) {
    std::filesystem::path other = TestFolder() / "other desktop";
    std::filesystem::create_directory(other);
    auto pid = StartProgram("env \"ORVANEL_DESKTOP=" + other.string() + "\" \"" +
                                PLATFORM_TEST_PEER + "\" Isolated TIsolated",
                            100ms);
    ASSERT_TRUE(pid);
    EXPECT_TRUE(Eventually(
        [&] { return std::filesystem::exists(other / "ready" / std::to_string(*pid)); }));
    EXPECT_EQ(FindTopLevel("Isolated"), kNoWindow);
    ::kill(static_cast<pid_t>(*pid), SIGKILL);
}

TEST(Messages, ConnectionsFromAnotherUserAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as another user";
    Peer peer("UserPeer TUserPeer");
    std::string socketName;
    std::ifstream record(TestFolder() / "windows" / std::to_string(peer.window()));
    for (std::string line; std::getline(record, line);)
        if (line.rfind("socket=", 0) == 0)
            socketName = line.substr(7);
    ASSERT_FALSE(socketName.empty());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, socketName.data(), socketName.size());
    socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());

    // Connected but silent: a peer of this user is given a second to send its request, while a
    // peer of another user is hung up on at once. The two checks look well inside that second,
    // so a slow machine does not blur them.
    auto hungUpOn = [&](bool otherUser, int withinMs) {
        pid_t child = ::fork();
        if (child == 0) {
            if (otherUser && ::setuid(65534) != 0)
                ::_exit(3);
            int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0)
                ::_exit(4);
            pollfd p{fd, POLLIN, 0};
            char byte;
            ::_exit(::poll(&p, 1, withinMs) == 1 && ::read(fd, &byte, 1) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(hungUpOn(true, 900), 0);
    EXPECT_EQ(hungUpOn(false, 200), 1);
}
#endif

} // namespace
} // namespace orvanel::platform::test
