/*
 * Checks the metronome style byte by byte in memory, then as a file. The first tests compare
 * MetronomeStyleBytes with a layout written out in hex, the later ones write the file twice and
 * read its beats back through ReadStyleBeats.
 */
#include "biabfiles/MetronomeStyle.h"

#include "biabfiles/HexBytes.h"
#include "styles/StyleBeats.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace orvanel {
namespace {

using test::Hex;
using test::Repeat;
using test::ToHex;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MetronomeStyle, WholeFile) {
    const MetronomeSettings m{{100, 80, 80, 80}, 3, 12};
    // The pieces add up to 196 bytes. Those that follow the settings are byte 148, one more than
    // the beats (3 gives 04), byte 175, the timebase (12 gives 0C), and the four accents near the
    // end (100 gives 64, 80 gives 50).
    const std::string expected =
        Hex("D4 30 00 02 02 00 04 06 53 63 61 6C 65 73 00 48 01 00 01 78 00 01 01 01 00 18 01") +
        Repeat("00 FF", 9) + Hex("00 68 05") + Repeat("00 FF", 37) + Hex("00 AB") +
        Repeat("64", 8) + Hex("00") + Repeat("01", 11) + Hex("3D 01 00 06 04") +
        Hex("00 FF 00 5C D0 E0 B0 B0") + Repeat("00 FF", 4) +
        Hex("D0 E0 D0 D0 01 00 05 01 00 01 0C") + Hex("00 05 64 00 47 50 00 47 50 00 47 50") +
        Repeat("00 FF", 3) + Hex("00 18");
    const std::string bytes = MetronomeStyleBytes(m);
    EXPECT_EQ(ToHex(bytes), ToHex(expected));
    // Asserted, since the lines below index into the bytes.
    ASSERT_EQ(bytes.size(), kMetronomeStyleSize);
    EXPECT_EQ(bytes[148], '\x04');
    EXPECT_EQ(bytes[175], '\x0C');
    EXPECT_EQ(bytes.substr(124, 8), Repeat("64", 8));
}

TEST(MetronomeStyle, VariableBytes) {
    // Four different accents, up to 127, show that each lands in its own place.
    const MetronomeSettings m{{1, 2, 3, 127}, 4, 16};
    const std::string bytes = MetronomeStyleBytes(m);
    EXPECT_EQ(bytes[148], '\x05');
    EXPECT_EQ(bytes[175], '\x10');
    EXPECT_EQ(ToHex(bytes.substr(176)),
              "00 05 01 00 47 02 00 47 03 00 47 7F 00 FF 00 FF 00 FF 00 18");
}

TEST(MetronomeStyleFile, ReplacesTheFileAndReadsBackItsBeats) {
    test::TempDir dir;
    const auto file = dir / "scales.sty";
    { std::ofstream(file) << std::string(500, 'x'); }
    // The file starts with 500 bytes, more than a style has, so a tail left by the replacement
    // would show in the size.
    for (std::uint8_t beats : {3, 4}) {
        const MetronomeSettings m{{100, 80, 80, 80}, beats, 16};
        WriteMetronomeStyle(file, m);
        const std::string first = ReadAll(file);
        WriteMetronomeStyle(file, m);
        EXPECT_EQ(ReadAll(file), first);
        EXPECT_EQ(first.size(), kMetronomeStyleSize);
        EXPECT_EQ(ReadStyleBeats(file), beats);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "scales.sty.part"));
}

TEST(MetronomeStyleFile, MissingFolderThrows) {
    test::TempDir dir;
    EXPECT_THROW(WriteMetronomeStyle(dir.Path() / "missing" / "scales.sty", {}),
                 std::runtime_error);
}

} // namespace
} // namespace orvanel
