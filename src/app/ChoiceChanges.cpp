/*
 * Ties one action to the change signal that fits each widget's type; a widget of another type is
 * passed over.
 */
#include "app/ChoiceChanges.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace orvanel {

// Qt drops these connections when context is destroyed, so act is not called after that.
void OnChoiceChange(const QList<QObject*>& widgets, QObject* context, std::function<void()> act) {
    for (QObject* w : widgets) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            QObject::connect(combo, &QComboBox::currentIndexChanged, context, act);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QObject::connect(button, &QAbstractButton::toggled, context, act);
        else if (auto* box = qobject_cast<QLineEdit*>(w))
            QObject::connect(box, &QLineEdit::textChanged, context, act);
    }
}

} // namespace orvanel
