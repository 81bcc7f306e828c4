#pragma once
// FOND: the background drawn behind the rows of the editors' lists, a pale staff paper. One
// tile: the list repeats it in both directions.

#include "artwork/Image.h"

namespace orvanel {

inline constexpr int kListPaperWidth = 64;
inline constexpr int kListPaperHeight = 54; // two staves of five lines

inline constexpr Rgb kListPaperColour{0xFB, 0xF8, 0xEE};

Image ListPaperImage();

} // namespace orvanel
