/*
 * Copies a drawn picture pixel by pixel into a Qt image and makes icons from it.
 */
#include "windows/ArtImages.h"

#include <QPixmap>

namespace orvanel {

QImage ToQImage(const Image& image, bool keyed) {
    QImage out(image.Width(), image.Height(), QImage::Format_ARGB32);
    // With no rows there is no corner pixel to read, and the loop below does not run.
    const Rgb key = image.Height() > 0 ? image.Pixel(0, image.Height() - 1) : Rgb{};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.Pixel(x, y);
            out.setPixel(x, y, keyed && c == key ? 0u : qRgb(c.R, c.G, c.B));
        }
    return out;
}

QIcon ButtonIcon(ButtonPicture picture) {
    return QIcon(QPixmap::fromImage(ToQImage(ButtonImage(picture), true)));
}

} // namespace orvanel
