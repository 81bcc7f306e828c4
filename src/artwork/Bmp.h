#pragma once
// Windows bitmap files, as the pattern lists store and read them: file header, information
// header, palette when there is one, and bottom-up rows padded to four bytes.

#include "artwork/Image.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvanel {

using Bytes = std::vector<std::uint8_t>;

// A byte string that is not a bitmap file this reader understands; the message says why.
class BmpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A complete bitmap file: 4 bits per pixel for palettes of up to 16 colours, 8 bits for
// larger palettes, 24 bits for images without one. Uncompressed, bottom-up.
Bytes WriteBmp(const Image& image);

// Reads uncompressed bitmaps of 1, 4, 8, 24 or 32 bits per pixel, bottom-up or top-down.
// Palette bitmaps come back with their palette. Throws BmpError for anything else or for a
// file that is cut short.
Image ReadBmp(const Bytes& file);

} // namespace orvanel
