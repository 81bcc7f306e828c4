#pragma once
// Byte-exact files for the style tests.

#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvanel::test {

using Bytes = std::vector<std::uint8_t>;

inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes Repeat(std::uint8_t b, std::size_t n) {
    return Bytes(n, b);
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The beats landmark: eight 0x64, the byte ending the run, thirteen bytes, the 16-bit value
// (lo, hi), four filler bytes unless it is 00 06, then beats + 1.
inline Bytes Landmark(std::uint8_t beats, std::uint8_t lo = 0x00, std::uint8_t hi = 0x06) {
    Bytes b = Cat({Repeat(0x64, 8), {0x00}, Repeat(0x01, 11), {0x3D, 0x01, lo, hi}});
    if (!(lo == 0x00 && hi == 0x06))
        b.insert(b.end(), {0xEE, 0xEE, 0xEE, 0xEE});
    b.push_back(static_cast<std::uint8_t>(beats + 1));
    return Cat({b, Repeat(0x00, 12)});
}

// A small style file with the landmark at the given offset.
inline Bytes StyleWithLandmarkAt(std::size_t offset, std::uint8_t beats) {
    return Cat({Repeat(0x11, offset), Landmark(beats), Repeat(0x22, 40)});
}

} // namespace orvanel::test
