#pragma once
// The desktop's record of every window: one small file per window in DESKTOP/windows, written
// at once, so any process can enumerate and read them. A record whose process has ended is
// stale: it is skipped and removed on sight.

#include "platform/Windowing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::platform::posix {

struct WindowRecord {
    WindowHandle handle = kNoWindow;
    std::int64_t pid = 0;
    std::uint64_t processStart = 0; // tells the owner apart from a later process with its id
    std::string socket;             // where the owner takes messages
    WindowHandle parent = kNoWindow;
    std::uint64_t z = 0; // larger: nearer the front
    bool topmost = false;
    bool visible = false;
    int showCommand = kSwHide;
    std::string className;
    std::string title;
};

// A record as its file holds it, and back; nothing for a record that is not a window's
// (no handle, no process, or its own parent). Any process of the user can write these files.
std::string FormatWindowRecord(const WindowRecord& record);
std::optional<WindowRecord> ParseWindowRecord(const std::string& text);

// A new number, larger than every earlier one of this desktop (handles and z-order).
std::uint64_t NextSerial();

// The record of a window of a live process.
std::optional<WindowRecord> LoadWindow(WindowHandle window);

// Every window of a live process.
std::vector<WindowRecord> LiveWindows();

void SaveWindow(const WindowRecord& record);
void RemoveWindowRecord(WindowHandle window);

// Changes a live window's record under the desktop's lock; false when it is not a window.
// change must not call NextSerial (it takes the same lock).
bool UpdateWindow(WindowHandle window, const std::function<void(WindowRecord&)>& change);

} // namespace orvanel::platform::posix
