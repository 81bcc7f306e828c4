/*
 * Draws icons on demand from a symbol and a colour. GlyphIcon hands a GlyphEngine to a QIcon,
 * which owns it from then on. Requests for a pixmap go through scaledPixmap, which prepares a
 * transparent image and lets paint draw on it, so every route gives the same picture.
 */
#include "windows/GlyphIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace orvanel {
namespace {

class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(QString symbol, QColor colour) : symbol_(std::move(symbol)), colour_(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = mode == QIcon::Disabled ? QColor(0xb8, 0xb8, 0xb8) : colour_;
        if (mode == QIcon::Active || mode == QIcon::Selected)
            fill = fill.lighter(115);
        const qreal side = std::min(rect.width(), rect.height());
        // A centred square with a 6% margin: in a 120 by 100 rectangle the side is 100, so the
        // tile starts at 16, 6 and measures 88 by 88.
        const QRectF tile(rect.x() + (rect.width() - side) / 2.0 + side * 0.06,
                          rect.y() + (rect.height() - side) / 2.0 + side * 0.06, side * 0.88,
                          side * 0.88);
        QPainterPath path;
        path.addRoundedRect(tile, side * 0.2, side * 0.2);
        painter->fillPath(path, fill);
        QFont font = painter->font();
        font.setBold(true);
        // With a side of 32, one character gets 18 pixels and two get 13.
        font.setPixelSize(std::max(6, static_cast<int>(side * (symbol_.size() > 1 ? 0.42 : 0.58))));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(tile, Qt::AlignCenter, symbol_);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap pm(size * scale);
        // The pixmap holds size * scale device pixels; with the ratio set, the painter works in
        // logical units and paint takes the unscaled size.
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new GlyphEngine(symbol_, colour_); }

private:
    QString symbol_;
    QColor colour_;
};

} // namespace

QIcon GlyphIcon(const QString& symbol, const QColor& colour) {
    return QIcon(new GlyphEngine(symbol, colour));
}

} // namespace orvanel
