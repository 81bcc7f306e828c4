#include "generator/FigureText.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(FigureText, NormalisingKeepsWellFormedDistancesOnly) {
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {
        {"2 2 -3 1", "+2 +2 -3 +1"},
        {"+10 +2", "+2"},   // three characters before a blank: dropped
        {"5 +12", "+5 +1"}, // a last token of three keeps its first two
        {"+2-3", "+2 +3"},  // read on after the first two characters
        {"x -a", ""},
        {"  -1   +4  ", "-1 +4"},
        {"+0", "+0"},
        {"", ""},
        {"-", ""},
        {"9", "+9"},
        {"+23 ", "+2"}, // trimmed first, so the blank does not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseFigure(c.typed), c.left) << '"' << c.typed << '"';
}

TEST(FigureText, BytesAndTextRoundTrip) {
    const Bytes fourNotes{0x02, 0x02, 0xFD, 0x01};
    EXPECT_EQ(FigureText(fourNotes), "+2 +2 -3 +1");
    EXPECT_EQ(FigureBytes("+2 +2 -3 +1"), fourNotes);
    EXPECT_EQ(FigureText({}), "");
    EXPECT_EQ(FigureBytes(""), Bytes{});
    // A zero distance reads "0" and is stored back as 00, whatever its sign when typed.
    EXPECT_EQ(FigureText({0x00, 0xF7}), "0 -9");
    EXPECT_EQ(FigureBytes("0 -9"), (Bytes{0x00, 0xF7}));
    EXPECT_EQ(FigureBytes("+0"), Bytes{0x00});
    // Odd text never reaches the store through the window, but must not fail.
    EXPECT_EQ(FigureBytes(" +1  x  -2 300"), (Bytes{0x01, 0xFE, 0x2C}));
}

TEST(FigureText, MirrorAndSteps) {
    EXPECT_EQ(MirroredFigure("+2 +2 -3 +1"), "-2 -2 +3 -1");
    EXPECT_EQ(MirroredFigure("0"), "0");
    const struct {
        const char* typed;
        const char* left;
    } steps[] = {{"", "1"}, {"a", "1"}, {"0", "0"}, {"7", "7"}, {"-", "1"}};
    for (const auto& s : steps)
        EXPECT_EQ(CheckedStep(s.typed), s.left) << '"' << s.typed << '"';
}

} // namespace
} // namespace orvanel
