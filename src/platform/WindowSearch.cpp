// Searches over windows, the same on every system: built on ChildWindows and the window texts.

#include "platform/Windowing.h"

#include <set>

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
    // Other processes write the parent links, so they may loop or nest without end: each window
    // is visited once, and no deeper than Windows lets windows nest.
    struct Level {
        std::vector<WindowHandle> children;
        std::size_t next = 0;
    };
    std::vector<WindowHandle> out;
    std::set<WindowHandle> visited{parent};
    std::vector<Level> path{{ChildWindows(parent)}};
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next == level.children.size()) {
            path.pop_back();
            continue;
        }
        const WindowHandle child = level.children[level.next++];
        if (!visited.insert(child).second)
            continue;
        out.push_back(child);
        if (path.size() < kMaxWindowDepth)
            path.push_back({ChildWindows(child)});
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
