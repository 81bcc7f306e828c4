/*
 * Shows one page, which Load turns into a QImage or an SVG renderer according to its first bytes.
 * PageSize and paintEvent both try the SVG first, then the image.
 */
#include "windows/PageView.h"

#include <QPainter>
#ifndef ORVANEL_NO_QT_SVG
#include <QSvgRenderer>
#endif

namespace orvanel {

namespace {

bool IsPng(const QByteArray& page) {
    return page.startsWith("\x89PNG");
}

} // namespace

PageView::PageView(QWidget* parent) : QWidget(parent) {
    // LilyPond's pages are transparent: paper white under them.
    setAutoFillBackground(true);
    QPalette paper = palette();
    paper.setColor(QPalette::Window, Qt::white);
    setPalette(paper);
}

// Defined here because unique_ptr needs the complete QSvgRenderer to delete it.
PageView::~PageView() = default;

void PageView::Load(const QByteArray& page) {
    // Each load replaces both forms, so the previous page cannot show through.
    image_ = IsPng(page) ? QImage::fromData(page, "PNG") : QImage();
#ifndef ORVANEL_NO_QT_SVG
    svg_.reset(IsPng(page) ? nullptr : new QSvgRenderer(page));
#endif
    update();
}

QSize PageView::PageSize() const {
#ifndef ORVANEL_NO_QT_SVG
    if (svg_ && svg_->isValid())
        return svg_->defaultSize();
#endif
    return image_.size();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
#ifndef ORVANEL_NO_QT_SVG
    if (svg_ && svg_->isValid()) {
        svg_->render(&painter, rect());
        return;
    }
#endif
    if (!image_.isNull())
        painter.drawImage(rect(), image_);
}

} // namespace orvanel
