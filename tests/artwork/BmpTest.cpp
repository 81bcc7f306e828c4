/*
 * Checks the bitmap writer byte by byte, then uses it to test the reader. Small images are built
 * by hand or by Numbered and written to memory; U16 and U32 read header fields at their fixed
 * offsets, and round trips compare whole images. For layouts read but not taken straight from the
 * writer, such as top-down rows or one bit per pixel, a written file is patched in place. The
 * damaged files are made the same way.
 */
#include "artwork/Bmp.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orvanel {
namespace {

// Lowest byte first. The top byte is widened before the shift because a byte of 128 or more
// shifted by 24 does not fit a signed int.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Writes four bytes even where the field has two: setting the depth at 28 also clears the first
// half of the compression field at 30, which is zero in these files anyway.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<Rgb> Greys(int count) {
    std::vector<Rgb> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 2),
                              static_cast<std::uint8_t>(255 - i)});
    return palette;
}

// Every pixel different, so a swapped row or column shows.
Image Numbered(int w, int h, int paletteSize) {
    // A paletteSize of 0 asks for a 24-bit image. With a palette, the index grows by 1 along a row
    // and by 3 down a column and wraps at paletteSize.
    Image image = paletteSize ? Image(w, h, Greys(paletteSize)) : Image(w, h, Rgb{});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (paletteSize)
                image.SetIndex(x, y, static_cast<std::uint8_t>((x + 3 * y) % paletteSize));
            else
                image.SetPixel(x, y,
                               Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
        }
    return image;
}

TEST(Bmp, FourBitFileHasExactHeadersPaletteAndBottomUpRows) {
    Image image(3, 2, Greys(16));
    image.SetIndex(0, 0, 1); // top row: 1 2 3
    image.SetIndex(1, 0, 2);
    image.SetIndex(2, 0, 3);
    image.SetIndex(0, 1, 15); // bottom row: 15 0 9
    // Pixel (1, 1) is left unset, so the 0 between 15 and 9 also checks that a new image starts at
    // index 0.
    image.SetIndex(2, 1, 9);
    const Bytes b = WriteBmp(image);

    // 14 + 40 + 64 = 118 bytes come before the pixels. A row of three 4-bit pixels takes 2 bytes,
    // padded to 4, so the file has 126.
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    ASSERT_EQ(b.size(), offset + 2 * 4);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), offset);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 3u);
    EXPECT_EQ(U32(b, 22), 2u);
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 4);
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(U32(b, 34), 8u);
    EXPECT_EQ(U32(b, 46), 16u);
    // Palette entries are blue, green, red, zero.
    EXPECT_EQ((Bytes{b[54 + 4], b[55 + 4], b[56 + 4], b[57 + 4]}), (Bytes{254, 2, 1, 0}));
    // Bottom row first, high nibble first, each row padded to four bytes.
    EXPECT_EQ((Bytes(b.begin() + offset, b.end())), (Bytes{0xF0, 0x90, 0, 0, 0x12, 0x30, 0, 0}));
}

TEST(Bmp, TwentyFourBitFileStoresBlueGreenRedWithPadding) {
    Image image(2, 1, Rgb{});
    image.SetPixel(0, 0, Rgb{1, 2, 3});
    image.SetPixel(1, 0, Rgb{4, 5, 6});
    const Bytes b = WriteBmp(image);
    ASSERT_EQ(b.size(), 14u + 40 + 8);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 46), 0u);
    EXPECT_EQ((Bytes(b.begin() + 54, b.end())), (Bytes{3, 2, 1, 6, 5, 4, 0, 0}));
}

TEST(Bmp, RoundTripKeepsEveryPixelAndPalette) {
    struct Case {
        int w, h, paletteSize;
    };
    // The widths leave different padding: in 24 bits, 1 pixel takes 3 bytes and needs 1 more,
    // while 3 pixels take 9 and need 3. The 200-entry palette needs more than four bits per pixel.
    for (const Case c : {Case{1, 1, 0}, Case{3, 5, 0}, Case{7, 2, 0}, Case{1, 3, 16},
                         Case{5, 4, 16}, Case{12, 18, 16}, Case{9, 3, 2}, Case{3, 3, 200}}) {
        const Image image = Numbered(c.w, c.h, c.paletteSize);
        EXPECT_EQ(ReadBmp(WriteBmp(image)), image) << c.w << "x" << c.h << " " << c.paletteSize;
    }
}

TEST(Bmp, ReadsTopDownRows) {
    const Image image = Numbered(3, 4, 0);
    Bytes b = WriteBmp(image);
    // Three pixels take 9 bytes, padded to 12. The file holds the bottom row first, so copying
    // from its last row back to its first gives top-down order, which the negative height
    // announces.
    const std::size_t stride = 12;
    Bytes flipped(b.begin(), b.begin() + 54);
    for (int row = 3; row >= 0; --row)
        flipped.insert(flipped.end(), b.begin() + 54 + row * stride,
                       b.begin() + 54 + (row + 1) * stride);
    Set32(flipped, 22, static_cast<std::uint32_t>(-4));
    EXPECT_EQ(ReadBmp(flipped), image);
}

TEST(Bmp, ReadsThirtyTwoAndOneBitFiles) {
    Bytes b32 = WriteBmp(Numbered(1, 1, 0));
    b32[28] = 32;
    b32.resize(54);
    b32.insert(b32.end(), {9, 8, 7, 0});
    EXPECT_EQ(ReadBmp(b32).Pixel(0, 0), (Rgb{7, 8, 9}));

    Bytes b1 = WriteBmp(Numbered(10, 1, 2)); // indexes 0 1 0 1 ...
    b1[28] = 1;
    b1.resize(14 + 40 + 8);
    // Bits are read from the high end: 0x55 is 01010101 for the first eight pixels and 0x40 starts
    // with 01 for the last two. Two zero bytes pad the row to four.
    b1.insert(b1.end(), {0x55, 0x40, 0, 0});
    EXPECT_EQ(ReadBmp(b1), Numbered(10, 1, 2));
}

TEST(Bmp, RejectsWhatItCannotRead) {
    const Bytes good = WriteBmp(Numbered(5, 4, 16));
    auto with = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        Set32(b, at, v);
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes badIndex = with(46, 2); // two colours, but pixels use up to 15
    const Case cases[] = {
        {"empty", Bytes{}},
        {"no signature", with(0, 0x4141)},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"headers only", Bytes(good.begin(), good.begin() + 30)},
        {"compressed", with(30, 2)},
        {"16 bits", with(28, 16)},
        {"zero width", with(18, 0)},
        {"huge", with(18, 0x7fffffff)},
        {"small header", with(14, 12)},
        {"pixel outside palette", badIndex},
        {"palette larger than bits allow", with(46, 17)},
    };
    // Another exception type, such as a failed allocation for the huge width, would not pass.
    for (const Case& c : cases)
        EXPECT_THROW(ReadBmp(c.file), BmpError) << c.what;
}

} // namespace
} // namespace orvanel
