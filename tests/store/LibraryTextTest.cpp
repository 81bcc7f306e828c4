/*
 * Checks that LibraryText keeps what Windows-1252 can hold, puts one question mark for whatever it
 * cannot, and cuts the result to a number of characters.
 */
#include "store/LibraryText.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(LibraryText, KeepsWindows1252AndReplacesTheRest) {
    struct Case {
        std::string in;
        std::size_t size;
        std::string out;
    };
    // The emoji takes four bytes but yields a single question mark, as does a stray or unfinished
    // byte.
    const Case cases[] = {
        {"Dorian", 50, "Dorian"},
        {"Mode \xC3\xA9olien \xE2\x82\xAC", 50, "Mode \xC3\xA9olien \xE2\x82\xAC"}, // é, €
        {"\xE2\x99\xAD"
         "9",
         50, "?9"},                                                  // flat sign
        {"\xF0\x9F\x8E\xB5 tune", 50, "? tune"},                     // emoji
        {"bad \xFF byte", 50, "bad ? byte"},                         // invalid UTF-8
        {"cut \xC3\xA9\xC3\xA9\xC3\xA9", 6, "cut \xC3\xA9\xC3\xA9"}, // characters, not bytes
        {"trail \xC3", 50, "trail ?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryText(c.in, c.size), c.out) << c.in;
}

TEST(LibraryText, LengthCountsCharacters) {
    EXPECT_EQ(Utf8Length("D\xC3\xA9j\xC3\xA0"), 4u);
}

} // namespace
} // namespace orvanel
