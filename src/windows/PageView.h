#pragma once
// One engraved page on paper white, drawn at the size the widget is given. Pages are SVG where
// Qt SVG is built (Linux), PNG where it is not (the Windows build): the Score window asks
// LilyPond for kScreenPages and shows whichever comes.

#include "export/Engraving.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <memory>

class QSvgRenderer;

namespace orvanel {

#ifdef ORVANEL_NO_QT_SVG
inline constexpr EngravedFormat kScreenPages = EngravedFormat::PngPages;
#else
inline constexpr EngravedFormat kScreenPages = EngravedFormat::SvgPages;
#endif

class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // An SVG or PNG page; a page that cannot be read shows as blank paper.
    void Load(const QByteArray& page);
    // The page's own size, in its units (SVG) or pixels (PNG).
    QSize PageSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
#ifndef ORVANEL_NO_QT_SVG
    std::unique_ptr<QSvgRenderer> svg_;
#endif
    QImage image_;
};

} // namespace orvanel
