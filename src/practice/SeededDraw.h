#pragma once
// Draws that give the same results for the same seed on every system: the standard library's
// distributions and std::shuffle are free to differ between implementations, the engine is not.

#include <cstdint>
#include <random>
#include <vector>

namespace orvanel {

class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : engine_(seed) {}

    // A whole number in 0..count-1 (count > 0), without the bias of a plain modulo.
    std::size_t Below(std::size_t count);

    // Fisher-Yates over the values, in place.
    template <typename T> void Shuffle(std::vector<T>& values) {
        for (std::size_t i = values.size(); i > 1; --i)
            std::swap(values[i - 1], values[Below(i)]);
    }

private:
    std::mt19937_64 engine_;
};

// A seed nobody can anticipate, for draws that need not be repeated.
std::uint64_t FreshSeed();

} // namespace orvanel
