#pragma once
// Small helpers shared by the Win32 implementation of the platform layer: text conversions
// (our strings are UTF-8, the system's W functions take UTF-16), handles as numbers, and the
// process-wide registry of this program's window handlers.

#include "platform/Windowing.h"

#include <memory>
#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace orvanel::platform::win32 {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

inline HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
inline WindowHandle ToHandle(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// The handler of one of this program's windows; null for other windows and after it was
// destroyed. Shared, so a handler that destroys its own window keeps running safely.
std::shared_ptr<MessageHandler> HandlerOf(HWND window);

// The message that carries a buffer to another process (see SendWindowMessageBuffer); the
// window procedure of our windows unpacks it.
UINT BufferMessage();
LRESULT AnswerBufferMessage(HWND window, const MessageHandler& handler, WPARAM wParam,
                            LPARAM lParam);

// Whether a window belongs to this process.
bool IsOwnWindow(HWND window);

// The text of a window as the system keeps it, without sending it a message.
std::string StoredWindowText(HWND window);

} // namespace orvanel::platform::win32
