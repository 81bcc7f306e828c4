/*
 * Stores a picture as one row-by-row array whose values are palette indexes or packed colours,
 * depending on whether the palette is empty. The constructors fix the size and that mode, and
 * pixel access goes through Offset for its bounds check. Constructors and setters reject indexes
 * outside the palette, which lets Pixel look colours up unchecked.
 */
#include "artwork/Image.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orvanel {
namespace {

// Red ends up highest: 210, 30, 30 becomes 0xD21E1E.
std::uint32_t Pack(Rgb c) {
    return (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
}

Rgb Unpack(std::uint32_t v) {
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v)};
}

void CheckSize(int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("image size must not be negative");
}

} // namespace

Image::Image(int width, int height, Rgb fill) : width_(width), height_(height) {
    CheckSize(width, height);
    // Widening before the multiplication keeps the product out of int, where a large picture could
    // overflow.
    pixels_.assign(static_cast<std::size_t>(width) * height, Pack(fill));
}

Image::Image(int width, int height, std::vector<Rgb> palette, std::uint8_t fillIndex)
    : width_(width), height_(height), palette_(std::move(palette)) {
    CheckSize(width, height);
    // An empty palette is refused because HasPalette would then take the picture for a 24-bit one.
    if (palette_.empty() || palette_.size() > 256)
        throw std::invalid_argument("a palette holds 1 to 256 colours");
    if (fillIndex >= palette_.size())
        throw std::invalid_argument("fill index outside the palette");
    pixels_.assign(static_cast<std::size_t>(width) * height, fillIndex);
}

std::size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside a " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " image");
    // In an image 64 wide, (3, 2) gives 2 * 64 + 3 = 131.
    return static_cast<std::size_t>(y) * width_ + x;
}

Rgb Image::Pixel(int x, int y) const {
    const std::uint32_t v = pixels_[Offset(x, y)];
    return HasPalette() ? palette_[v] : Unpack(v);
}

std::uint8_t Image::Index(int x, int y) const {
    if (!HasPalette())
        throw std::logic_error("a 24-bit image has no palette indexes");
    return static_cast<std::uint8_t>(pixels_[Offset(x, y)]);
}

void Image::SetIndex(int x, int y, std::uint8_t index) {
    if (!HasPalette())
        throw std::logic_error("a 24-bit image has no palette indexes");
    if (index >= palette_.size())
        throw std::invalid_argument("index outside the palette");
    pixels_[Offset(x, y)] = index;
}

void Image::SetPixel(int x, int y, Rgb colour) {
    if (!HasPalette()) {
        pixels_[Offset(x, y)] = Pack(colour);
        return;
    }
    // Only exact matches count, and when the palette repeats a colour the lowest index is stored.
    const auto it = std::find(palette_.begin(), palette_.end(), colour);
    if (it == palette_.end())
        throw std::invalid_argument("colour not in the image's palette");
    SetIndex(x, y, static_cast<std::uint8_t>(it - palette_.begin()));
}

} // namespace orvanel
