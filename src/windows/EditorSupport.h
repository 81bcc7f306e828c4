#pragma once
// What the library editors share: the list paper, the focus rule, the question before
// deleting an entry that something still uses, and the plain report of a failed change.

#include <QString>
#include <exception>
#include <functional>

class QAbstractItemView;
class QEvent;
class QWidget;

namespace orvanel {

struct EntryUses;
class TdmDB;
class UserPrompts;

// The list's rows are drawn over the pale staff paper (FOND).
void ApplyListPaper(QAbstractItemView* list);

// Focus moves inside the active window; showing the window and activation changes (a message
// box coming and going) are not entering or leaving a control.
bool MovesWithinWindow(const QWidget* window, const QEvent* focusEvent);

// A library name as the questions quote it.
QString Quoted(const QString& name);

// True when the entry may go: nothing uses it, or the user agreed after being told what does.
bool ConfirmDelete(UserPrompts& prompts, QWidget* parent, const QString& entry,
                   const EntryUses& uses);

// Runs the editor's "Save changes ?" before it closes; true when it may close. A library
// failure is reported here: it never travels out of the window's event handler.
bool MayClose(UserPrompts& prompts, QWidget* editor, const std::function<bool()>& saveIfWanted);

// Why nothing an editor holds can be stored (a read-only library file), empty when it can.
// An editor keeps "Validate" off with this as its reason, and so never asks to save.
QString LibraryLockedReason(TdmDB& db);

// Why a change was not saved, shown to the user; what they typed stays in the window.
void ReportFailure(UserPrompts& prompts, QWidget* parent, const std::exception& failure);

} // namespace orvanel
