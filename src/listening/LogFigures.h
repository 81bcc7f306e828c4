#pragma once
// A listened session's figures as the practice log keeps them, per key and chorus.

#include "listening/KeyFigures.h"
#include "practice/PracticeLog.h"

#include <vector>

namespace orvanel {

// Keys whose name is not a tonic's (a performance without markers) are left out.
std::vector<KeyPlayFigures> LogFigures(const std::vector<KeyFigures>& keys);

} // namespace orvanel
