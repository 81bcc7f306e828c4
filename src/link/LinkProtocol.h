#pragma once
// The line protocol between the Linux program and orvanel-link, the link server that runs
// inside a Wine prefix. One request per line on the server's input; exactly one answer line per
// request on its output ("ok" or "ok VALUE", or "error MESSAGE"), preceded by any event lines
// ("event NAME") the link raised while it handled the request. The server greets with one line
// when it is ready and ends when its input closes or after "quit".
//
//   greeting:  orvanel-link 1
//   requests:  locate | store PATH | connect | load PATH | play | stop | tempo up |
//              tempo down | tempo | state | song | quit
//   answers:   locate -> ok PATH (nothing after "ok" when not found); tempo -> ok TEXT;
//              state -> ok connected|unconnected none|play|load; song -> ok PATH;
//              the others -> ok
//
// Paths travel as the server's own paths (Windows paths under Wine), UTF-8, never containing a
// line break.

#include <optional>
#include <string>
#include <string_view>

namespace orvanel::linkproto {

inline constexpr std::string_view kGreeting = "orvanel-link 1";

inline constexpr std::string_view kLocate = "locate";
inline constexpr std::string_view kStore = "store";
inline constexpr std::string_view kConnect = "connect";
inline constexpr std::string_view kLoad = "load";
inline constexpr std::string_view kPlay = "play";
inline constexpr std::string_view kStop = "stop";
inline constexpr std::string_view kTempo = "tempo";
inline constexpr std::string_view kUp = "up";
inline constexpr std::string_view kDown = "down";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kSong = "song";
inline constexpr std::string_view kQuit = "quit";

inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kEvent = "event";

inline constexpr std::string_view kConnected = "connected";
inline constexpr std::string_view kUnconnected = "unconnected";
inline constexpr std::string_view kDisconnected = "disconnected";
inline constexpr std::string_view kFileLoaded = "file-loaded";
inline constexpr std::string_view kFileNotFound = "file-not-found";

inline constexpr std::string_view kPendingNone = "none";
inline constexpr std::string_view kPendingPlay = "play";
inline constexpr std::string_view kPendingLoad = "load";

// The line without a trailing carriage return (Windows' text output adds one).
std::string_view WithoutCarriageReturn(std::string_view line);

// The rest of the line after "word " (or an empty rest for the word alone); nothing when the
// line is another word.
std::optional<std::string_view> AfterWord(std::string_view line, std::string_view word);

} // namespace orvanel::linkproto
