#pragma once
// This process's side of the window system: its own windows and their handlers, the socket on
// which other processes deliver messages to them, the queue of messages waiting for the window
// thread, and the sending of messages to other processes.
//
// Threads: a server thread accepts deliveries and queues them (it never runs a handler); the
// window thread (the one that created the first window) runs every handler, from the pump or
// while it waits for the answer to its own send.

#include "platform/Windowing.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace orvanel::platform::posix {

class Router {
public:
    using Clock = std::chrono::steady_clock;

    static Router& Get();

    // The name of this process's message socket; starts the server on first use.
    std::string SocketName();

    void AddWindow(WindowHandle window, MessageHandler handler, WindowHandle parent);
    // Forgets the window and its own descendants; returns every handle forgotten.
    std::vector<WindowHandle> RemoveWindow(WindowHandle window);
    bool Owns(WindowHandle window);
    bool OnWindowThread();

    // Runs the window's handler (and the default handling) on the calling thread; nothing when
    // the window is not one of this process's.
    std::optional<LResult> CallHandler(WindowHandle window, MessageId message, WParam wParam,
                                       LParam lParam);

    // Sends to a window of any process. buffer, when given, travels with the message: the
    // handler sees lParam pointing at its copy, and its contents come back when copyBack.
    std::optional<LResult> Send(WindowHandle window, MessageId message, WParam wParam,
                                LParam lParam, std::optional<std::span<char>> buffer, bool copyBack,
                                std::chrono::milliseconds timeout);
    // Refuses WM_GETTEXT and WM_SETTEXT: their pointer cannot wait in a queue.
    bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    // Handlers of this process read lParam of message as a pointer to size bytes; see
    // DeclareBufferMessage in platform/Messages.h.
    void DeclareBufferMessage(MessageId message, std::size_t size);

    // Delivers request (a header and buffer as a peer writes them, see MessageWire.h) to the
    // window's process as it is, and gives the answer: how a hostile peer is played in tests.
    std::optional<LResult> SendBytes(WindowHandle window, std::span<const char> request,
                                     std::chrono::milliseconds timeout);

    // Reads one delivery from connection and queues it (the server thread's work; the fuzz
    // target feeds it bytes through a socket pair). Takes over connection.
    void Receive(int connection);

    // The pump; each throws std::logic_error off the window thread.
    bool HandleWaiting();
    bool Wait(std::chrono::milliseconds timeout);
    int Run();
    void Quit(int exitCode);

    void SetTimeout(std::chrono::milliseconds timeout) { timeoutMs_ = timeout.count(); }
    std::chrono::milliseconds Timeout() const { return std::chrono::milliseconds(timeoutMs_); }

private:
    struct Incoming {
        int replyFd = -1; // -1 for a posted message
        WindowHandle window = kNoWindow;
        MessageId message = 0;
        WParam wParam = 0;
        LParam lParam = 0;
        bool hasBuffer = false;
        std::vector<char> buffer;
    };
    struct OwnWindow {
        std::shared_ptr<MessageHandler> handler;
        WindowHandle parent = kNoWindow;
    };
    struct Reply {
        LResult result = 0;
        std::vector<char> buffer;
    };

    Router();
    void Serve();
    void Enqueue(Incoming incoming);
    void Wake();
    void Dispatch(Incoming& incoming);
    // The bytes the handlers use behind lParam of a pointer message; nothing for the others.
    std::optional<std::size_t> BufferSizeOf(MessageId message);
    bool HandleSent();
    void EnsurePumpThread();
    void MarkReady();
    std::optional<Reply> Transact(const std::string& socket, const void* header,
                                  std::size_t headerSize, std::span<const char> buffer,
                                  Clock::time_point deadline);
    bool WaitReadable(int fd, Clock::time_point deadline);

    std::mutex mutex_;
    std::map<WindowHandle, OwnWindow> windows_;
    std::map<MessageId, std::size_t> bufferMessages_;
    std::optional<std::thread::id> windowThread_;
    std::deque<Incoming> sent_;
    std::deque<Incoming> posted_;
    int wakeFd_ = -1;
    int listenFd_ = -1;
    std::string socketName_;
    bool quit_ = false;
    int quitCode_ = 0;
    bool readyMarked_ = false;
    std::atomic<std::int64_t> timeoutMs_;
};

} // namespace orvanel::platform::posix
