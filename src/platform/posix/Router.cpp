/*
 * Carries window messages between threads and processes over abstract Unix sockets. A detached
 * server thread accepts a connection per message, checks it and queues it as sent or posted; an
 * eventfd then wakes the window thread, which runs the handlers and answers the sent ones.
 * Outgoing messages find the target's socket in its window record and exchange one request for one
 * reply, while a send from the window thread to its own window calls the handler directly. mutex_
 * guards the queues, the window table and the quit state, and is released before a handler runs.
 * Other processes can connect only after SocketName has opened the socket.
 */
#include "platform/posix/Router.h"

#include "platform/posix/MessageWire.h"
#include "platform/posix/PosixSupport.h"
#include "platform/posix/WindowRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvanel::platform::posix {

namespace {

constexpr std::uint32_t kMagic = kWireMagic;
constexpr std::uint32_t kKindSend = kWireSend;
constexpr std::uint32_t kKindPost = kWirePost;
constexpr std::size_t kMaxBuffer = kWireMaxBuffer;
// How long the server waits for a delivery's bytes or for a reply to drain.
constexpr timeval kDeliveryTimeout{1, 0};

// Their lParam points at a text; no other process can give such a pointer.
bool IsTextMessage(MessageId message) {
    return message == kWmGetText || message == kWmSetText;
}

// strtol stops at the first character that is not a digit, so "250ms" gives 250; "0", "-5" and
// "abc" fall back to 5000.
std::chrono::milliseconds TimeoutFromEnvironment() {
    if (const char* text = std::getenv("ORVANEL_SEND_TIMEOUT_MS")) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        if (end != text && value > 0)
            return std::chrono::milliseconds(value);
    }
    return std::chrono::milliseconds(5000);
}

// An empty result is sent as ok = 0 without a buffer, which the sender's Transact turns back into
// an empty result. Write failures are ignored, as the sender may have stopped waiting.
void WriteReply(int fd, std::optional<LResult> result, const std::vector<char>& buffer) {
    ReplyHeader header;
    header.ok = result ? 1 : 0;
    header.result = result.value_or(0);
    header.bufferSize = result ? static_cast<std::uint32_t>(buffer.size()) : 0;
    if (WriteExactly(fd, &header, sizeof header) && header.bufferSize > 0)
        WriteExactly(fd, buffer.data(), buffer.size());
}

// Asks the kernel who is at the other end, so it does not depend on anything the peer says. Both
// sides use it: Receive for the caller, Transact for the server it reached.
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

// Abstract socket names need no file, so the desktop folder's path length does not matter;
// the random part keeps another user from taking the name first.
sockaddr_un SocketAddress(const std::string& name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte of sun_path stays zero, which marks the name as abstract, so one byte less is
    // left for the name. The length must cover exactly the zero byte and the name, because in an
    // abstract name trailing zeros count as part of it: 20 characters give the path's offset plus
    // 21.
    std::size_t size = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), size);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return address;
}

int RemainingMs(Router::Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Router::Clock::now());
    // A passed deadline gives 0, so poll returns at once; a negative number would make it wait
    // forever. The upper bound keeps the value within an int.
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
}

} // namespace

RequestHeader MakeRequest(std::uint32_t kind, WindowHandle window, MessageId message, WParam wParam,
                          LParam lParam, const std::span<const char>* buffer) {
    RequestHeader header;
    header.kind = kind;
    header.window = window;
    header.message = message;
    header.wParam = wParam;
    header.lParam = lParam;
    // Kept apart from the size, so that an empty buffer can be told from no buffer at all.
    header.hasBuffer = buffer ? 1 : 0;
    header.bufferSize = buffer ? static_cast<std::uint32_t>(buffer->size()) : 0;
    return header;
}

// The header's raw bytes followed by the buffer, the same stream that Transact writes in two
// steps.
std::string EncodeRequest(const RequestHeader& header, std::span<const char> buffer) {
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(buffer.data(), buffer.size());
    return bytes;
}

Router& Router::Get() {
    // Never destroyed: the server thread may still run while the process exits.
    static Router* router = new Router;
    return *router;
}

Router::Router() : timeoutMs_(TimeoutFromEnvironment().count()) {
    // Non-blocking, because HandleSent reads the counter even when no wake is pending.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        ThrowSystemError("cannot create the message queue");
    std::atexit([] {
        // Take this process's windows off the desktop when it ends normally.
        Router& router = Get();
        std::vector<WindowHandle> own;
        {
            // The handles are copied so that mutex_ is not held while the records are removed.
            std::lock_guard lock(router.mutex_);
            for (const auto& [handle, window] : router.windows_)
                own.push_back(handle);
        }
        for (WindowHandle handle : own) {
            // An exception leaving an exit handler would terminate the process, and one failed
            // removal must not stop the others.
            try {
                RemoveWindowRecord(handle);
            } catch (...) {
            }
        }
    });
}

// Opens the socket and starts the server thread on the first call; later calls return the same
// name. The lock is held throughout, so two threads calling at once cannot open two sockets.
std::string Router::SocketName() {
    std::lock_guard lock(mutex_);
    if (listenFd_ >= 0)
        return socketName_;
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "orvanel-desktop-%ld-%08x%08x", static_cast<long>(::getpid()),
                  random(), random());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        ThrowSystemError("cannot create the message socket");
    socklen_t length = 0;
    sockaddr_un address = SocketAddress(name, length);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        ThrowSystemError("cannot open the message socket");
    }
    // Set only once bind and listen have worked, so a failed call can be repeated, and before the
    // thread starts, because Serve reads listenFd_ without the lock.
    listenFd_ = fd;
    socketName_ = name;
    std::thread([this] { Serve(); }).detach();
    return socketName_;
}

void Router::Serve() {
    for (;;) {
        int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno != EINTR && errno != ECONNABORTED)
                ::usleep(10000); // out of descriptors: try again shortly
            continue;
        }
        // Connections are read one after another on this thread; handlers run elsewhere, so a slow
        // handler does not stop new messages from being queued.
        Receive(connection);
    }
}

// Reads and checks one request. The connection is closed on each path except a queued send, where
// it travels along as replyFd and Dispatch closes it after answering.
void Router::Receive(int connection) {
    if (!PeerIsThisUser(connection)) {
        ::close(connection);
        return;
    }
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &kDeliveryTimeout, sizeof kDeliveryTimeout);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &kDeliveryTimeout, sizeof kDeliveryTimeout);
    RequestHeader header;
    // The size is checked before the buffer is allocated, so a header cannot ask for more than
    // kMaxBuffer bytes.
    if (!ReadExactly(connection, &header, sizeof header) || header.magic != kMagic ||
        header.bufferSize > kMaxBuffer) {
        ::close(connection);
        return;
    }
    Incoming incoming;
    incoming.window = header.window;
    incoming.message = header.message;
    incoming.wParam = header.wParam;
    incoming.lParam = header.lParam;
    incoming.hasBuffer = header.hasBuffer != 0;
    if (incoming.hasBuffer) {
        incoming.buffer.resize(header.bufferSize);
        if (!ReadExactly(connection, incoming.buffer.data(), incoming.buffer.size())) {
            ::close(connection);
            return;
        }
    }
    // Answering here tells the sender at once instead of letting it run into its time-out. The
    // window can still go away before the message is handled; CallHandler covers that case.
    if (!Owns(incoming.window)) {
        WriteReply(connection, std::nullopt, {});
        ::close(connection);
        return;
    }
    // A post is acknowledged once it is queued, not once it is handled. Clearing hasBuffer makes
    // Dispatch treat a non-zero lParam of a pointer message as a bare address and drop it.
    if (header.kind == kKindPost) {
        incoming.hasBuffer = false;
        Enqueue(std::move(incoming));
        WriteReply(connection, 0, {});
        ::close(connection);
        return;
    }
    incoming.replyFd = connection;
    Enqueue(std::move(incoming));
}

void Router::Enqueue(Incoming incoming) {
    {
        // A reply descriptor marks a sent message. The message must be in its queue before Wake,
        // or the woken thread could look, find nothing and go back to sleep.
        std::lock_guard lock(mutex_);
        (incoming.replyFd >= 0 ? sent_ : posted_).push_back(std::move(incoming));
    }
    Wake();
}

// Wakes add up in the eventfd's counter, so several before the next read count as one. A failed
// write on a full counter does no harm: the descriptor is readable already.
void Router::Wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void Router::AddWindow(WindowHandle window, MessageHandler handler, WindowHandle parent) {
    std::lock_guard lock(mutex_);
    // The thread that adds the first window becomes the window thread, unless one was already set
    // by pumping messages.
    if (!windowThread_)
        windowThread_ = std::this_thread::get_id();
    windows_[window] = {std::make_shared<MessageHandler>(std::move(handler)), parent};
}

// Removes a window with all its descendants and returns them, parents before children. The list
// grows while it is walked: if 2 is a child of 1 and 3 a child of 2, removing 1 finds 2, then 3.
// An unknown window gives an empty list.
std::vector<WindowHandle> Router::RemoveWindow(WindowHandle window) {
    std::lock_guard lock(mutex_);
    std::vector<WindowHandle> removed;
    if (!windows_.contains(window))
        return removed;
    removed.push_back(window);
    for (std::size_t i = 0; i < removed.size(); ++i)
        for (const auto& [handle, own] : windows_)
            if (own.parent == removed[i])
                removed.push_back(handle);
    // Erased only after the search, which iterates over windows_.
    for (WindowHandle handle : removed)
        windows_.erase(handle);
    return removed;
}

bool Router::Owns(WindowHandle window) {
    std::lock_guard lock(mutex_);
    return windows_.contains(window);
}

bool Router::OnWindowThread() {
    std::lock_guard lock(mutex_);
    // False on every thread while no window thread has been set.
    return windowThread_ == std::this_thread::get_id();
}

// Runs the window's handler, and the default handling when there is no handler or it gives no
// answer. An empty result can mean that the window is gone. The handler is called without mutex_,
// since it may call back into the router.
std::optional<LResult> Router::CallHandler(WindowHandle window, MessageId message, WParam wParam,
                                           LParam lParam) {
    std::shared_ptr<MessageHandler> handler;
    {
        std::lock_guard lock(mutex_);
        auto found = windows_.find(window);
        if (found == windows_.end())
            return std::nullopt;
        handler = found->second.handler; // kept alive even if the handler destroys its window
    }
    if (*handler) {
        if (auto answer = (*handler)(message, wParam, lParam))
            return answer;
    }
    return DefaultWindowMessage(window, message, wParam, lParam);
}

// Records that the message's lParam points at a buffer and how many bytes its handlers need at
// least; Dispatch pads shorter buffers to that size.
void Router::DeclareBufferMessage(MessageId message, std::size_t size) {
    std::lock_guard lock(mutex_);
    bufferMessages_[message] = size;
}

// Empty when the message is not known to carry a pointer. Text messages do carry one, but with no
// minimum size, hence 0.
std::optional<std::size_t> Router::BufferSizeOf(MessageId message) {
    if (IsTextMessage(message))
        return 0;
    std::lock_guard lock(mutex_);
    auto found = bufferMessages_.find(message);
    return found == bufferMessages_.end() ? std::nullopt : std::optional(found->second);
}

// Handles one queued message on the window thread and answers it if a sender is waiting. A handler
// that throws a std::exception leaves the result empty, so the sender sees a failure while this
// process goes on.
void Router::Dispatch(Incoming& incoming) {
    WParam wParam = incoming.wParam;
    LParam lParam = incoming.lParam;
    const std::size_t size = incoming.buffer.size();
    const auto pointed = BufferSizeOf(incoming.message);
    std::optional<LResult> result;
    if (!incoming.hasBuffer && pointed && lParam != 0) {
        // A pointer without its buffer (sent bare, or posted) is an address in the sender, or
        // one a hostile peer chose: it never reaches a handler.
        result = 0;
    } else {
        if (incoming.hasBuffer) {
            // Another process's bytes: a text without its NUL, a WM_GETTEXT size beyond the
            // buffer, or a buffer shorter than the handlers use, must not lead them past its end.
            incoming.buffer.resize(std::max(size, pointed.value_or(0)) + 1, '\0');
            lParam = reinterpret_cast<LParam>(incoming.buffer.data());
            if (incoming.message == kWmGetText)
                wParam = std::min<WParam>(wParam, size);
        }
        try {
            result = CallHandler(incoming.window, incoming.message, wParam, lParam);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "message 0x%X: %s\n", incoming.message, e.what());
        }
    }
    // Cut back to the size the sender gave, as Transact refuses a reply larger than its request's
    // buffer. With 8 bytes sent and 16 declared, the handler sees 17 bytes, the added ones zero,
    // and 8 go back.
    incoming.buffer.resize(size);
    if (incoming.replyFd >= 0) {
        WriteReply(incoming.replyFd, result, incoming.buffer);
        ::close(incoming.replyFd);
    }
}

// Handles sent messages until none are left. The counter is read before the queue is checked, so a
// message arriving in between leaves the descriptor readable and its wake is not lost.
bool Router::HandleSent() {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
    bool handled = false;
    for (;;) {
        Incoming incoming;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty())
                return handled;
            // Taken one at a time, so that a handler which itself waits in WaitReadable can get at
            // the messages still queued.
            incoming = std::move(sent_.front());
            sent_.pop_front();
        }
        Dispatch(incoming);
        handled = true;
    }
}

// With no window yet, the first thread to pump messages takes the role; from then on another
// thread gets an exception.
void Router::EnsurePumpThread() {
    std::lock_guard lock(mutex_);
    if (!windowThread_)
        windowThread_ = std::this_thread::get_id();
    else if (*windowThread_ != std::this_thread::get_id())
        throw std::logic_error("window messages are handled on the thread that created the "
                               "process's first window");
}

void Router::MarkReady() {
    {
        std::lock_guard lock(mutex_);
        if (readyMarked_)
            return;
        readyMarked_ = true;
    }
    // Tells a process waiting in StartProgram that this one now takes input.
    auto start = ProcessStartTime(::getpid());
    // IsReady compares this text with the process's start time, so a mark left by an earlier
    // process with the same id does not count.
    WriteFileAtomically(DesktopArea("ready") / std::to_string(::getpid()),
                        std::to_string(start.value_or(0)));
}

// Handles what is queued now, sent messages first, as their senders are blocked. They are looked
// at again after each posted message, so a long run of posts does not hold them up.
bool Router::HandleWaiting() {
    EnsurePumpThread();
    MarkReady();
    bool handled = HandleSent();
    std::deque<Incoming> posted;
    {
        std::lock_guard lock(mutex_);
        posted.swap(posted_);
    }
    // Messages posted by these handlers wait for the next round, so a handler posting to
    // itself cannot keep this call from returning.
    for (auto& incoming : posted) {
        Dispatch(incoming);
        handled = true;
        // HandleSent stands first because || would skip the call once handled is true.
        handled = HandleSent() || handled;
    }
    return handled;
}

bool Router::Wait(std::chrono::milliseconds timeout) {
    // The queues are checked before sleeping: WaitReadable may have used up a wake while leaving
    // posted messages in place.
    if (HandleWaiting())
        return true;
    pollfd wake{wakeFd_, POLLIN, 0};
    auto deadline = Clock::now() + timeout;
    for (;;) {
        int n = ::poll(&wake, 1, RemainingMs(deadline));
        // The queues get a last look at the deadline too. A wake without a message, such as the
        // one from Quit, can end the wait early with false.
        if (n > 0 || Clock::now() >= deadline)
            return HandleWaiting();
        if (n < 0 && errno != EINTR)
            return false;
    }
}

int Router::Run() {
    EnsurePumpThread();
    MarkReady();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // Checked before each wait, so a Quit made before Run ends it at once. Clearing the
            // flag lets Run be called again.
            if (quit_) {
                quit_ = false;
                return quitCode_;
            }
        }
        // Quit's wake may be read by HandleSent before the poll starts; the one-second limit then
        // bounds how long quit_ goes unnoticed.
        Wait(std::chrono::milliseconds(1000));
    }
}

void Router::Quit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        quitCode_ = exitCode;
    }
    Wake();
}

// Waits until the descriptor has data, or has closed or failed, which the caller's recv then
// reports. On the window thread it also answers sent messages: two processes sending to each other
// would otherwise both block until their time-outs. Posted messages stay queued meanwhile.
bool Router::WaitReadable(int fd, Clock::time_point deadline) {
    bool pump = OnWindowThread();
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int n = ::poll(fds, pump ? 2 : 1, RemainingMs(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (fds[0].revents != 0)
            return true;
        if (pump && fds[1].revents != 0) {
            // Answer what others send to this process's windows while it waits itself.
            HandleSent();
            continue;
        }
        if (Clock::now() >= deadline)
            return false;
    }
}

// Sends one request and collects its reply. A failed connection, a time-out, a malformed reply and
// a refusal by the receiver all come back as the same empty result.
std::optional<Router::Reply> Router::Transact(const std::string& socket, const void* header,
                                              std::size_t headerSize, std::span<const char> buffer,
                                              Clock::time_point deadline) {
    // Non-blocking for the connect, which then fails at once when the server's backlog is full
    // instead of waiting past the deadline.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    socklen_t length = 0;
    sockaddr_un address = SocketAddress(socket, length);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || !PeerIsThisUser(fd))
        return std::nullopt;
    // Requests are small: the socket buffer takes them whole, so writing cannot wait long.
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // A zero time-out would mean none at all: at least a millisecond.
    const int sendMs = std::max(RemainingMs(deadline), 1);
    // Split into seconds and microseconds: 1500 ms becomes 1 and 500000.
    timeval sendLimit{sendMs / 1000, (sendMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    if (!WriteExactly(fd, header, headerSize) ||
        (!buffer.empty() && !WriteExactly(fd, buffer.data(), buffer.size())))
        return std::nullopt;
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);

    std::vector<char> bytes;
    // Starts as the header's size and grows by the buffer's size once the header is complete, so
    // the loop reads both parts and never asks for more than is still due.
    std::size_t expected = sizeof(ReplyHeader);
    ReplyHeader reply;
    while (bytes.size() < expected) {
        if (!WaitReadable(fd, deadline))
            return std::nullopt;
        char chunk[4096];
        ssize_t n = ::recv(fd, chunk, std::min(sizeof chunk, expected - bytes.size()), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return std::nullopt; // the receiver went away
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() == sizeof(ReplyHeader) && expected == sizeof(ReplyHeader)) {
            std::memcpy(&reply, bytes.data(), sizeof reply);
            if (reply.magic != kMagic || reply.bufferSize > buffer.size())
                return std::nullopt;
            expected += reply.bufferSize;
        }
    }
    if (!reply.ok)
        return std::nullopt;
    return Reply{reply.result, std::vector<char>(bytes.begin() + sizeof(ReplyHeader), bytes.end())};
}

// A direct call is made only on the window thread; another thread of this process goes through the
// socket too, so the handler still runs on the window thread. In the direct call the handler works
// on the caller's own buffer, so its changes show even without copyBack, and the time-out does not
// apply.
std::optional<LResult> Router::Send(WindowHandle window, MessageId message, WParam wParam,
                                    LParam lParam, std::optional<std::span<char>> buffer,
                                    bool copyBack, std::chrono::milliseconds timeout) {
    if (buffer && buffer->size() > kMaxBuffer)
        return std::nullopt;
    if (Owns(window) && OnWindowThread())
        return CallHandler(window, message, wParam,
                           buffer ? reinterpret_cast<LParam>(buffer->data()) : lParam);
    auto record = LoadWindow(window);
    if (!record)
        return std::nullopt;
    std::span<const char> bytes = buffer ? std::span<const char>(*buffer) : std::span<const char>();
    const RequestHeader header =
        MakeRequest(kKindSend, window, message, wParam, lParam, buffer ? &bytes : nullptr);
    auto reply = Transact(record->socket, &header, sizeof header, bytes, Clock::now() + timeout);
    if (!reply)
        return std::nullopt;
    if (buffer && copyBack)
        std::copy_n(reply->buffer.begin(), std::min(reply->buffer.size(), buffer->size()),
                    buffer->begin());
    return reply->result;
}

std::optional<LResult> Router::SendBytes(WindowHandle window, std::span<const char> request,
                                         std::chrono::milliseconds timeout) {
    auto record = LoadWindow(window);
    if (!record)
        return std::nullopt;
    auto reply =
        Transact(record->socket, request.data(), request.size(), {}, Clock::now() + timeout);
    return reply ? std::optional(reply->result) : std::nullopt;
}

// True means the message was queued, not handled. For another process's window this waits for the
// acknowledgement, and on the window thread sent messages may be handled during that wait.
bool Router::Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    // A posted message is handled later, when a pointer may no longer point at anything.
    if (IsTextMessage(message))
        return false;
    if (Owns(window)) {
        Incoming incoming;
        incoming.window = window;
        incoming.message = message;
        incoming.wParam = wParam;
        incoming.lParam = lParam;
        Enqueue(std::move(incoming));
        return true;
    }
    auto record = LoadWindow(window);
    if (!record)
        return false;
    const RequestHeader header = MakeRequest(kKindPost, window, message, wParam, lParam, nullptr);
    return Transact(record->socket, &header, sizeof header, {}, Clock::now() + Timeout())
        .has_value();
}

} // namespace orvanel::platform::posix
