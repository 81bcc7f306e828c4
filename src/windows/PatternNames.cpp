/*
 * Describes a pattern of note values in words and as a picture. PatternName gathers equal
 * neighbours into runs and has ValueText word each one. PatternPicture sets palette images side by
 * side on a canvas measured by PatternPictureSize, and PatternIcon wraps the result in a deferred
 * icon.
 */
#include "windows/PatternNames.h"

#include "artwork/NoteArt.h"
#include "music/NoteValues.h"
#include "windows/ArtImages.h"
#include "windows/DeferredIcon.h"
#include "windows/Texts.h"

#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace orvanel {
namespace {

struct ValueName {
    const char* One;
    const char* Many;
};

// In the order of TNoteType.
constexpr std::array<ValueName, kNoteTypeCount> kValueNames = {{
    {"whole note", "whole notes"},
    {"half note", "half notes"},
    {"quarter", "quarters"},
    {"eighth", "eighths"},
    {"sixteenth", "sixteenths"},
    {"triplet eighth", "triplet eighths"},
    {"dotted whole note", "dotted whole notes"},
    {"dotted half note", "dotted half notes"},
    {"dotted quarter", "dotted quarters"},
    {"dotted eighth", "dotted eighths"},
    {"dotted sixteenth", "dotted sixteenths"},
    {"dotted triplet eighth", "dotted triplet eighths"},
    {"staccato whole note", "staccato whole notes"},
    {"staccato half note", "staccato half notes"},
    {"staccato quarter", "staccato quarters"},
    {"staccato eighth", "staccato eighths"},
    {"staccato sixteenth", "staccato sixteenths"},
    {"staccato triplet eighth", "staccato triplet eighths"},
    {"slurred whole note", "slurred whole notes"},
    {"slurred half note", "slurred half notes"},
    {"slurred quarter", "slurred quarters"},
    {"slurred eighth", "slurred eighths"},
    {"slurred sixteenth", "slurred sixteenths"},
    {"slurred triplet eighth", "slurred triplet eighths"},
    {"whole rest", "whole rests"},
    {"half rest", "half rests"},
    {"quarter rest", "quarter rests"},
    {"eighth rest", "eighth rests"},
    {"sixteenth rest", "sixteenth rests"},
}};

// Columns 1 to 16 are cut from each palette image, which leaves one blank column on either side of
// the ink.
constexpr int kInkLeft = 1;
constexpr int kInkWidth = 16;

QString ValueText(std::uint8_t value, int count, bool wholePattern) {
    // A byte no note value has is played as an eighth, so it is named as one.
    const std::size_t index =
        value < kNoteTypeCount ? value : static_cast<std::size_t>(TNoteType::ntCroche);
    const ValueName& name = kValueNames[index];
    // A single note in a mixed pattern needs no number: quarter, eighth, eighth gives "quarter, 2
    // eighths".
    if (count == 1 && !wholePattern)
        return Tr(name.One);
    if (wholePattern)
        return Tr(name.Many);
    return Tr("%1 %2").arg(count).arg(Tr(name.Many));
}

} // namespace

QString PatternName(const Bytes& noteValues) {
    QStringList runs;
    // The loop moves from run to run. A byte always equals itself, so end passes i and the loop
    // finishes; an empty pattern yields no runs.
    for (std::size_t i = 0; i < noteValues.size();) {
        std::size_t end = i;
        while (end < noteValues.size() && noteValues[end] == noteValues[i])
            ++end;
        // One run covering everything is named by the plural alone: four eighths give "eighths",
        // and so does one.
        const bool wholePattern = i == 0 && end == noteValues.size();
        runs << ValueText(noteValues[i], static_cast<int>(end - i), wholePattern);
        i = end;
    }
    return AsSentence(runs.join(", "));
}

QSize PatternPictureSize(const Bytes& noteValues) {
    int height = 0;
    for (std::uint8_t value : noteValues)
        height = std::max(height, PaletteImageHeight(PaletteNoteFor(value)));
    // An empty pattern still gets one pixel, since a QImage of size zero is null and cannot be
    // painted on.
    return noteValues.empty() ? QSize(1, 1)
                              : QSize(kInkWidth * static_cast<int>(noteValues.size()), height);
}

QImage PatternPicture(const Bytes& noteValues) {
    QImage picture(PatternPictureSize(noteValues), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and shorter notes leave the space below them unpainted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    int x = 0;
    for (std::uint8_t value : noteValues) {
        // The palette's pictures keep their ink between columns 2 and 15.
        const QImage note = ToQImage(PaletteImage(PaletteNoteFor(value)), true);
        painter.drawImage(QPoint(x, 0), note, QRect(kInkLeft, 0, kInkWidth, note.height()));
        x += kInkWidth;
    }
    return picture;
}

QIcon PatternIcon(const Bytes& noteValues, QSize itemSize) {
    // Captures copies, so the drawing does not depend on the caller's bytes still existing when it
    // runs.
    return DeferredIcon([noteValues, itemSize] {
        QPixmap item(itemSize);
        item.fill(Qt::transparent);
        QPainter painter(&item);
        // Drawn unscaled from the top left corner; what exceeds itemSize is cut off.
        painter.drawImage(0, 0, PatternPicture(noteValues));
        // The painter must release the pixmap before the icon takes it.
        painter.end();
        return QIcon(item);
    });
}

} // namespace orvanel
