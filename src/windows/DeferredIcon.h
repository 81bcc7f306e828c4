#pragma once
// Icons made when they are first drawn: a window can be shown before pictures that are not yet
// in sight (a list's closed items, a toolbar's overflow button) are decoded or drawn.

#include <QIcon>
#include <QProxyStyle>
#include <functional>

namespace orvanel {

// An icon that calls `make` the first time it is painted or measured, and is that icon from then
// on (copies included: `make` runs once).
QIcon DeferredIcon(std::function<QIcon()> make);

// The platform's style (or the one asked for with -style), except that the pictures of a
// toolbar's overflow button, which decode image files and show only when the toolbar is cut,
// are made when first drawn. For QApplication::setStyle, before the first window.
class DeferringStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace orvanel
