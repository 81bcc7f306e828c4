#pragma once
// The lasting states kept at the right of the status bar (Band-in-a-Box out of reach, a library
// that cannot be saved): a short label with the whole explanation as its tooltip, so the
// messages of "Go !", "Played it" and the field hints keep the rest of the bar and the window
// keeps its width.

#include <QString>

class QLabel;
class QMainWindow;

namespace orvanel {

// Adds the badge to the window's status bar; style: a style sheet for the label, or empty.
QLabel* AddStatusBadge(QMainWindow* window, const char* name, const QString& shortText,
                       const QString& detail, const QString& style = {});

// A message the user may want to read again: shown in the status bar and kept whole as the
// bar's tooltip until the next one.
void ShowLastingMessage(QMainWindow* window, const QString& text);

} // namespace orvanel
