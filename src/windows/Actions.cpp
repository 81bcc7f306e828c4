/*
 * Builds an action whose caption and hint are translated here, so callers pass untranslated
 * strings; the parent owns the result.
 */
#include "windows/Actions.h"

#include "windows/Texts.h"

#include <QAction>

namespace orvanel {

QAction* MakeAction(QObject* parent, const char* name, const char* caption, const char* hint,
                    const QIcon& icon) {
    auto* a = new QAction(icon, Tr(caption), parent);
    a->setObjectName(name);
    a->setToolTip(Tr(hint));
    a->setStatusTip(Tr(hint));
    return a;
}

} // namespace orvanel
