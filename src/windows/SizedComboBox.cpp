#include "windows/SizedComboBox.h"

#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <algorithm>

namespace orvanel {

SizedComboBox::SizedComboBox(int characters, QWidget* parent)
    : QComboBox(parent), characters_(characters) {}

void SizedComboBox::SetItemIconSize(QSize size) {
    itemIconSize_ = size;
    updateGeometry();
    update();
}

QSize SizedComboBox::ItemIconSize() const {
    return itemIconSize_.isValid() ? itemIconSize_ : iconSize();
}

// The popup is seen only through here, so it gets the items' icon size as it opens (nothing
// to do when the size has not changed).
void SizedComboBox::showPopup() {
    if (itemIconSize_.isValid())
        setIconSize(itemIconSize_);
    QComboBox::showPopup();
}

void SizedComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    option->iconSize = ItemIconSize();
}

QSize SizedComboBox::sizeHint() const {
    const QFontMetrics& metrics = fontMetrics();
    const QSize icon = ItemIconSize();
    // Room for the characters and the icon beside them, as tall as a line or the icon.
    const QSize contents(characters_ * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() +
                             4,
                         std::max({qCeil(QFontMetricsF(metrics).height()), 14, icon.height()}) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize SizedComboBox::minimumSizeHint() const {
    return sizeHint();
}

} // namespace orvanel
