#pragma once
// Where the performance starts on a take's clock. A take recorded while the preview played
// from its start needs nothing (its clock is the performance's); any other take is aligned by
// the offset at which its first notes best match the exercise's first bars.

#include "listening/ExpectedNotes.h"
#include "listening/HeardNote.h"

#include <vector>

namespace orvanel {

inline constexpr double kAlignmentSearchSeconds = 8;

// The take's time of the performance's start, searched within +-searchSeconds (0 when nothing
// matches).
double FindTakeOffset(const ExpectedPlay& play, const std::vector<HeardNote>& heard,
                      double searchSeconds = kAlignmentSearchSeconds);

} // namespace orvanel
