#pragma once
// The instruments editor: keeps the instruments of the library (name, range, tone, the note
// about Band-in-a-Box) and picks the instrument the generator uses.

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace orvanel {

class TdmDB;
class UserPrompts;

// Number of entries in the range lists: octaves 1 to 11 of twelve tones.
inline constexpr int kRangeNoteCount = 132;

// How a stored note number shows in the range lists: tone name, then n div 12 + 1 ("C4" is 36).
QString RangeNoteName(int noteNumber);

class TfmInstruments : public QDialog {
    Q_OBJECT
public:
    // preselectedId: the main window's instrument, -1 for none; shown first when it exists.
    TfmInstruments(TdmDB& db, UserPrompts& prompts, std::int32_t preselectedId,
                   QWidget* parent = nullptr);

    // The ID of the current list row; with none current the first row's; -1 for an empty list.
    std::int32_t SelectedInstrument() const;

    // Escape and the close box ask about unsaved changes as Close does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillList();
    void FormShow();
    void ClearFields();
    void ShowCurrent(); // vtInstrumentsChange
    QString ValidateProblem() const;
    void SetUpdated();
    void AskSave();
    // "Save changes ?" when there are some; false when saving was wanted and failed.
    bool SaveIfWanted();
    void ShowChosen();
    void Store();
    // Runs a handler; a library failure is reported and leaves the window usable.
    void Guard(void (TfmInstruments::*handler)());
    void btnValidateClick();
    void btnNewClick();
    void btnDeleteClick();
    void btnCloseClick();
    std::int32_t RowId(int row) const;

    TdmDB& db_;
    UserPrompts& prompts_;
    std::int32_t preselectedId_;
    bool shown_ = false;
    bool modified_ = false;
    bool newEntry_ = true;
    bool holdFields_ = false;
    std::int32_t chosenId_ = -1; // last instrument shown or stored
    QString libraryLocked_;      // why nothing can be stored, empty when it can

    QListWidget* vtInstruments_;
    QLineEdit* edtInstName_;
    QComboBox* cbxRangeLow_;
    QComboBox* cbxRangeHigh_;
    QComboBox* cbxTone_;
    QLineEdit* edtMemoBiab_;
    QLabel* lblInstru_;
    QPushButton* btnNew_;
    QPushButton* btnDelete_;
    QPushButton* btnValidate_;
    QPushButton* btnClose_;
    QStatusBar* StatusBar1_;
};

// Shows the editor modally over parent with currentInstrumentId preselected and returns the
// instrument chosen when it closes (see SelectedInstrument; -1 when no instrument is left).
std::int32_t RunInstrumentsEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts,
                                  std::int32_t currentInstrumentId);

} // namespace orvanel
