#pragma once
// How a rhythm pattern shows in the pattern lists: a picture large enough to read (the
// palette's own note pictures side by side) and a text name made from its note values, in
// the interface language ("Eighths", "Dotted eighth, sixteenth", "3 quarters, quarter rest").

#include "artwork/Bmp.h"

#include <QIcon>
#include <QImage>
#include <QString>

namespace orvanel {

// The name of a pattern: all one value reads as that value in the plural; otherwise each run
// of equal values in order, a run of several with its count. Empty for an empty pattern.
QString PatternName(const Bytes& noteValues);

// The pattern drawn with the palette's pictures at their own size, on a see-through ground.
QImage PatternPicture(const Bytes& noteValues);

// The size of PatternPicture(noteValues), known without drawing it.
QSize PatternPictureSize(const Bytes& noteValues);

// A list item's icon: the pattern's picture at the top left of an item of `itemSize` (the
// widest picture's, so that the names line up), drawn when the list first shows it.
QIcon PatternIcon(const Bytes& noteValues, QSize itemSize);

} // namespace orvanel
