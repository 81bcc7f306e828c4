#pragma once
// The pictures of the note values: the patterns editor's palette, and the small picture of a
// whole pattern that the pattern lists show.

#include "artwork/Bmp.h"
#include "artwork/Image.h"
#include "music/NoteValues.h"

#include <cstdint>
#include <vector>

namespace orvanel {

inline constexpr int kNoteArtWidth = 20;
inline constexpr int kNoteArtHeight = 29;
inline constexpr int kDottedHalfArtHeight = 39; // the one taller palette picture
inline constexpr int kPatternCellWidth = 12;
inline constexpr int kPatternHeight = 18;

// Sixteen shades from the background (index 0, white; the pattern lists paint it
// transparently) to the ink (index 15, black).
inline constexpr std::uint8_t kInkPaper = 0;
inline constexpr std::uint8_t kInkBlack = 15;
const std::vector<Rgb>& InkPalette();

// The palette value that stands for a stored byte: the value itself when the palette offers
// it, otherwise the eighth.
TNoteType PaletteNoteFor(std::uint8_t value);

// The palette picture of a value (20 x 29, the dotted half 20 x 39), drawn with InkPalette.
// Values without a picture get the eighth's.
Image PaletteImage(TNoteType type);

// The height of PaletteImage(type), known without drawing it.
int PaletteImageHeight(TNoteType type);

// The picture of a pattern: 12 x 18 pixels per note, each note's palette picture cut and
// shrunk the way the patterns editor stores it.
Image RenderPatternPicture(const Bytes& noteValues);

// RenderPatternPicture as a bitmap file, for tblRhythms.Graphic.
Bytes PatternGraphic(const Bytes& noteValues);

} // namespace orvanel
