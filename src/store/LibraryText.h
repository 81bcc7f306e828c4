#pragma once
// Library texts: UTF-8 holding only Windows-1252 characters, cut to the field's size.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvanel {

// The text as a field of maxChars characters stores it: characters outside Windows-1252
// (and invalid UTF-8) become '?', then the text is cut to its first maxChars characters.
std::string LibraryText(std::string_view utf8, std::size_t maxChars);

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

// A whole text read as a decimal integer with an optional sign; nothing for any other text.
std::optional<int> ParseDecimal(std::string_view text);

} // namespace orvanel
