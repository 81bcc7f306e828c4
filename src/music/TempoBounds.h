#pragma once
// The tempi the program plays, in beats per minute: the bounds of the tempo box, of
// orvanel-cli's --tempo and of every chorus of a tempo ladder.

namespace orvanel {

inline constexpr int kSlowestTempo = 30;
inline constexpr int kFastestTempo = 500;

} // namespace orvanel
