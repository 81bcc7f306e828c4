// Searches over windows, the same on every system: built on ChildWindows and the window texts.

#include "platform/Windowing.h"

namespace orvanel::platform {

namespace {

WindowHandle FindLastDescendant(WindowHandle parent, std::string_view target,
                                std::string (*read)(WindowHandle)) {
    WindowHandle found = kNoWindow;
    for (WindowHandle window : DescendantWindows(parent))
        if (read(window) == target)
            found = window;
    return found;
}

} // namespace

std::vector<WindowHandle> DescendantWindows(WindowHandle parent) {
    std::vector<WindowHandle> out;
    for (WindowHandle child : ChildWindows(parent)) {
        out.push_back(child);
        auto below = DescendantWindows(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

WindowHandle FindDescendantByClass(WindowHandle parent, std::string_view target) {
    return FindLastDescendant(parent, target, &WindowClassName);
}

WindowHandle FindDescendantByTitle(WindowHandle parent, std::string_view target) {
    return FindLastDescendant(parent, target, &WindowTitle);
}

} // namespace orvanel::platform
