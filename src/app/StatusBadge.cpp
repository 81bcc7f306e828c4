/*
 * Puts two kinds of text in the main window's status bar: permanent labels, and messages whose
 * tooltip outlives them.
 */
#include "app/StatusBadge.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace orvanel {

QLabel* AddStatusBadge(QMainWindow* window, const char* name, const QString& shortText,
                       const QString& detail, const QString& style) {
    auto* badge = new QLabel(shortText, window);
    badge->setObjectName(name);
    badge->setToolTip(detail);
    if (!style.isEmpty())
        badge->setStyleSheet(style);
    // A permanent widget is not covered by the bar's passing messages, so the badge stays visible
    // beside them.
    window->statusBar()->addPermanentWidget(badge);
    return badge;
}

void ShowLastingMessage(QMainWindow* window, const QString& text) {
    window->statusBar()->showMessage(text);
    window->statusBar()->setToolTip(text);
}

} // namespace orvanel
