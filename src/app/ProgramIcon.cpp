/*
 * Finds the icon for the program's windows, trying the platform's own source first and falling
 * back to a drawn note glyph.
 */
#include "app/ProgramIcon.h"

#include "windows/GlyphIcon.h"

#ifdef _WIN32
#include <QImage>
#include <QPixmap>
#include <windows.h>
#endif

namespace orvanel {

namespace {

QIcon DrawnNote() {
    return GlyphIcon(QString(QChar(0x266B)), QColor(0x2f, 0x5d, 0x8c));
}

#ifdef _WIN32
// The icon resource of the program file, at each size it holds.
QIcon OwnIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        HICON handle = static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, side, side, 0));
        // A size that does not load is skipped; the icon stays null only when none loads, and
        // ProgramIcon then draws the note.
        if (!handle)
            continue;
        // The picture is copied out of the handle, which must be destroyed each time round or it
        // leaks.
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(handle)));
        ::DestroyIcon(handle);
    }
    return icon;
}
#endif

} // namespace

QIcon ProgramIcon() {
#ifdef _WIN32
    if (const QIcon own = OwnIcon(); !own.isNull())
        return own;
    return DrawnNote();
#else
    return QIcon::fromTheme("orvanel", DrawnNote());
#endif
}

} // namespace orvanel
