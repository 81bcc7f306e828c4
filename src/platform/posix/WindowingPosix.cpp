// Windows of this machine's desktop: records shared through the desktop folder, handlers kept
// by the owning process's Router.

#include "platform/Windowing.h"
#include "platform/posix/PosixSupport.h"
#include "platform/posix/Router.h"
#include "platform/posix/WindowRecords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace orvanel::platform {

using posix::LoadWindow;
using posix::Router;
using posix::WindowRecord;

namespace {

// The show commands that also bring a window to the front; ShowWindowAs leaves the z-order as it
// is for the others.
bool Activates(int showCommand) {
    return showCommand == kSwShowNormal || showCommand == kSwShow || showCommand == kSwRestore ||
           showCommand == kSwShowDefault;
}

std::vector<WindowHandle> Handles(const std::vector<WindowRecord>& records) {
    std::vector<WindowHandle> out;
    out.reserve(records.size());
    for (const auto& record : records)
        out.push_back(record.handle);
    return out;
}

} // namespace

WindowHandle CreateOwnWindow(std::string_view title, std::string_view className,
                             MessageHandler handler, WindowHandle parent, bool visible) {
    // Checked before a serial is drawn or anything is registered, so a refused parent leaves
    // nothing behind.
    if (parent != kNoWindow && !IsWindowAlive(parent))
        throw std::runtime_error("cannot create a window under " + std::to_string(parent) +
                                 ": it is not a window");
    Router& router = Router::Get();
    WindowRecord record;
    record.socket = router.SocketName();
    record.handle = posix::NextSerial();
    // Handles and z-order share one counter, so a new window, say 1005 with z 1005, starts in
    // front of every earlier one that is not topmost.
    record.z = record.handle;
    record.pid = ::getpid();
    record.processStart = posix::ProcessStartTime(record.pid).value_or(0);
    record.parent = parent;
    record.visible = visible;
    record.showCommand = visible ? kSwShow : kSwHide;
    record.className = className;
    record.title = title;
    // The handler is registered before the record is saved: once the record is there, other
    // processes can find the window and send to it, and the router must already know it.
    router.AddWindow(record.handle, std::move(handler), parent);
    posix::SaveWindow(record);
    return record.handle;
}

LResult DefaultWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
    case kWmGetText: {
        // A size of 0 has no room even for the NUL, and wParam - 1 would wrap round to a huge
        // count.
        if (wParam == 0 || lParam == 0)
            return 0;
        std::string title = WindowTitle(window);
        // wParam counts the NUL. For the title "Library" and wParam 5, four bytes "Libr" are
        // copied, the NUL goes to buffer[4] and the answer is 4.
        std::size_t size = std::min<std::size_t>(title.size(), wParam - 1);
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, title.data(), size);
        buffer[size] = '\0';
        return static_cast<LResult>(size);
    }
    case kWmGetTextLength:
        return static_cast<LResult>(WindowTitle(window).size());
    // A null lParam clears the title. The answer is 1 whether or not the record could be changed.
    case kWmSetText:
        SetWindowTitle(window, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case kWmClose:
        DestroyOwnWindow(window);
        return 0;
    default:
        return 0;
    }
}

void DestroyOwnWindow(WindowHandle window) {
    // The router forgets the handlers first and returns the handles concerned, this process's
    // descendants of the window among them; then their records go.
    for (WindowHandle handle : Router::Get().RemoveWindow(window))
        posix::RemoveWindowRecord(handle);
}

void SetWindowTitle(WindowHandle window, std::string_view title) {
    // The result is dropped: for a window that is gone this does nothing.
    posix::UpdateWindow(window, [&](WindowRecord& r) { r.title = title; });
}

std::vector<WindowHandle> TopLevelWindows() {
    auto records = posix::LiveWindows();
    // Hidden windows stay in the list; a caller that wants only visible ones asks IsWindowVisible.
    std::erase_if(records, [](const WindowRecord& r) { return r.parent != kNoWindow; });
    std::sort(records.begin(), records.end(), [](const WindowRecord& a, const WindowRecord& b) {
        // Topmost windows come first whatever their z, then the larger z. An ordinary 1010, a
        // topmost 1003 and an ordinary 1007 are listed as 1003, 1010, 1007.
        if (a.topmost != b.topmost)
            return a.topmost;
        return a.z > b.z;
    });
    return Handles(records);
}

std::vector<WindowHandle> ChildWindows(WindowHandle parent) {
    // Without this, kNoWindow would match the parent field of every top-level window.
    if (parent == kNoWindow)
        return {};
    auto records = posix::LiveWindows();
    std::erase_if(records, [parent](const WindowRecord& r) { return r.parent != parent; });
    // Handles grow with each creation, so this is the order of creation. Only direct children are
    // listed.
    std::sort(records.begin(), records.end(),
              [](const WindowRecord& a, const WindowRecord& b) { return a.handle < b.handle; });
    return Handles(records);
}

// An empty answer means either an untitled window or none at all; IsWindowAlive tells them apart.
std::string WindowTitle(WindowHandle window) {
    auto record = LoadWindow(window);
    return record ? record->title : std::string();
}

std::string WindowClassName(WindowHandle window) {
    auto record = LoadWindow(window);
    return record ? record->className : std::string();
}

bool IsWindowAlive(WindowHandle window) {
    return LoadWindow(window).has_value();
}

WindowHandle ParentWindow(WindowHandle window) {
    auto record = LoadWindow(window);
    return record ? record->parent : kNoWindow;
}

std::int64_t WindowProcessId(WindowHandle window) {
    auto record = LoadWindow(window);
    return record ? record->pid : 0;
}

bool ShowWindowAs(WindowHandle window, int showCommand) {
    // Drawn before UpdateWindow, because NextSerial takes the same lock. Serials start at 1000, so
    // 0 can mean that z stays. If the window turns out to be gone, the number is simply skipped.
    std::uint64_t front = Activates(showCommand) ? posix::NextSerial() : 0;
    return posix::UpdateWindow(window, [&](WindowRecord& r) {
        r.showCommand = showCommand;
        r.visible = showCommand != kSwHide;
        if (front != 0)
            r.z = front;
    });
}

bool IsWindowVisible(WindowHandle window) {
    auto record = LoadWindow(window);
    return record && record->visible;
}

int WindowShowCommand(WindowHandle window) {
    auto record = LoadWindow(window);
    return record ? record->showCommand : kSwHide;
}

bool SetWindowTopmost(WindowHandle window, bool topmost) {
    // The window moves to the front in both directions: one that stops being topmost lands ahead
    // of the other ordinary windows, not at its old depth.
    std::uint64_t front = posix::NextSerial();
    return posix::UpdateWindow(window, [&](WindowRecord& r) {
        r.topmost = topmost;
        r.z = front;
    });
}

bool IsWindowTopmost(WindowHandle window) {
    auto record = LoadWindow(window);
    return record && record->topmost;
}

} // namespace orvanel::platform
