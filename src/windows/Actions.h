#pragma once
// Window actions as every window builds them: an object name, a translated caption and a
// translated hint shown as tooltip and in the status bar.

#include <QIcon>

class QAction;
class QObject;

namespace orvanel {

QAction* MakeAction(QObject* parent, const char* name, const char* caption, const char* hint,
                    const QIcon& icon = {});

} // namespace orvanel
