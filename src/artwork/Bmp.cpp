/*
 * Turns an Image into the bytes of an uncompressed bitmap file and back. WriteBmp takes the depth
 * from the palette and writes headers, palette and rows in file order. ReadBmp accepts more than
 * WriteBmp produces (1 and 32 bits, rows from the top, longer headers) and checks the header, the
 * size and the presence of all pixel data before it makes the image. Both use RowStride for the
 * row length, and reading goes through Reader, which throws BmpError instead of running past the
 * end.
 */
#include "artwork/Bmp.h"

#include <string>

namespace orvanel {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
// Generous bound that keeps every size computation far from overflow.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

// Low byte first whatever the machine's own order: 0x1234 is written as 34 12.
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t RowStride(std::int64_t width, int bits) {
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, which round
    // up to 4 words, or 16 bytes. The 64-bit width keeps the product from overflowing.
    return static_cast<std::uint32_t>(((width * bits + 31) / 32) * 4);
}

int BitsFor(const Image& image) {
    if (!image.HasPalette())
        return 24;
    // Sixteen colours still fit four bits a pixel and the seventeenth needs eight; one bit is not
    // written even for two colours.
    return image.Palette().size() <= 16 ? 4 : 8;
}

void PutRow(Bytes& out, const Image& image, int y, int bits, std::uint32_t stride) {
    const std::size_t start = out.size();
    if (bits == 24) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.Pixel(x, y);
            out.insert(out.end(), {c.B, c.G, c.R});
        }
    } else {
        const int perByte = 8 / bits;
        for (int x = 0; x < image.Width(); x += perByte) {
            std::uint8_t byte = 0;
            // The leftmost pixel takes the high bits: at 4 bits, indexes 3 and 10 make 0x3A. With
            // an odd width the last low half stays 0.
            for (int i = 0; i < perByte && x + i < image.Width(); ++i)
                byte |= static_cast<std::uint8_t>(image.Index(x + i, y) << (8 - bits * (i + 1)));
            out.push_back(byte);
        }
    }
    // Fills the row with zeros up to its stride, counted from start because out already holds the
    // headers and earlier rows.
    out.resize(start + stride, 0);
}

class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        // The top byte is widened to unsigned first; as a plain int, a value of 128 or more would
        // be shifted into the sign bit.
        return bytes_[at] | (bytes_[at + 1] << 8) | (bytes_[at + 2] << 16) |
               (std::uint32_t{bytes_[at + 3]} << 24);
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::uint8_t U8(std::size_t at) const {
        Need(at, 1);
        return bytes_[at];
    }
    void Need(std::size_t at, std::size_t count) const {
        // Written as a subtraction because at + count could wrap round; the first test keeps the
        // subtraction itself from wrapping. At 8, four bytes of a 10-byte file fail, as only 2 are
        // left.
        if (at > bytes_.size() || count > bytes_.size() - at)
            throw BmpError("bitmap file cut short (" + std::to_string(bytes_.size()) + " bytes)");
    }

private:
    // Only a reference: the bytes must outlive the Reader.
    const Bytes& bytes_;
};

std::vector<Rgb> ReadPalette(const Reader& in, std::size_t at, std::uint32_t count) {
    std::vector<Rgb> palette;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each entry takes four bytes, stored blue, green, red and one that is ignored.
        const std::size_t p = at + 4 * std::size_t{i};
        palette.push_back(Rgb{in.U8(p + 2), in.U8(p + 1), in.U8(p)});
    }
    return palette;
}

} // namespace

Bytes WriteBmp(const Image& image) {
    const int bits = BitsFor(image);
    const std::uint32_t paletteBytes =
        static_cast<std::uint32_t>(image.HasPalette() ? 4 * image.Palette().size() : 0);
    const std::uint32_t stride = RowStride(image.Width(), bits);
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.Height());
    // Pixels start right after the palette: with 16 colours at 14 + 40 + 64 = 118.
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + paletteBytes;

    Bytes out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixelBytes);
    Put32(out, 0); // two reserved words
    Put32(out, offset);

    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(image.Width()));
    Put32(out, static_cast<std::uint32_t>(image.Height())); // positive: bottom-up
    Put16(out, 1);                                          // planes
    Put16(out, static_cast<std::uint16_t>(bits));
    Put32(out, kBiRgb);
    Put32(out, pixelBytes);
    Put32(out, 0); // no preferred resolution
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(image.HasPalette() ? image.Palette().size() : 0));
    Put32(out, 0); // every colour important

    for (const Rgb& c : image.Palette())
        out.insert(out.end(), {c.B, c.G, c.R, 0});
    // The last row is written first, as the positive height in the header promises.
    for (int y = image.Height() - 1; y >= 0; --y)
        PutRow(out, image, y, bits, stride);
    return out;
}

Image ReadBmp(const Bytes& file) {
    const Reader in(file);
    if (in.U8(0) != 'B' || in.U8(1) != 'M')
        throw BmpError("not a bitmap file (no \"BM\" signature)");
    const std::uint32_t offset = in.U32(10);
    const std::uint32_t headerSize = in.U32(14);
    // Longer headers begin with the same 40 bytes of fields, so they are read too; their extra
    // length only moves the palette.
    if (headerSize < kInfoHeaderSize)
        throw BmpError("unsupported bitmap header of " + std::to_string(headerSize) + " bytes");
    const auto width = static_cast<std::int32_t>(in.U32(18));
    const auto rawHeight = static_cast<std::int32_t>(in.U32(22));
    const int bits = in.U16(28);
    const std::uint32_t compression = in.U32(30);
    std::uint32_t colours = in.U32(46);

    if (compression != kBiRgb)
        throw BmpError("compressed bitmaps are not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        throw BmpError("unsupported " + std::to_string(bits) + " bits per pixel");
    const bool topDown = rawHeight < 0;
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const std::int64_t height = topDown ? -std::int64_t{rawHeight} : rawHeight;
    // Multiplied in 64 bits, where two 32-bit sides cannot overflow. The limit itself is allowed:
    // 8192 x 8192 is exactly 2 to the 26th.
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > kMaxPixels)
        throw BmpError("bad bitmap size " + std::to_string(width) + " x " +
                       std::to_string(rawHeight));

    std::vector<Rgb> palette;
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        // A count of 0 stands for the full palette, 256 colours at 8 bits. A larger count than the
        // depth can address is refused before anything is read.
        if (colours == 0)
            colours = most;
        if (colours > most)
            throw BmpError("palette of " + std::to_string(colours) + " colours for " +
                           std::to_string(bits) + " bits per pixel");
        palette = ReadPalette(in, kFileHeaderSize + std::size_t{headerSize}, colours);
    }

    const std::uint32_t stride = RowStride(width, bits);
    // Checked before the image is made, so a short file that claims a large size fails without the
    // memory being taken.
    in.Need(offset, std::size_t{stride} * static_cast<std::size_t>(height));

    const int h = static_cast<int>(height);
    Image image = bits <= 8 ? Image(width, h, palette) : Image(width, h, Rgb{});
    for (int row = 0; row < h; ++row) {
        // For rows stored from the bottom, the first one of a 3-row image goes to y = 2.
        const int y = topDown ? row : h - 1 - row;
        const std::size_t base = offset + std::size_t{stride} * row;
        for (int x = 0; x < width; ++x) {
            if (bits > 8) {
                // A pixel is 3 or 4 bytes here; the fourth byte of a 32-bit pixel is dropped.
                const std::size_t p = base + std::size_t(x) * (bits / 8);
                image.SetPixel(x, y, Rgb{in.U8(p + 2), in.U8(p + 1), in.U8(p)});
                continue;
            }
            const std::size_t bit = std::size_t(x) * bits;
            // The leftmost pixel sits in the high bits: at 4 bits, x = 3 starts at bit 12, so byte
            // 1 is shifted by 8 - 4 - 4 = 0 and its low half is taken.
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            const auto index =
                static_cast<std::uint8_t>((in.U8(base + bit / 8) >> shift) & ((1 << bits) - 1));
            // The palette may be shorter than the depth allows: with 10 colours at 4 bits, indexes
            // 10 to 15 have no entry.
            if (index >= palette.size())
                throw BmpError("pixel index " + std::to_string(index) + " outside the palette");
            image.SetIndex(x, y, index);
        }
    }
    return image;
}

} // namespace orvanel
