#pragma once
// The presets list: one item per preset (its caption, carrying the preset's ID), reordered by
// dragging an item onto another.

#include <QListWidget>

namespace orvanel {

class PresetsList : public QListWidget {
    Q_OBJECT
public:
    explicit PresetsList(QWidget* parent = nullptr);

    // A drag that started at press and ended at drop: asks to move the item under press to
    // the place of the item under drop; nothing when either point is on no item.
    void DragMove(const QPoint& press, const QPoint& drop);

signals:
    void moveRequested(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPoint pressPoint_;
};

} // namespace orvanel
