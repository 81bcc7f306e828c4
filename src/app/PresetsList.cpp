/*
 * Turns a drag within the list into a request to move a row and changes no item itself. The press
 * point is stored when the button goes down, drags from elsewhere are refused on the way, and the
 * drop pairs the stored point with its own to emit moveRequested.
 */
#include "app/PresetsList.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace orvanel {

PresetsList::PresetsList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void PresetsList::DragMove(const QPoint& press, const QPoint& drop) {
    const QListWidgetItem* from = itemAt(press);
    const QListWidgetItem* to = itemAt(drop);
    if (from && to)
        emit moveRequested(row(from), row(to));
}

void PresetsList::mousePressEvent(QMouseEvent* event) {
    pressPoint_ = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void PresetsList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        QListWidget::dragEnterEvent(event);
    else
        event->ignore();
}

void PresetsList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this)
        QListWidget::dragMoveEvent(event);
    else
        event->ignore();
}

void PresetsList::dropEvent(QDropEvent* event) {
    // The window moves the item itself (and marks the order as changed): the view must not.
    if (event->source() == this)
        DragMove(pressPoint_, event->position().toPoint());
    // The drag's source also sees this action: a completed move would make the view remove the
    // dragged row itself.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

} // namespace orvanel
