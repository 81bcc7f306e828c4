#include "practice/SeededDraw.h"

#include <chrono>
#include <limits>

namespace orvanel {

std::size_t SeededDraw::Below(std::size_t count) {
    const std::uint64_t n = count;
    // Values from the top partial block would favour the low results; draw again instead.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t value = engine_();
    while (value >= limit)
        value = engine_();
    return static_cast<std::size_t>(value % n);
}

std::uint64_t FreshSeed() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(device()) << 32 ^ device()) ^ now;
}

} // namespace orvanel
