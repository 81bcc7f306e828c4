#pragma once
// Messages the platform test peer answers (see PeerMain.cpp).

#include "platform/Windowing.h"

namespace orvanel::platform::test {

inline constexpr MessageId kAdd = kWmUser + 1;              // answers wParam + lParam
inline constexpr MessageId kSetTitleFromPost = kWmUser + 2; // title := "posted <wParam>"
inline constexpr MessageId kEchoAtom = kWmUser + 3;    // deletes atom wParam, answers atom name+"!"
inline constexpr MessageId kUpperBlock = kWmUser + 4;  // upper-cases the text in the block
inline constexpr MessageId kUpperBuffer = kWmUser + 5; // upper-cases the buffer, answers 7
inline constexpr MessageId kAskBack = kWmUser + 6;     // answers (kAdd 40, 2 sent to wParam) + 1
inline constexpr MessageId kDie = kWmUser + 7;         // ends the process without answering

inline constexpr const char* kBlockName = "PeerBlock";
inline constexpr std::uint32_t kBlockSize = 64;

} // namespace orvanel::platform::test
