/*
 * Turns hexadecimal text into bytes and back, so that tests can write expected files readably and
 * compare them with readable failures.
 */
#pragma once
// Byte strings written as hexadecimal text ("49 07 4F ..."), for comparing file layouts.

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvanel::test {

// Characters that are not hex digits are skipped, and a lone last digit is dropped: "49 0" gives
// one byte.
inline std::string Hex(std::string_view text) {
    std::string out;
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
        if (digits.size() == 2) {
            out.push_back(static_cast<char>(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return out;
}

inline std::string Repeat(std::string_view hex, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += Hex(hex);
    return out;
}

inline std::string ToHex(std::string_view bytes) {
    std::string out;
    // Room for two digits, the space and the terminator.
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

} // namespace orvanel::test
