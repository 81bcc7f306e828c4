#pragma once
// The window messages and shared blocks spoken between the link, the relay program pg16serv
// and Band-in-a-Box: one list for all three.

#include "platform/Messages.h"

#include <cstddef>
#include <cstdint>

namespace orvanel {

// Messages understood by Band-in-a-Box and by the relay program.
namespace biabmsg {
inline constexpr platform::MessageId kAlive = 0x4C8;       // answer 2 from a main window
inline constexpr platform::MessageId kHandshake32 = 0x503; // answer 259 on the 32-bit channel
inline constexpr platform::MessageId kHello32 = 0x502;
inline constexpr platform::MessageId kHelloNext32 = 0x421;
inline constexpr platform::MessageId kPlay = 0x4D6;
inline constexpr platform::MessageId kStop = 0x4D7;
inline constexpr platform::MessageId kHello16 = 0x4F0; // from the relay program
inline constexpr platform::MessageId kGoodbye = 0x4F1;
inline constexpr platform::MessageId kLoadSong = 0x4F3;
inline constexpr platform::MessageId kCurrentSong = 0x4F4;
inline constexpr platform::MessageId kRelayCommand = 0x554; // wParam command, lParam atom
inline constexpr platform::MessageId kRelayQuery = 0x555;   // wParam command
inline constexpr platform::LResult kAliveAnswer = 2;
inline constexpr platform::LResult kHandshake32Answer = 259;
} // namespace biabmsg

inline constexpr const char* kSongBlockName = "PTWString";
inline constexpr std::uint32_t kSongBlockSize = 256;
inline constexpr const char* kExeInfoBlockName = "PTWExeInfo";
inline constexpr std::uint32_t kExeInfoBlockSize = 70020;
// The relay's song buffer behind lParam of 0x4F3 and 0x4F4.
inline constexpr std::size_t kRelaySongBufferSize = 254;
inline constexpr const char* kRelayServerClass = "TPg16BitsServer";
inline constexpr const char* kRelayServerTitle = "Pg16BitsServer";

} // namespace orvanel
