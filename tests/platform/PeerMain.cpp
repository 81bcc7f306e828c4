// A small program that owns windows, for the platform tests: it answers test messages from
// another process and ends on WM_CLOSE.
//
//   platform-test-peer TITLE CLASS [--child TITLE CLASS | --sibling TITLE CLASS]... [--hang]
// --child: a child of the window made last; --sibling: another child of the same parent.
// --hang: it marks itself ready but never handles a message.

#include "PeerMessages.h"
#include "platform/Atoms.h"
#include "platform/Messages.h"
#include "platform/SharedMemory.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using namespace orvanel::platform;
using namespace orvanel::platform::test;

namespace {

std::optional<LResult> Answer(WindowHandle self, MessageId message, WParam w, LParam l) {
    switch (message) {
    case kAdd:
        return static_cast<LResult>(w) + l;
    case kSetTitleFromPost:
        SetWindowTitle(self, "posted " + std::to_string(w));
        return 0;
    case kEchoAtom: {
        std::string name = GlobalAtomName(static_cast<Atom>(w));
        DeleteGlobalAtom(static_cast<Atom>(w));
        return name.empty() ? 0 : AddGlobalAtom(name + "!");
    }
    case kUpperBlock: {
        TMemMap block(kBlockName, kBlockSize);
        std::string text(block.Chars());
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        block.CopyIn(text.c_str(), text.size() + 1);
        return static_cast<LResult>(block.BlockSize());
    }
    case kUpperBuffer: {
        char* text = reinterpret_cast<char*>(l);
        for (std::size_t i = 0; i < w && text[i] != '\0'; ++i)
            text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        return 7;
    }
    case kAskBack:
        // A send from inside a handler, to the process that is waiting for this answer.
        return SendWindowMessage(static_cast<WindowHandle>(w), kAdd, 40, 2) + 1;
    case kDie:
        std::_Exit(0);
    case kWmClose:
        QuitMessageLoop(0);
        return std::nullopt; // the default handling destroys the window
    default:
        return std::nullopt;
    }
}

WindowHandle Create(const char* title, const char* className, WindowHandle parent) {
    auto self = std::make_shared<WindowHandle>(kNoWindow);
    WindowHandle handle = CreateOwnWindow(
        title, className,
        [self](MessageId m, WParam w, LParam l) { return Answer(*self, m, w, l); }, parent,
        parent == kNoWindow);
    *self = handle;
    return handle;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    WindowHandle main = Create(argv[1], argv[2], kNoWindow);
    WindowHandle last = main;
    WindowHandle parent = kNoWindow;
    bool hang = false;
    for (int i = 3; i < argc; ++i) {
        const bool child = std::strcmp(argv[i], "--child") == 0;
        if ((child || std::strcmp(argv[i], "--sibling") == 0) && i + 2 < argc) {
            if (child)
                parent = last;
            last = Create(argv[i + 1], argv[i + 2], parent);
            i += 2;
        } else if (std::strcmp(argv[i], "--hang") == 0) {
            hang = true;
        }
    }
    if (hang) {
        ProcessPendingMessages();
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return RunMessageLoop();
}
