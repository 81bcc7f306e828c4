#include "artwork/ListPaper.h"

namespace orvanel {
namespace {

// Light enough that the row texts over it stay easy to read.
constexpr Rgb kStaffLine{0xE6, 0xDF, 0xC8};
constexpr Rgb kFibre{0xF6, 0xF2, 0xE4};
constexpr int kStaffTop = 6;
constexpr int kLineGap = 4;
constexpr int kStaffGap = 27; // one staff every 27 pixels

} // namespace

Image ListPaperImage() {
    Image tile(kListPaperWidth, kListPaperHeight, kListPaperColour);
    for (int staff = kStaffTop; staff < kListPaperHeight; staff += kStaffGap)
        for (int line = 0; line < 5; ++line)
            for (int x = 0; x < kListPaperWidth; ++x)
                tile.SetPixel(x, staff + line * kLineGap, kStaffLine);
    // A faint grain so the paper does not look flat; fixed, so the tiles join seamlessly.
    for (int y = 0; y < kListPaperHeight; ++y)
        for (int x = (y * 7) % 11; x < kListPaperWidth; x += 11)
            if (tile.Pixel(x, y) == kListPaperColour)
                tile.SetPixel(x, y, kFibre);
    return tile;
}

} // namespace orvanel
