#pragma once
// Windows of this desktop: every process's top-level and child windows, as Windows has them.
//
// Use:
//   auto h = platform::CreateOwnWindow("Band-in-a-Box", "TBandWindow",
//       [](MessageId m, WParam w, LParam l) -> std::optional<LResult> {
//           if (m == 0x4C8) return 2;
//           return std::nullopt;  // not handled: default handling (see below)
//       });
//   for (WindowHandle w : platform::TopLevelWindows()) platform::WindowTitle(w) ...
//   platform::DestroyOwnWindow(h);
//
// A handle is a plain number (printable in decimal, as handles are passed on command lines and
// in atom names); 0 (kNoWindow) is no window. Handlers run on this process's window thread: the
// thread that created its first window. They run when that thread calls the message functions
// of platform/Messages.h (the pump, or while it waits inside a send), and directly when that
// thread sends to one of its own windows.
//
// Default handling (a handler returning nothing, or no handler): WM_GETTEXT copies the title
// into the buffer, WM_GETTEXTLENGTH gives its length, WM_SETTEXT sets it, WM_CLOSE destroys the
// window; everything else answers 0.
//
// Functions that read other processes' windows never throw for a window that has gone: they
// give an empty text, false, or an empty list. Failures of this machine's desktop itself
// (an unusable folder) throw std::runtime_error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::platform {

using WindowHandle = std::uint64_t;
inline constexpr WindowHandle kNoWindow = 0;

using MessageId = std::uint32_t;
using WParam = std::uint64_t;
using LParam = std::int64_t;
using LResult = std::int64_t;

// Answers one message; nothing means "default handling".
using MessageHandler = std::function<std::optional<LResult>(MessageId, WParam, LParam)>;

// Window messages (values as on Windows).
inline constexpr MessageId kWmNull = 0x0000;
inline constexpr MessageId kWmDestroy = 0x0002;
inline constexpr MessageId kWmSetText = 0x000C; // lParam: const char* NUL-terminated text
inline constexpr MessageId kWmGetText = 0x000D; // wParam: buffer size, lParam: char* buffer
inline constexpr MessageId kWmGetTextLength = 0x000E;
inline constexpr MessageId kWmClose = 0x0010;
inline constexpr MessageId kWmQuit = 0x0012;
inline constexpr MessageId kWmKeyDown = 0x0100; // wParam: virtual key
inline constexpr MessageId kWmKeyUp = 0x0101;
inline constexpr MessageId kWmLButtonDown = 0x0201; // lParam: x in the low word, y in the high
inline constexpr MessageId kWmLButtonUp = 0x0202;
inline constexpr MessageId kWmRButtonDown = 0x0204;
inline constexpr MessageId kWmRButtonUp = 0x0205;
inline constexpr MessageId kWmUser = 0x0400;

// Virtual keys.
inline constexpr WParam kVkUp = 0x26;
inline constexpr WParam kVkDown = 0x28;

// Mouse-button flags carried in wParam of the button messages.
inline constexpr WParam kMkLButton = 0x0001;
inline constexpr WParam kMkRButton = 0x0002;

// Show commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwRestore = 9;
inline constexpr int kSwShowDefault = 10;

// Creates a window owned by this process: top-level when parent is kNoWindow, otherwise a
// child of parent. It starts hidden unless visible is true. Throws std::runtime_error when the
// desktop cannot record it.
WindowHandle CreateOwnWindow(std::string_view title, std::string_view className,
                             MessageHandler handler, WindowHandle parent = kNoWindow,
                             bool visible = false);

// The default handling of a message (above) for a window of this process; a handler that wants
// to know or pass on the default answer calls it, as DefWindowProc on Windows.
LResult DefaultWindowMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

// Destroys a window of this process and its children; other handles are ignored.
void DestroyOwnWindow(WindowHandle window);

// Changes the title of a window (any process's window, as WM_SETTEXT's default does).
void SetWindowTitle(WindowHandle window, std::string_view title);

// Top-level windows of all live processes in z-order: topmost ones first, then the others,
// the most recently created or brought to the front first.
std::vector<WindowHandle> TopLevelWindows();

// Direct children of a window, oldest first.
std::vector<WindowHandle> ChildWindows(WindowHandle parent);

// Windows nest at most this deep below a window; deeper ones are not searched.
inline constexpr std::size_t kMaxWindowDepth = 64;

// Every descendant of a window, depth first (each child followed by its own descendants), each
// once, however the windows' records link them.
std::vector<WindowHandle> DescendantWindows(WindowHandle parent);

// The last descendant (in DescendantWindows order) whose class name, or title, equals target
// exactly; kNoWindow when none does.
WindowHandle FindDescendantByClass(WindowHandle parent, std::string_view target);
WindowHandle FindDescendantByTitle(WindowHandle parent, std::string_view target);

std::string WindowTitle(WindowHandle window);      // empty when it is not a window
std::string WindowClassName(WindowHandle window);  // empty when it is not a window
bool IsWindowAlive(WindowHandle window);           // a window of a live process
WindowHandle ParentWindow(WindowHandle window);    // kNoWindow for top-level windows
std::int64_t WindowProcessId(WindowHandle window); // 0 when it is not a window

// Shows, hides or minimises a window by a show command (kSw...). Activating commands
// (normal, show, restore, default) bring it to the front. False when it is not a window.
bool ShowWindowAs(WindowHandle window, int showCommand);
bool IsWindowVisible(WindowHandle window);
int WindowShowCommand(WindowHandle window); // last show command; kSwHide for a hidden new one

// Makes a window topmost or not, without moving or resizing it. False when it is not a window.
bool SetWindowTopmost(WindowHandle window, bool topmost);
bool IsWindowTopmost(WindowHandle window);

} // namespace orvanel::platform
