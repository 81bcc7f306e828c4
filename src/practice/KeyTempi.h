#pragma once
// The best tempo reached in each of the twelve keys; a key never played holds nothing.

#include <array>
#include <optional>

namespace orvanel {

using KeyTempi = std::array<std::optional<int>, 12>;

} // namespace orvanel
