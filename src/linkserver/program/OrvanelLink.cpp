// orvanel-link: the link to Band-in-a-Box as a server, for a program that cannot send window
// messages itself (the Linux program, with Band-in-a-Box under Wine). One request per line on
// standard input, answers and events on standard output; it ends when its input closes.
//
// Input is read on a thread of its own, which wakes the window thread through a posted message:
// the window thread must keep handling messages sent to the link's windows between requests.

#include "link/LinkProtocol.h"
#include "linkserver/LinkServer.h"
#include "platform/Messages.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace orvanel;

constexpr platform::MessageId kRequestsWaiting = platform::kWmUser + 1;

// Lines read and not yet handled; nothing marks the end of the input.
class RequestQueue {
public:
    void Push(std::optional<std::string> line) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::deque<std::optional<std::string>> TakeAll() {
        const std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::deque<std::optional<std::string>> lines_;
};

void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void ReadRequests(RequestQueue& queue, platform::WindowHandle wake) {
    std::string line;
    while (std::getline(std::cin, line)) {
        const bool quit = linkproto::WithoutCarriageReturn(line) == linkproto::kQuit;
        queue.Push(line);
        platform::PostWindowMessage(wake, kRequestsWaiting);
        if (quit)
            return;
    }
    queue.Push(std::nullopt);
    platform::PostWindowMessage(wake, kRequestsWaiting);
}

int Serve() {
    LinkServer server(WriteLine);
    RequestQueue queue;
    bool done = false;
    const platform::WindowHandle self =
        platform::CreateOwnWindow("", "TOrvanelLinkServer",
                                  [&](platform::MessageId message, platform::WParam,
                                      platform::LParam) -> std::optional<platform::LResult> {
                                      if (message != kRequestsWaiting)
                                          return std::nullopt;
                                      for (auto& line : queue.TakeAll()) {
                                          if (done)
                                              break;
                                          done = !line || !server.Handle(*line);
                                      }
                                      if (done)
                                          platform::QuitMessageLoop(0);
                                      return 0;
                                  });
    WriteLine(std::string(linkproto::kGreeting));
    std::thread reader(ReadRequests, std::ref(queue), self);
    const int code = platform::RunMessageLoop();
    reader.join();
    platform::DestroyOwnWindow(self);
    return code;
}

} // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        return Serve();
    } catch (const std::exception& e) {
        std::cerr << "orvanel-link: " << e.what() << "\n";
        return 1;
    }
}
