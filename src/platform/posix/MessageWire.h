#pragma once
// How a message travels between processes on this machine: a fixed header, then the bytes of
// the buffer that goes with it (if any); the answer comes back the same way. Any process of the
// user can write these bytes, so the receiver trusts none of them.

#include "platform/Windowing.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvanel::platform::posix {

inline constexpr std::uint32_t kWireMagic = 0x4E56524F; // "ORVN"
inline constexpr std::uint32_t kWireSend = 1;
inline constexpr std::uint32_t kWirePost = 2;
inline constexpr std::size_t kWireMaxBuffer = std::size_t{1} << 20;

struct RequestHeader {
    std::uint32_t magic = kWireMagic;
    std::uint32_t kind = kWireSend;
    std::uint64_t window = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint32_t message = 0;
    std::uint32_t hasBuffer = 0;
    std::uint32_t bufferSize = 0;
    std::uint32_t reserved = 0;
};

struct ReplyHeader {
    std::uint32_t magic = kWireMagic;
    std::uint32_t ok = 0;
    std::int64_t result = 0;
    std::uint32_t bufferSize = 0;
    std::uint32_t reserved = 0;
};

// The header of a message, with a buffer when one is given.
RequestHeader MakeRequest(std::uint32_t kind, WindowHandle window, MessageId message, WParam wParam,
                          LParam lParam, const std::span<const char>* buffer);

// A whole request (header and buffer) as bytes: what a peer writes on the socket.
std::string EncodeRequest(const RequestHeader& header, std::span<const char> buffer = {});

} // namespace orvanel::platform::posix
