/*
 * Asks through Qt's modal dialogs: each question blocks until the user answers and hands the
 * answer back as a plain value. Nothing is kept between calls. A refusal has its own form per
 * question: no value for a text, an empty path for the program file, false for a confirmation and
 * Cancel for unsaved changes.
 */
#include "windows/UserPrompts.h"

#include "windows/Texts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace orvanel {

std::optional<QString> UserPrompts::AskText(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& initial) {
    bool ok = false;
    // getText gives an empty string on a cancel too, so ok alone tells a cancel from an empty text
    // confirmed with OK.
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString UserPrompts::AskBiabProgram(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, Tr("Band-in-a-Box was not found"), startFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("Biab (bbw.exe)");
    dialog.selectFile("bbw.exe");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void UserPrompts::ShowError(QWidget* parent, const QString& message) {
    // A message "cannot write x" is shown as "Cannot write x"; ShowInformation shows its message
    // as given.
    QMessageBox::critical(parent, QStringLiteral("Orvanel"), AsSentence(message));
}

void UserPrompts::ShowInformation(QWidget* parent, const QString& message) {
    QMessageBox::information(parent, QStringLiteral("Orvanel"), message);
}

bool UserPrompts::Confirm(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, QStringLiteral("Orvanel"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

SaveChoice UserPrompts::AskSaveChanges(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvanel"), Tr("Save changes ?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    // Closing the box counts as its escape button, so it ends here as well and the changes are
    // kept.
    default:
        return SaveChoice::Cancel;
    }
}

void UserPrompts::OpenUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace orvanel
