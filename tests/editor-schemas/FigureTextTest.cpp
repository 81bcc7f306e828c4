#include "generator/FigureText.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// Each signed number is read as typed; anything that is not a distance from -9 to +9 is
// reported as typed and nothing is kept, so no figure is ever changed silently.
TEST(FigureText, ReadingTakesSignedNumbersAsTypedOrNamesTheBadToken) {
    const struct {
        const char* typed;
        const char* text;
        const char* bad;
    } cases[] = {
        {"2 2 -3 1", "+2 +2 -3 +1", ""},
        {"+2-3", "+2 -3", ""}, // the sign of the second distance is its own
        {"-1+4-0", "-1 +4 -0", ""},
        {"  -1   +4  ", "-1 +4", ""},
        {"+0", "+0", ""},
        {"0", "+0", ""},
        {"9", "+9", ""},
        {"", "", ""},
        {"   ", "", ""},
        {"5 +12", "", "+12"},
        {"+10 +2", "", "+10"},
        {"+23 ", "", "+23"},
        {"x -a", "", "x"},
        {"+2 -a", "", "-a"},
        {"-", "", "-"},
        {"+2x -1", "", "+2x"},
        {"+2-3 5 +12 x -a +10 +2", "", "+12"},
        {"+2 \xE9", "", "\xE9"}, // a non-ASCII placeholder is not a digit
    };
    for (const auto& c : cases) {
        const FigureReading reading = ReadFigure(c.typed);
        EXPECT_EQ(reading.Text, c.text) << '"' << c.typed << '"';
        EXPECT_EQ(reading.BadToken, c.bad) << '"' << c.typed << '"';
        EXPECT_EQ(reading.Ok(), *c.bad == 0) << '"' << c.typed << '"';
    }
}

// What the editor stores for valid input is the same as it always was.
TEST(FigureText, ReadFiguresStoreTheBytesTheyRead) {
    EXPECT_EQ(FigureBytes(ReadFigure("2 2 -3 1").Text), (Bytes{0x02, 0x02, 0xFD, 0x01}));
    EXPECT_EQ(FigureBytes(ReadFigure("+2-3").Text), (Bytes{0x02, 0xFD}));
    EXPECT_EQ(FigureBytes(ReadFigure("0").Text), Bytes{0x00});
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
