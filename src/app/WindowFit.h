#pragma once
// The main window's size: never below what its controls need side by side, and at least as
// wide as the whole toolbar, so no action hides behind the toolbar's overflow arrow.

class QMainWindow;
class QToolBar;

namespace orvanel {

// Called once the window holds all its controls and actions.
void FitWindow(QMainWindow* window, QToolBar* toolbar);

} // namespace orvanel
