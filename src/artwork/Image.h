#pragma once
// A small in-memory picture: 24-bit colour pixels, or palette indexes when it has a palette.

#include <cstdint>
#include <vector>

namespace orvanel {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Image {
public:
    Image() = default;
    // A 24-bit picture filled with one colour.
    Image(int width, int height, Rgb fill);
    // A palette picture (1 to 256 colours) filled with one index.
    Image(int width, int height, std::vector<Rgb> palette, std::uint8_t fillIndex = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasPalette() const { return !palette_.empty(); }
    const std::vector<Rgb>& Palette() const { return palette_; }

    // The colour at (x, y); (0, 0) is the top-left corner. Throws std::out_of_range outside.
    Rgb Pixel(int x, int y) const;
    // Palette pictures only.
    std::uint8_t Index(int x, int y) const;
    void SetIndex(int x, int y, std::uint8_t index);
    // On a palette picture the colour must be one of the palette's.
    void SetPixel(int x, int y, Rgb colour);

    friend bool operator==(const Image&, const Image&) = default;

private:
    std::size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> palette_;
    std::vector<std::uint32_t> pixels_; // palette index, or 0xRRGGBB
};

} // namespace orvanel
