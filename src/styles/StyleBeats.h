#pragma once
// Beats per bar of a Band-in-a-Box style file, read from the landmark every style carries:
// a run of exactly eight bytes 0x64, the byte that ends it, thirteen further bytes, a 16-bit
// little-endian value, and the byte holding beats per bar + 1 (four bytes further on unless
// the 16-bit value is 0x0600).

#include <cstdint>
#include <filesystem>

namespace orvanel {

// 4 when the landmark is not found (also for short, damaged or unreadable contents).
// Throws std::system_error naming the file when it cannot be opened.
std::uint8_t ReadStyleBeats(const std::filesystem::path& file);

} // namespace orvanel
