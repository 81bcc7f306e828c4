// Any bytes a peer can write on a window's message socket, delivered to a window of this
// process and handled as the stand-in host handles them: the texts of WM_GETTEXT and
// WM_SETTEXT, and messages whose lParam points at a buffer of the relay's song size.

#include "FuzzSupport.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/posix/Router.h"

#include <cstring>
#include <sys/socket.h>

namespace {

using namespace orvanel;
using namespace orvanel::platform;

constexpr MessageId kReadsText = kWmUser + 0xF3;  // reads lParam as a NUL-ended text
constexpr MessageId kWritesText = kWmUser + 0xF4; // writes kBufferSize bytes at lParam
constexpr std::size_t kBufferSize = 254;

std::optional<LResult> Handle(MessageId message, WParam, LParam lParam) {
    switch (message) {
    case kReadsText:
        return lParam ? static_cast<LResult>(std::strlen(reinterpret_cast<const char*>(lParam)))
                      : 0;
    case kWritesText:
        if (lParam)
            std::memset(reinterpret_cast<char*>(lParam), 'w', kBufferSize);
        return 1;
    case kWmClose:
        return 0; // the window stays for the next input
    default:
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv(kDesktopVariable, fuzz::PrivateFolder().c_str(), 1);
    DeclareBufferMessage(kReadsText, kBufferSize);
    DeclareBufferMessage(kWritesText, kBufferSize);
    // The first window of a new desktop: handle 1000, as the seeds address it.
    CreateOwnWindow("Fuzz", "TFuzz", Handle);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    // The bytes fit the socket's buffer at default sizes for the inputs the fuzzer makes.
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::send(ends[0], data + written, size - written, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::shutdown(ends[0], SHUT_WR);
    posix::Router::Get().Receive(ends[1]);
    ProcessPendingMessages();
    ::close(ends[0]);
    return 0;
}
