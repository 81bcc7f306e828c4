/*
 * Sets the window's smallest size and widens it to show the whole toolbar.
 */
#include "app/WindowFit.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolBar>
#include <algorithm>

namespace orvanel {

void FitWindow(QMainWindow* window, QToolBar* toolbar) {
    // The layout is brought up to date first, so that the size hint counts controls added just
    // before.
    window->layout()->activate();
    const QSize least = window->minimumSizeHint();
    window->setMinimumSize(least);
    const int margins =
        window->layout()->contentsMargins().left() + window->layout()->contentsMargins().right();
    const int wide = toolbar ? toolbar->sizeHint().width() + margins : 0;
    // The size only grows: width 800, least 640 and toolbar 900 give 900.
    window->resize(std::max({window->width(), least.width(), wide}),
                   std::max(window->height(), least.height()));
}

} // namespace orvanel
