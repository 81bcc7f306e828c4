#pragma once
// The Schemas editor: the library's schemas, each a name, an upward and a downward figure
// and the step of each walk. Changes are written when the user validates them.

#include "store/LibraryRows.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;

namespace orvanel {

class TdmDB;
class UserPrompts;

class TfmSchemas : public QDialog {
    Q_OBJECT
public:
    TfmSchemas(TdmDB& db, UserPrompts& prompts, QWidget* parent = nullptr);

    bool Modified() const { return modified_; }
    bool NewEntry() const { return newEntry_; }

    // Close, Escape and the close box ask about unsaved changes first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeField(const char* name, const QString& hint);
    QPushButton* MakeButton(const char* name, const char* caption, int picture);
    void LayOut();

    void FormShow();
    void vtSchemasChange();
    void vtSchemasEnter();
    void SetUpdated();
    void UpdateValidate();
    QString ValidateProblem() const;
    Bytes StoredFigure(const QLineEdit* field) const;
    void CheckSchema(QLineEdit* field);
    void CheckStep(QLineEdit* field);
    void ShowStatus(const QString& text);
    void btnNewClick();
    void btnDuplicateClick();
    void btnDeleteClick();
    void btnValidateClick();
    // Runs a handler; a library failure is shown and the window goes on.
    void Guard(void (TfmSchemas::*handler)());

    void ClearFields();
    void AskSave();
    // "Save changes ?" when there are some; false when the user wanted them saved and that
    // failed (the fields keep what was typed).
    bool SaveIfWanted();
    void MirrorFigure(QLineEdit* source, QLineEdit* target);
    // Makes a list row current (or none) without the change handler running.
    void SetCurrentQuietly(QListWidgetItem* item);

    TdmDB& db_;
    UserPrompts& prompts_;
    bool modified_ = false;
    bool newEntry_ = true;
    bool holdFields_ = false;
    QString libraryLocked_; // why nothing can be stored, empty when it can

    QListWidget* vtSchemas_;
    QLineEdit* edtName_;
    QLineEdit* edtUpSchema_;
    QLineEdit* edtUpStep_;
    QLineEdit* edtDownSchema_;
    QLineEdit* edtDownStep_;
    QPushButton* btnNew_;
    QPushButton* btnDuplicate_;
    QPushButton* btnDelete_;
    QPushButton* btnValidate_;
    QPushButton* btnClose_;
    QStatusBar* StatusBar1_;
};

// Opens the editor modally; the library is changed as the user validates.
void RunSchemasEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts);

} // namespace orvanel
