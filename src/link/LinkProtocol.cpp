/*
 * Cuts protocol lines without copying: the returned views point into the caller's text, which must
 * outlive them.
 */
#include "link/LinkProtocol.h"

namespace orvanel::linkproto {

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::optional<std::string_view> AfterWord(std::string_view line, std::string_view word) {
    if (!line.starts_with(word))
        return std::nullopt;
    line.remove_prefix(word.size());
    if (line.empty())
        return line;
    // Requires a whole word, so "okay" does not pass for "ok".
    if (line.front() != ' ')
        return std::nullopt;
    line.remove_prefix(1);
    return line;
}

} // namespace orvanel::linkproto
