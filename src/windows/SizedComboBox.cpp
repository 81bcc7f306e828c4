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
    if (popupMade_)
        setIconSize(size);
    updateGeometry();
    update();
}

QSize SizedComboBox::ItemIconSize() const {
    return itemIconSize_.isValid() ? itemIconSize_ : iconSize();
}

void SizedComboBox::showPopup() {
    popupMade_ = true;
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
