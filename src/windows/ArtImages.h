#pragma once
// Our drawn pictures (note symbols, button pictures, the trash) as Qt images and icons.

#include "artwork/ButtonArt.h"
#include "artwork/Image.h"

#include <QIcon>
#include <QImage>

namespace orvanel {

// The picture as a Qt image; keyed: the colour of its bottom-left pixel is see-through.
QImage ToQImage(const Image& image, bool keyed);

// One of the editors' button pictures (bottom-left colour see-through).
QIcon ButtonIcon(ButtonPicture picture);

} // namespace orvanel
