// Window messages through the system: SendMessageTimeout (which answers messages sent to this
// thread's windows while it waits), PostMessage and the thread's message queue.
//
// Texts are UTF-8 on our side and UTF-16 in the W calls. A buffer behind lParam (which the
// system does not carry to another process) travels in a named block of shared memory, announced
// by a registered message that our window procedure unpacks.

#include "platform/Messages.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace orvanel::platform {

using win32::ToHwnd;

namespace {

std::chrono::milliseconds TimeoutFromEnvironment() {
    if (const char* text = std::getenv("ORVANEL_SEND_TIMEOUT_MS")) {
        char* end = nullptr;
        const long long ms = std::strtoll(text, &end, 10);
        if (end != text && *end == '\0' && ms > 0)
            return std::chrono::milliseconds(ms);
    }
    return kDefaultSendTimeout;
}

std::atomic<long long>& TimeoutMs() {
    static std::atomic<long long> ms{TimeoutFromEnvironment().count()};
    return ms;
}

// A WM_QUIT taken from the queue outside RunMessageLoop, kept for it.
std::optional<int>& PendingQuit() {
    static thread_local std::optional<int> code;
    return code;
}

std::optional<LResult> Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            std::chrono::milliseconds timeout) {
    if (!::IsWindow(window))
        return std::nullopt;
    DWORD_PTR result = 0;
    const UINT ms = static_cast<UINT>(std::clamp<long long>(timeout.count(), 1, 0x7FFFFFFF));
    if (::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, ms, &result) == 0)
        return std::nullopt;
    return static_cast<LResult>(result);
}

// WM_GETTEXT into a buffer of UTF-8 bytes: asked in UTF-16 (never more units than bytes),
// cut to the buffer and NUL-terminated; the answer is the number of bytes copied.
std::optional<LResult> GetText(HWND window, char* buffer, std::size_t size,
                               std::chrono::milliseconds timeout) {
    std::wstring wide(size, L'\0');
    const auto answer =
        Send(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(wide.data()), timeout);
    if (!answer)
        return std::nullopt;
    const std::size_t units =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<LResult>(*answer, 0)), size - 1);
    const std::string text = win32::Narrow(std::wstring_view(wide.data(), units));
    const std::size_t bytes = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), bytes);
    buffer[bytes] = '\0';
    return static_cast<LResult>(bytes);
}

std::optional<LResult> SetText(HWND window, std::string_view text,
                               std::chrono::milliseconds timeout) {
    const std::wstring wide = win32::Widen(text);
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), timeout);
}

std::wstring BufferBlockName(DWORD process, DWORD serial) {
    return L"Local\\OrvanelBuffer-" + std::to_wstring(process) + L"-" + std::to_wstring(serial);
}

constexpr std::size_t kBufferHeader = 8; // the buffer's size in bytes, little-endian

} // namespace

namespace win32 {

UINT BufferMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"OrvanelBufferedMessage");
    return message;
}

// wParam: the message in the low half, its wParam in the high half; lParam: the sender's
// process id in the high half, the block's serial in the low half.
LRESULT AnswerBufferMessage(HWND, const MessageHandler& handler, WPARAM wParam, LPARAM lParam) {
    const auto packed = static_cast<std::uint64_t>(lParam);
    const std::wstring name =
        BufferBlockName(static_cast<DWORD>(packed >> 32), static_cast<DWORD>(packed & 0xFFFFFFFF));
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    if (mapping == nullptr)
        return 0;
    LRESULT result = 0;
    if (void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
        auto* bytes = static_cast<char*>(view);
        const auto message = static_cast<MessageId>(wParam & 0xFFFFFFFF);
        const auto innerWParam = static_cast<WParam>(static_cast<std::uint64_t>(wParam) >> 32);
        result = static_cast<LRESULT>(
            handler(message, innerWParam, reinterpret_cast<LParam>(bytes + kBufferHeader))
                .value_or(0));
        ::UnmapViewOfFile(view);
    }
    ::CloseHandle(mapping);
    return result;
}

} // namespace win32

LResult SendWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return SendWindowMessageTimeout(window, message, wParam, lParam, SendTimeout()).value_or(0);
}

std::optional<LResult> SendWindowMessageTimeout(WindowHandle window, MessageId message,
                                                WParam wParam, LParam lParam,
                                                std::chrono::milliseconds timeout) {
    HWND hwnd = ToHwnd(window);
    auto* text = reinterpret_cast<char*>(lParam);
    if (message == kWmGetText && text != nullptr && wParam > 0)
        return GetText(hwnd, text, static_cast<std::size_t>(wParam), timeout);
    if (message == kWmSetText && text != nullptr)
        return SetText(hwnd, text, timeout);
    return Send(hwnd, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam), timeout);
}

std::optional<LResult> SendWindowMessageBuffer(WindowHandle window, MessageId message,
                                               WParam wParam, std::span<char> buffer) {
    HWND hwnd = ToHwnd(window);
    // Texts stay inside the buffer: a size beyond it, a text without its NUL.
    if (message == kWmGetText)
        return buffer.empty()
                   ? std::optional<LResult>(0)
                   : GetText(hwnd, buffer.data(), std::min<std::size_t>(wParam, buffer.size()),
                             SendTimeout());
    if (message == kWmSetText)
        return SetText(hwnd,
                       std::string_view(buffer.data(), ::strnlen(buffer.data(), buffer.size())),
                       SendTimeout());

    static std::atomic<DWORD> serial{0};
    const DWORD process = ::GetCurrentProcessId();
    const DWORD mine = ++serial;
    const std::uint64_t bytes = kBufferHeader + buffer.size();
    HANDLE mapping = ::CreateFileMappingW(
        INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(bytes >> 32),
        static_cast<DWORD>(bytes & 0xFFFFFFFF), BufferBlockName(process, mine).c_str());
    if (mapping == nullptr)
        return std::nullopt;
    std::optional<LResult> answer;
    if (void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
        auto* block = static_cast<char*>(view);
        const std::uint64_t size = buffer.size();
        std::memcpy(block, &size, kBufferHeader);
        std::memcpy(block + kBufferHeader, buffer.data(), buffer.size());
        const WPARAM packedW = (static_cast<std::uint64_t>(wParam & 0xFFFFFFFF) << 32) | message;
        const LPARAM packedL =
            static_cast<LPARAM>((static_cast<std::uint64_t>(process) << 32) | mine);
        answer = Send(hwnd, win32::BufferMessage(), packedW, packedL, SendTimeout());
        if (answer)
            std::memcpy(buffer.data(), block + kBufferHeader, buffer.size());
        ::UnmapViewOfFile(view);
    }
    ::CloseHandle(mapping);
    return answer;
}

bool PostWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    HWND hwnd = ToHwnd(window);
    return window != kNoWindow && ::IsWindow(hwnd) &&
           ::PostMessageW(hwnd, message, static_cast<WPARAM>(wParam),
                          static_cast<LPARAM>(lParam)) != 0;
}

void DeclareBufferMessage(MessageId, std::size_t) {
    // Windows carries WM_GETTEXT and WM_SETTEXT itself, and the buffers of other messages come
    // in the block the sender made (AnswerBufferMessage); that block is not lengthened here.
}

void ProcessPendingMessages() {
    MSG msg;
    // Messages sent by other threads are answered inside PeekMessage itself.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PendingQuit() = static_cast<int>(msg.wParam);
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool WaitForMessages(std::chrono::milliseconds timeout) {
    const DWORD ms = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, 0x7FFFFFFF));
    const DWORD woken =
        ::MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ProcessPendingMessages();
    return woken == WAIT_OBJECT_0;
}

int RunMessageLoop() {
    if (auto code = std::exchange(PendingQuit(), std::nullopt))
        return *code;
    MSG msg;
    for (;;) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got < 0)
            return 1;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void QuitMessageLoop(int exitCode) {
    ::PostQuitMessage(exitCode);
}

void SetSendTimeout(std::chrono::milliseconds timeout) {
    TimeoutMs() = timeout.count();
}

std::chrono::milliseconds SendTimeout() {
    return std::chrono::milliseconds(TimeoutMs().load());
}

} // namespace orvanel::platform
