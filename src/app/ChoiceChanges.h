#pragma once
// The main window's choice widgets watched for a change: a combo box's choice, a tick box or a
// text box.

#include <QList>
#include <QObject>
#include <functional>

namespace orvanel {

// Calls act (in context) whenever one of the widgets changes.
void OnChoiceChange(const QList<QObject*>& widgets, QObject* context, std::function<void()> act);

} // namespace orvanel
