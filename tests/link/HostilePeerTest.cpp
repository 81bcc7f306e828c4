// A stand-in host against a peer that writes its own message bytes and window records: what
// any process of the user can do. The host must refuse such input, never follow it.

#include "LinkTestSupport.h"
#include "link/Biab32.h"
#include "link/BiabMessages.h"
#include "platform/Messages.h"
#include "platform/posix/MessageWire.h"
#include "platform/posix/PosixSupport.h"
#include "platform/posix/Router.h"
#include "platform/posix/WindowRecords.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;
using namespace platform;
using platform::posix::kWirePost;
using platform::posix::kWireSend;

constexpr LParam kForeignAddress = 0x4141414141;

// What a peer gets back for bytes it wrote itself; nothing when the host did not answer.
std::optional<LResult> Deliver(WindowHandle window, std::uint32_t kind, MessageId message,
                               WParam wParam, LParam lParam, std::span<const char> buffer = {}) {
    const auto header = posix::MakeRequest(kind, window, message, wParam, lParam,
                                           buffer.empty() ? nullptr : &buffer);
    return posix::Router::Get().SendBytes(window, posix::EncodeRequest(header, buffer), 2s);
}

TEST(HostilePeer, PointersWithoutTheirBufferAreRefusedAndTheHostLivesOn) {
    StandinHost host;
    const WindowHandle main = host.MainWindow();
    const std::string title = WindowTitle(main);
    const struct {
        const char* name;
        std::uint32_t kind;
        MessageId message;
        WParam wParam;
    } cases[] = {
        {"sent WM_SETTEXT", kWireSend, kWmSetText, 0},
        {"sent WM_GETTEXT", kWireSend, kWmGetText, 64},
        {"posted WM_SETTEXT", kWirePost, kWmSetText, 0},
        {"posted WM_GETTEXT", kWirePost, kWmGetText, 64},
        {"sent song to load", kWireSend, biabmsg::kLoadSong, 0},
        {"sent song wanted", kWireSend, biabmsg::kCurrentSong, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deliver(main, c.kind, c.message, c.wParam, kForeignAddress), 0);
        // A post drops the buffer that came with it: the pointer is as foreign.
        const char text[] = "posted title";
        if (c.kind == kWirePost) {
            EXPECT_EQ(Deliver(main, c.kind, c.message, c.wParam, kForeignAddress, text), 0);
        }
        EXPECT_EQ(SendWindowMessage(main, biabmsg::kAlive), biabmsg::kAliveAnswer);
        EXPECT_EQ(WindowTitle(main), title);
    }
    // This side does not post them either.
    EXPECT_FALSE(PostWindowMessage(main, kWmSetText, 0, reinterpret_cast<LParam>("posted")));
    EXPECT_FALSE(PostWindowMessage(main, kWmGetText, 0, 0));
}

TEST(HostilePeer, ABufferShorterThanTheHostWritesIsLengthenedForTheHandler) {
    StandinHost host;
    const WindowHandle main = host.MainWindow();
    const std::filesystem::path song = host.Folder() / (std::string(150, 's') + ".MGU");
    WriteSong(song, 100);
    std::string path = song.string();
    ASSERT_EQ(SendWindowMessageBuffer(main, biabmsg::kLoadSong, 0, {path.data(), path.size() + 1}),
              1);
    // The host writes the whole name behind lParam; only the peer's two bytes come back.
    char two[2] = {'#', '#'};
    EXPECT_EQ(SendWindowMessageBuffer(main, biabmsg::kCurrentSong, 0, two), 1);
    EXPECT_EQ(std::string(two, 2), path.substr(0, 2));
    EXPECT_EQ(SendWindowMessage(main, biabmsg::kAlive), biabmsg::kAliveAnswer);
}

// Window records whose parent links loop, or that claim a window of another file, lie in the
// way of the search for the tempo controls that every connection makes.
TEST(HostilePeer, LoopingWindowRecordsDoNotStopTheLink) {
    StandinHost host;
    const WindowHandle main = host.MainWindow();
    auto owner = posix::LoadWindow(main);
    ASSERT_TRUE(owner);
    const std::filesystem::path windows = TestDesktop() / "windows";
    auto write = [&](const std::string& file, WindowHandle handle, WindowHandle parent) {
        posix::WindowRecord r = *owner;
        r.handle = handle;
        r.parent = parent;
        r.className = "THostile";
        posix::WriteFileAtomically(windows / file, posix::FormatWindowRecord(r));
    };
    write("900001", 900001, main);
    write("900002", 900001, 900001); // claims the window of another file
    write("900003", 900003, 900003); // its own parent
    write("900004", 900004, 900005); // two that are each other's parent
    write("900005", 900005, 900004);

    TempDir relay;
    TBiab32 link;
    link.RelayFolder = relay.Path();
    link.Connect();
    EXPECT_EQ(link.TempoText(), "140");
    link.TempoStep(true);
    EXPECT_EQ(link.TempoText(), "141");
    EXPECT_EQ(DescendantWindows(900004), std::vector<WindowHandle>{900005});
    EXPECT_FALSE(IsWindowAlive(900003));
    EXPECT_EQ(ChildWindows(900001), std::vector<WindowHandle>{});
    for (const char* file : {"900001", "900004", "900005"})
        std::filesystem::remove(windows / file);
}

} // namespace
} // namespace orvanel::test
