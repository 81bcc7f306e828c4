/*
 * Paints a bar chart of the best tempo per key with QPainter. SetTempi and SetClean only store
 * their data and ask for a repaint; paintEvent works out the tempo range, the scale and the layout
 * afresh each time, so a resize needs no extra handling. The last mark from TempoScaleMarks stands
 * for the full plot height, which puts bars and guide lines on one scale.
 */
#include "windows/KeyTempoChart.h"

#include "music/Pitch.h"
#include "windows/Texts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvanel {
namespace {

// Red for the slowest key played, green for the fastest, through yellow.
QColor TempoColour(int tempo, int slowest, int fastest) {
    // With one tempo, or all equal, the share is fixed at 1.0, which avoids dividing by zero and
    // gives green. Between 60 and 120, a tempo of 90 has share 0.5 and hue 0.165, a yellow.
    const double share = fastest > slowest ? double(tempo - slowest) / (fastest - slowest) : 1.0;
    return QColor::fromHsvF(0.33 * share, 0.65, 0.88);
}

} // namespace

std::vector<int> TempoScaleMarks(int fastest) {
    if (fastest <= 0)
        return {};
    // Fallback for tempi above 1000, where even steps of 200 need more than five marks: a fifth,
    // rounded up.
    int step = (fastest + 4) / 5;
    // The steps rise, so the first that fits is the finest. For 120, steps of 20 need six marks
    // and 25 needs five, so the scale runs 25, 50, 75, 100, 125.
    for (int candidate : {5, 10, 20, 25, 50, 100, 200})
        if ((fastest + candidate - 1) / candidate <= 5) {
            step = candidate;
            break;
        }
    std::vector<int> marks;
    // Stops at the first mark at or above the fastest tempo: for 100 in steps of 20 the last is
    // 100, as 120 is not below 120. The last mark is thus never lower than the tallest bar.
    for (int mark = step; mark < fastest + step; mark += step)
        marks.push_back(mark);
    return marks;
}

KeyTempoChart::KeyTempoChart(QWidget* parent) : QWidget(parent) {
    setObjectName("KeyTempoChart");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void KeyTempoChart::SetTempi(const KeyTempi& best, std::optional<int> weakest) {
    best_ = best;
    weakest_ = weakest;
    // update() only queues a paint event, so setting both the tempi and the clean keys in a row
    // normally costs one repaint.
    update();
}

void KeyTempoChart::SetClean(const CleanKeys& clean) {
    clean_ = clean;
    update();
}

void KeyTempoChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());

    int slowest = 0, fastest = 0;
    // Tells the first tempo found from later ones; without it the initial 0 would win every
    // comparison for the slowest.
    bool any = false;
    for (const auto& t : best_)
        if (t) {
            slowest = any ? std::min(slowest, *t) : *t;
            fastest = any ? std::max(fastest, *t) : *t;
            any = true;
        }
    const std::vector<int> marks = TempoScaleMarks(fastest);
    // No marks means no tempo above 0; a top of 1 keeps the height division below valid even then.
    const int top = marks.empty() ? 1 : marks.back();

    const QFontMetrics metrics(font());
    const int line = metrics.height();
    const int scaleWidth = metrics.horizontalAdvance(QStringLiteral("000")) + 10;
    const bool listened =
        std::any_of(clean_.begin(), clean_.end(), [](const auto& c) { return c; });
    // The top margin holds the value and the marker above a full-height bar, the bottom one the
    // key names. A further text line is reserved only when some key has a clean result.
    const QRect plot =
        rect().adjusted(scaleWidth + 8, line + 22, -8, -(line + 10 + (listened ? line + 2 : 0)));
    // Kept as a fraction so that the rounding does not add up: at 500 pixels the last centre lies
    // 479 from the left, while whole columns of 41 would put it at 471.
    const double column = plot.width() / double(kPitchClasses);
    const int barWidth = std::max(8, int(column * 0.62));

    // The tempo scale: a faint guide line at each mark, its tempo at the left.
    for (int mark : marks) {
        // Measured upwards from the bottom, since y grows downwards in Qt.
        const int y = plot.bottom() - int(plot.height() * double(mark) / top);
        p.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(palette().text().color());
        p.drawText(QRect(rect().left(), y - line / 2, scaleWidth, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
    }
    p.setPen(palette().text().color());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());

    for (int key = 0; key < kPitchClasses; ++key) {
        const auto& tempo = best_[static_cast<std::size_t>(key)];
        const int centre = plot.left() + int(column * key + column / 2);
        // An empty weakest_ equals no key, so nothing is framed then.
        const bool weakest = weakest_ == key;
        QRect bar;
        QFont valueFont = font();
        valueFont.setBold(true);
        p.setFont(valueFont);
        if (tempo) {
            // At least 4 pixels, so that a very low tempo still shows as a bar.
            const int height = std::max(4, int(plot.height() * double(*tempo) / top));
            bar = QRect(centre - barWidth / 2, plot.bottom() - height, barWidth, height);
            p.setPen(Qt::NoPen);
            p.setBrush(TempoColour(*tempo, slowest, fastest));
            p.drawRect(bar);
            p.setPen(palette().text().color());
            p.drawText(QRect(centre - int(column / 2), bar.top() - line - 5, int(column), line),
                       Qt::AlignCenter, QString::number(*tempo));
        } else {
            // Never played: an empty dashed box, the height of a quarter of the plot.
            const int height = std::max(line + 6, plot.height() / 4);
            bar = QRect(centre - barWidth / 2, plot.bottom() - height, barWidth, height);
            p.setPen(QPen(palette().dark().color(), 1.5, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar);
            p.setPen(palette().dark().color());
            p.drawText(bar, Qt::AlignCenter, QStringLiteral("?"));
        }
        if (weakest) {
            // Framed in dark red with a marker above, so the weakest key shows at a glance.
            p.setPen(QPen(QColor(0xb0, 0x10, 0x10), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar.adjusted(-4, -3, 4, 1));
            p.setBrush(QColor(0xb0, 0x10, 0x10));
            // A played bar has its tempo printed above it, so the marker moves up by a text line;
            // the empty box has its question mark inside.
            const int y = bar.top() - (tempo ? line + 7 : 6);
            QPainterPath arrow;
            arrow.moveTo(centre - 7, y - 10);
            arrow.lineTo(centre + 7, y - 10);
            arrow.lineTo(centre, y - 1);
            arrow.closeSubpath();
            p.setPen(Qt::NoPen);
            p.drawPath(arrow);
        }
        QFont keyFont = font();
        keyFont.setBold(weakest);
        p.setFont(keyFont);
        p.setPen(weakest ? QColor(0xb0, 0x10, 0x10) : palette().text().color());
        p.drawText(QRect(centre - int(column / 2), plot.bottom() + 4, int(column), line),
                   Qt::AlignCenter,
                   QString::fromLatin1(TonicNames[static_cast<std::size_t>(key)].data(),
                                       int(TonicNames[static_cast<std::size_t>(key)].size())));
        // An empty entry means the key was not listened to and leaves the space blank. This does
        // not depend on the key having a bar.
        if (const auto& clean = clean_[static_cast<std::size_t>(key)]) {
            // Green when played cleanly at the tempo shown, red when never clean.
            QFont small = font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            p.setFont(small);
            p.setPen(clean->Tempo > 0 ? QColor(0x2e, 0x9d, 0x3a) : QColor(0xb0, 0x10, 0x10));
            p.drawText(QRect(centre - int(column / 2), plot.bottom() + 4 + line, int(column), line),
                       Qt::AlignCenter,
                       clean->Tempo > 0 ? QString("%1 %").arg(std::lround(clean->RightPercent))
                                        : QString(QChar(0x2717)));
        }
    }
}

} // namespace orvanel
