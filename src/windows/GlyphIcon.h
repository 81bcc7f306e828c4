#pragma once
// Toolbar and button pictures drawn at whatever size and pixel ratio the screen asks for, so
// they stay sharp on high-density screens without shipping bitmaps per scale.

#include <QColor>
#include <QIcon>
#include <QString>

namespace orvanel {

// A rounded tile of the given colour with a white symbol (one or two characters) on it.
QIcon GlyphIcon(const QString& symbol, const QColor& colour);

} // namespace orvanel
