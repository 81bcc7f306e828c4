// Windows of the system's desktop. Our own windows share one window procedure that hands the
// messages the program models to the window's handler; everything else (creation, painting,
// activation, ...) goes to the system's default window procedure, as a window class of any
// Windows program would.

#include "platform/Windowing.h"
#include "platform/win32/Win32Support.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace orvanel::platform {

using win32::Narrow;
using win32::ToHandle;
using win32::ToHwnd;
using win32::Widen;

namespace {

// The class of windows created with an empty class name.
constexpr const wchar_t* kUnnamedClass = L"OrvanelWindow";

// Guards Handlers(). It is not recursive, so it must not be held while calling anything that can
// send a message to one of our windows: WindowProcedure locks it again on the same thread.
std::mutex& HandlersMutex() {
    static std::mutex mutex;
    return mutex;
}

// CreateOwnWindow adds an entry once the window exists, and WindowProcedure removes it on
// WM_NCDESTROY.
std::map<HWND, std::shared_ptr<MessageHandler>>& Handlers() {
    static std::map<HWND, std::shared_ptr<MessageHandler>> handlers;
    return handlers;
}

// What a handler of this program answers; the rest is the system's business.
bool IsModelled(UINT message) {
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        // The private range runs from WM_USER (0x0400) to 0xBFFF. From 0xC000 on lie the messages
        // registered by name, which are not passed on here.
        return message >= WM_USER && message < 0xC000;
    }
}

// The buffer message is tested before the modelled ones and is always answered here. A modelled
// message for which the handler returns no value falls through to the default procedure, as does
// everything sent while the window has no handler.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCDESTROY is the last message a window receives. Windows may reuse handle values, so a
    // leftover entry could tie an old handler to a new window. The lock must end with this block,
    // because HandlerOf takes the same mutex.
    if (message == WM_NCDESTROY) {
        std::lock_guard lock(HandlersMutex());
        Handlers().erase(window);
    }
    // HandlerOf has released the mutex by the time it returns, so the handler may itself create or
    // destroy windows and send messages.
    std::shared_ptr<MessageHandler> handler = win32::HandlerOf(window);
    if (handler && *handler) {
        // A handler's failure must not unwind through the system's frames; the sender gets 0.
        try {
            if (message == win32::BufferMessage())
                return win32::AnswerBufferMessage(window, *handler, wParam, lParam);
            if (IsModelled(message))
                if (std::optional<LResult> answer = (*handler)(message, wParam, lParam))
                    return static_cast<LRESULT>(*answer);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Registers a class on the first use of its name and returns the name to create windows with. The
// set is kept for the life of the process, and no class is unregistered.
std::wstring RegisteredClass(std::string_view className) {
    std::wstring name = className.empty() ? std::wstring(kUnnamedClass) : Widen(className);
    static std::set<std::wstring> registered;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (registered.contains(name))
        return name;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name.c_str();
    // An existing class counts as success. Windows compares class names without regard to case
    // while the set does not, so "Foo" followed by "foo" arrives here with
    // ERROR_CLASS_ALREADY_EXISTS.
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the window class " + std::string(className));
    registered.insert(name);
    return name;
}

// A null parent collects the top-level windows, any other its direct children. The callback is a
// plain function pointer and can capture nothing, so the search travels through the LPARAM; it may
// stay on the stack because the enumeration ends before this function returns.
std::vector<WindowHandle> Collect(HWND parent) {
    struct Search {
        HWND parent;
        std::vector<WindowHandle> found;
    } search{parent, {}};
    auto visit = [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // EnumChildWindows visits every descendant; only the direct children are kept.
        if (s->parent == nullptr || ::GetAncestor(window, GA_PARENT) == s->parent)
            s->found.push_back(ToHandle(window));
        // FALSE would stop the enumeration at this window.
        return TRUE;
    };
    if (parent == nullptr)
        ::EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    else
        ::EnumChildWindows(parent, visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

namespace win32 {

// Returns a copy of the shared pointer, taken under the lock, so the handler stays alive for the
// caller even if its entry is erased meanwhile.
std::shared_ptr<MessageHandler> HandlerOf(HWND window) {
    std::lock_guard lock(HandlersMutex());
    auto found = Handlers().find(window);
    return found == Handlers().end() ? nullptr : found->second;
}

} // namespace win32

// Throws if the parent is not a window, or if the class or the window cannot be created. The
// handler is stored only after CreateWindowExW returns, so messages sent during creation get the
// system's default treatment.
WindowHandle CreateOwnWindow(std::string_view title, std::string_view className,
                             MessageHandler handler, WindowHandle parent, bool visible) {
    if (parent != kNoWindow && !::IsWindow(ToHwnd(parent)))
        throw std::runtime_error("cannot create a window under " + std::to_string(parent) +
                                 ": it is not a window");
    const std::wstring windowClass = RegisteredClass(className);
    // Neither style includes WS_VISIBLE, so the window stays hidden until the ShowWindow call
    // below.
    const DWORD style = parent != kNoWindow ? WS_CHILD | WS_CLIPSIBLINGS : WS_OVERLAPPEDWINDOW;
    HWND window =
        ::CreateWindowExW(0, windowClass.c_str(), Widen(title).c_str(), style, 0, 0, 200, 100,
                          ToHwnd(parent), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        throw std::runtime_error("cannot create the window " + std::string(title) + " (error " +
                                 std::to_string(::GetLastError()) + ")");
    {
        // The block releases the mutex before ShowWindow, which sends messages straight into
        // WindowProcedure on this thread; still holding it there would deadlock. Storing first
        // also lets the handler see messages that showing causes.
        std::lock_guard lock(HandlersMutex());
        Handlers()[window] = std::make_shared<MessageHandler>(std::move(handler));
    }
    if (visible)
        ::ShowWindow(window, SW_SHOW);
    return ToHandle(window);
}

// Goes straight to the system's procedure without consulting the window's handler.
LResult DefaultWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return static_cast<LResult>(::DefWindowProcW(
        ToHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// Handles of other processes and of windows already gone are ignored. DestroyWindow works only on
// the thread that created the window; it sends WM_NCDESTROY, which drops the handler's entry.
void DestroyOwnWindow(WindowHandle window) {
    if (win32::IsOwnWindow(ToHwnd(window)))
        ::DestroyWindow(ToHwnd(window));
}

void SetWindowTitle(WindowHandle window, std::string_view title) {
    const std::wstring text = Widen(title);
    HWND hwnd = ToHwnd(window);
    // Our own window's text is set directly, without a message to its handler.
    if (win32::IsOwnWindow(hwnd)) {
        ::DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    // Another program's window has to process the message itself. The wait ends after 1000 ms if
    // it hangs, and neither a timeout nor a refusal is reported to the caller.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                          1000, &result);
}

std::vector<WindowHandle> TopLevelWindows() {
    return Collect(nullptr);
}

std::vector<WindowHandle> ChildWindows(WindowHandle parent) {
    if (parent == kNoWindow || !::IsWindow(ToHwnd(parent)))
        return {};
    return Collect(ToHwnd(parent));
}

std::string WindowTitle(WindowHandle window) {
    HWND hwnd = ToHwnd(window);
    return window != kNoWindow && ::IsWindow(hwnd) ? win32::StoredWindowText(hwnd) : "";
}

// Gives an empty string for kNoWindow and when the call fails, for example because the window is
// gone.
std::string WindowClassName(WindowHandle window) {
    wchar_t name[256];
    const int length = window != kNoWindow ? ::GetClassNameW(ToHwnd(window), name, 256) : 0;
    return length > 0 ? Narrow(std::wstring_view(name, static_cast<std::size_t>(length))) : "";
}

bool IsWindowAlive(WindowHandle window) {
    return window != kNoWindow && ::IsWindow(ToHwnd(window));
}

WindowHandle ParentWindow(WindowHandle window) {
    if (!IsWindowAlive(window))
        return kNoWindow;
    // For a top-level window GA_PARENT yields the desktop window, which is reported as no parent.
    // Unlike GetParent, it never returns an owner window.
    HWND parent = ::GetAncestor(ToHwnd(window), GA_PARENT);
    return parent == nullptr || parent == ::GetDesktopWindow() ? kNoWindow : ToHandle(parent);
}

// Returns 0 when the handle is not a window.
std::int64_t WindowProcessId(WindowHandle window) {
    DWORD process = 0;
    if (window == kNoWindow || ::GetWindowThreadProcessId(ToHwnd(window), &process) == 0)
        return 0;
    return process;
}

// True means that the window existed, not that the command has taken effect: for another program's
// window it is only queued.
bool ShowWindowAs(WindowHandle window, int showCommand) {
    HWND hwnd = ToHwnd(window);
    if (!IsWindowAlive(window))
        return false;
    // Another program's window is shown without waiting for it: a hung one must not hang us.
    if (win32::IsOwnWindow(hwnd))
        ::ShowWindow(hwnd, showCommand);
    else
        ::ShowWindowAsync(hwnd, showCommand);
    // The commands that bring a window into view also raise it above its siblings, without
    // activating it. Hiding and minimising leave the order alone.
    if (showCommand == kSwShowNormal || showCommand == kSwShow || showCommand == kSwRestore ||
        showCommand == kSwShowDefault)
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    return true;
}

bool IsWindowVisible(WindowHandle window) {
    // The system's test also requires every ancestor to be visible, so a shown child of a hidden
    // parent counts as not visible.
    return IsWindowAlive(window) && ::IsWindowVisible(ToHwnd(window));
}

// The system keeps no record of the last command, only its result: hidden, minimised or shown.
int WindowShowCommand(WindowHandle window) {
    HWND hwnd = ToHwnd(window);
    // Tested before the minimised state, so a window that is both hidden and minimised reports
    // kSwHide.
    if (!IsWindowVisible(window))
        return kSwHide;
    if (::IsIconic(hwnd))
        return kSwShowMinimized;
    // The length must be set or GetWindowPlacement fails. Its showCmd tells a maximised window
    // from a normal one.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    return ::GetWindowPlacement(hwnd, &placement) ? static_cast<int>(placement.showCmd)
                                                  : kSwShowNormal;
}

bool SetWindowTopmost(WindowHandle window, bool topmost) {
    if (!IsWindowAlive(window))
        return false;
    HWND hwnd = ToHwnd(window);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // With this flag the request is posted to the other program's thread, so the result says only
    // that it was accepted.
    if (!win32::IsOwnWindow(hwnd))
        flags |= SWP_ASYNCWINDOWPOS;
    return ::SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags) != 0;
}

bool IsWindowTopmost(WindowHandle window) {
    return IsWindowAlive(window) &&
           (::GetWindowLongPtrW(ToHwnd(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

} // namespace orvanel::platform
