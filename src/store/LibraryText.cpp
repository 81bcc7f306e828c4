/*
 * Brings text into the form the library stores, and reads whole texts as decimal integers.
 * LibraryText and Utf8Length share the decoder NextCodePoint, so both count characters alike,
 * broken sequences included. LibraryText then checks each code point against Windows-1252 and
 * encodes it again as UTF-8.
 */
#include "store/LibraryText.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace orvanel {
namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside bytes 0x80 to 0x9F, Windows-1252 bytes equal their code points; only that range needs
// the table.
bool InWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    for (char32_t k : kHighControls)
        if (k != 0 && k == c)
            return true;
    return false;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Invalid input gives U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<std::uint8_t>(s[i++]);
    if (b0 < 0x80)
        return b0;
    int extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For E2 82 AC it leaves 2, and the loop
    // builds 0x82, then 0x20AC.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed and is decoded next on its own: C3 41
        // gives U+FFFD, then 'A'.
        if (i >= s.size() || (static_cast<std::uint8_t>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<std::uint8_t>(s[i++]) & 0x3F);
    }
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}

// Has no four-byte form: the caller passes only Windows-1252 characters or '?', none above U+2122.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string LibraryText(std::string_view utf8, std::size_t maxChars) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t count = 0;
    // Counts decoded characters, so the cut cannot split a UTF-8 sequence.
    for (std::size_t i = 0; i < utf8.size() && count < maxChars; ++count) {
        const char32_t c = NextCodePoint(utf8, i);
        AppendUtf8(out, InWindows1252(c) ? c : U'?');
    }
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count)
        NextCodePoint(utf8, i);
    return count;
}

std::optional<int> ParseDecimal(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a leading minus but not a plus.
    if (begin != end && *begin == '+')
        ++begin;
    int value = 0;
    auto [stop, ec] = std::from_chars(begin, end, value);
    // Rejects an empty text, a value too large for int, and trailing characters as in "12a".
    if (begin == end || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace orvanel
