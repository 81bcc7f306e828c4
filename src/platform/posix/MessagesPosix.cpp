// Window messages on this machine: delivered over the owning process's socket (see Router).

#include "platform/Messages.h"
#include "platform/posix/Router.h"

#include <cstring>

namespace orvanel::platform {

using posix::Router;

namespace {

// Decides whether a buffer travels with the message. WM_GETTEXT with a null pointer or a size of
// 0, and WM_SETTEXT with a null pointer, go out as plain numbers like the other messages.
std::optional<LResult> SendWithin(WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam, std::chrono::milliseconds timeout) {
    Router& router = Router::Get();
    auto* text = reinterpret_cast<char*>(lParam);
    // Pointers mean nothing in another process: the texts of these two messages travel with
    // them, as Windows carries them.
    if (message == kWmGetText && text != nullptr && wParam > 0)
        return router.Send(window, message, wParam, lParam,
                           std::span<char>(text, static_cast<std::size_t>(wParam)), true, timeout);
    // The ending NUL is sent too: "Hi" travels as 3 bytes.
    if (message == kWmSetText && text != nullptr)
        return router.Send(window, message, wParam, lParam,
                           std::span<char>(text, std::strlen(text) + 1), false, timeout);
    return router.Send(window, message, wParam, lParam, std::nullopt, false, timeout);
}

} // namespace

// No answer turns into 0 here, which looks the same as a real answer of 0; callers that must tell
// them apart use SendWindowMessageTimeout.
LResult SendWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return SendWithin(window, message, wParam, lParam, SendTimeout()).value_or(0);
}

std::optional<LResult> SendWindowMessageTimeout(WindowHandle window, MessageId message,
                                                WParam wParam, LParam lParam,
                                                std::chrono::milliseconds timeout) {
    return SendWithin(window, message, wParam, lParam, timeout);
}

// The buffer is handed over explicitly and lParam goes as 0, so this works for messages SendWithin
// does not know to carry a pointer.
std::optional<LResult> SendWindowMessageBuffer(WindowHandle window, MessageId message,
                                               WParam wParam, std::span<char> buffer) {
    return Router::Get().Send(window, message, wParam, 0, buffer, true, SendTimeout());
}

// Takes no buffer, even for the two text messages, so a pointer in lParam would reach another
// process as a bare number.
bool PostWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return Router::Get().Post(window, message, wParam, lParam);
}

void DeclareBufferMessage(MessageId message, std::size_t size) {
    Router::Get().DeclareBufferMessage(message, size);
}

void ProcessPendingMessages() {
    Router::Get().HandleWaiting();
}

bool WaitForMessages(std::chrono::milliseconds timeout) {
    return Router::Get().Wait(timeout);
}

int RunMessageLoop() {
    return Router::Get().Run();
}

void QuitMessageLoop(int exitCode) {
    Router::Get().Quit(exitCode);
}

// Sets the limit that SendWindowMessage and SendWindowMessageBuffer look up at each call;
// SendWindowMessageTimeout goes by its own argument.
void SetSendTimeout(std::chrono::milliseconds timeout) {
    Router::Get().SetTimeout(timeout);
}

std::chrono::milliseconds SendTimeout() {
    return Router::Get().Timeout();
}

} // namespace orvanel::platform
