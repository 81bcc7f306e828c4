#pragma once
// Appending bytes to the Band-in-a-Box files as they are built in memory.

#include <initializer_list>
#include <string>

namespace orvanel::byteout {

// The low byte of v.
inline void Byte(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xFF));
}

// Little-endian low 16 bits of v.
inline void Word(std::string& out, int v) {
    Byte(out, v);
    Byte(out, v >> 8);
}

inline void Bytes(std::string& out, std::initializer_list<int> bytes) {
    for (int b : bytes)
        Byte(out, b);
}

// count pairs 00 FF: empty stretches of Band-in-a-Box's slot arrays.
inline void EmptyPairs(std::string& out, int count) {
    for (int i = 0; i < count; ++i)
        Bytes(out, {0x00, 0xFF});
}

} // namespace orvanel::byteout
