#pragma once
// The questions and messages the windows put to the user, and the pages they open. The
// program asks through Qt's standard dialogs; the window tests answer in their place.

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace orvanel {

// The answer to "Save changes ?": Cancel goes back to the editor with the changes kept.
enum class SaveChoice { Save, Discard, Cancel };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // A single-line input box; nothing when cancelled.
    virtual std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                           const QString& prompt, const QString& initial);
    // The open-file dialog that asks for Band-in-a-Box's program file, opened in startFolder
    // when one is given; empty when cancelled.
    virtual QString AskBiabProgram(QWidget* parent, const QString& startFolder = {});
    virtual void ShowError(QWidget* parent, const QString& message);
    // A message that something worked, with what the user should know about it.
    virtual void ShowInformation(QWidget* parent, const QString& message);
    // A confirmation box with Yes and No; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& question);
    // "Save changes ?" with Save, Discard and Cancel; Escape is Cancel.
    virtual SaveChoice AskSaveChanges(QWidget* parent);
    // Opens a web page, a local page or a new mail with the system's handler.
    virtual void OpenUrl(const QUrl& url);
};

} // namespace orvanel
