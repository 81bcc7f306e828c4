// Starting programs with CreateProcess, and the system's paths.

#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/win32/Win32Support.h"

#include <thread>
#include <vector>

namespace orvanel::platform {

namespace {

// A top-level window of the process that answers: the program has reached its message loop.
bool HasAnsweringWindow(DWORD process) {
    for (WindowHandle window : TopLevelWindows())
        if (WindowProcessId(window) == process &&
            SendWindowMessageTimeout(window, kWmNull, 0, 0, std::chrono::milliseconds(100)))
            return true;
    return false;
}

// WaitForInputIdle waits for a windowed program; a console program gives it nothing to wait
// for, so then its first answering window (if it makes one) is waited for instead.
void WaitUntilReady(HANDLE process, DWORD processId, std::chrono::milliseconds idleWait) {
    const auto deadline = std::chrono::steady_clock::now() + idleWait;
    if (::WaitForInputIdle(process, static_cast<DWORD>(idleWait.count())) != WAIT_FAILED)
        return;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0 || HasAnsweringWindow(processId))
            return;
        ProcessPendingMessages(); // a program that sends to us while it starts gets its answer
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

std::optional<ProcessId> StartProgram(const std::string& commandLine,
                                      std::chrono::milliseconds idleWait) {
    std::wstring command = win32::Widen(commandLine);
    if (command.find_first_not_of(L" \t") == std::wstring::npos)
        return std::nullopt;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                          nullptr, nullptr, &startup, &info))
        return std::nullopt;
    WaitUntilReady(info.hProcess, info.dwProcessId, idleWait);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return static_cast<ProcessId>(info.dwProcessId);
}

bool IsProcessAlive(ProcessId process) {
    HANDLE handle = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr)
        return false;
    const bool alive = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    ::CloseHandle(handle);
    return alive;
}

std::string ShortPathName(const std::string& path) {
    if (path.empty())
        return {};
    const std::wstring wide = win32::Widen(path);
    const DWORD size = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return {}; // the file does not exist
    std::wstring out(size, L'\0');
    const DWORD length = ::GetShortPathNameW(wide.c_str(), out.data(), size);
    if (length == 0 || length >= size)
        return {};
    out.resize(length);
    return win32::Narrow(out);
}

std::filesystem::path OwnProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace orvanel::platform
