#pragma once
// Window messages between processes: synchronous sends with a result, posts, and the pump
// that runs this process's window handlers.
//
// Use (the caller):
//   LResult r = platform::SendWindowMessage(biab, 0x4C8);       // 0 when it failed
//   auto r2 = platform::SendWindowMessageTimeout(biab, 0x4C8, 0, 0, 200ms); // nothing on failure
//   platform::PostWindowMessage(server, kWmClose);
// Use (a program that owns windows):
//   CreateOwnWindow(...);                // see platform/Windowing.h
//   return platform::RunMessageLoop();   // until a handler calls QuitMessageLoop(code)
//
// A send blocks until the receiving window's process answers. While it waits, the window thread
// of the sender keeps answering messages sent to its own windows, so a handler may send to a
// process that sends back. Every wait is bounded: a receiver that has died, is not a window, or
// does not answer within the send time-out makes the send fail (SendWindowMessage gives 0).
// The default time-out is 5000 ms; the environment variable ORVANEL_SEND_TIMEOUT_MS or
// SetSendTimeout changes it (tests use short ones).
//
// Pointers in lParam do not cross processes; WM_GETTEXT and WM_SETTEXT are carried across as
// Windows carries them, and SendWindowMessageBuffer carries any other buffer the same way.
// A message whose lParam is a pointer (WM_GETTEXT, WM_SETTEXT and the messages a process
// declares with DeclareBufferMessage) is handled only with the buffer that travelled with it, or
// with lParam 0; from a bare send or a post it is refused (result 0) and never dereferenced.
// Posting WM_GETTEXT or WM_SETTEXT is refused at the sender.
// Posted messages are queued and handled only by the pump (not inside a waiting send).
// Messages from processes of another user are refused.

#include "platform/Windowing.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

namespace orvanel::platform {

inline constexpr std::chrono::milliseconds kDefaultSendTimeout{5000};

// Sends and waits for the answer; 0 when the send failed or timed out.
LResult SendWindowMessage(WindowHandle window, MessageId message, WParam wParam = 0,
                          LParam lParam = 0);

// Sends and waits at most timeout; nothing when the send failed or timed out.
std::optional<LResult> SendWindowMessageTimeout(WindowHandle window, MessageId message,
                                                WParam wParam, LParam lParam,
                                                std::chrono::milliseconds timeout);

// Sends with lParam pointing at a copy of buffer in the receiving process (a shared address,
// like a 16-bit far pointer); what the handler writes there is copied back into buffer.
// Nothing when the send failed or timed out (buffer unchanged then).
std::optional<LResult> SendWindowMessageBuffer(WindowHandle window, MessageId message,
                                               WParam wParam, std::span<char> buffer);

// Queues a message for the window's process without waiting; false when it is not a window
// or its process does not take it.
bool PostWindowMessage(WindowHandle window, MessageId message, WParam wParam = 0,
                       LParam lParam = 0);

// Declares that this process's handlers read lParam of message as a pointer to size bytes, as
// a 16-bit program reads a far pointer. The buffer that travels with such a message is made at
// least size bytes long for the handler (what lies beyond the sender's buffer is not sent back).
void DeclareBufferMessage(MessageId message, std::size_t size);

// Handles every message already waiting for this process's windows, then returns.
void ProcessPendingMessages();

// Waits up to timeout for messages and handles them; true when at least one was handled.
bool WaitForMessages(std::chrono::milliseconds timeout);

// Handles messages until QuitMessageLoop is called; returns its exit code.
int RunMessageLoop();
void QuitMessageLoop(int exitCode = 0);

// The time-out of SendWindowMessage, for this process.
void SetSendTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds SendTimeout();

} // namespace orvanel::platform
