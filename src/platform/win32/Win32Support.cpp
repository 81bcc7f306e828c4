#include "platform/win32/Win32Support.h"

namespace orvanel::platform::win32 {

std::wstring Widen(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
    return out;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

bool IsOwnWindow(HWND window) {
    DWORD process = 0;
    return window != nullptr && ::GetWindowThreadProcessId(window, &process) != 0 &&
           process == ::GetCurrentProcessId();
}

std::string StoredWindowText(HWND window) {
    // InternalGetWindowText never sends WM_GETTEXT, so a window of this thread is not asked
    // (its handler would see the question) and a hung window cannot block the caller.
    wchar_t buffer[1024];
    const int length = ::InternalGetWindowText(window, buffer, 1024);
    return Narrow(std::wstring_view(buffer, static_cast<std::size_t>(length > 0 ? length : 0)));
}

} // namespace orvanel::platform::win32
