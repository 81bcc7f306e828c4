#pragma once
// The Circles dialog: the kind of circle the circle's "Go !" plays, the order and choice of
// the tonics of a custom circle, and the silent bars between two scales.

#include "store/RememberedSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvanel {

class TdmDB;

class TfmCycles : public QDialog {
    Q_OBJECT
public:
    TfmCycles(TdmDB& db, int silenceBars, QWidget* parent = nullptr);

    // The number in the silences field.
    int SilenceBars() const;
    // The custom list as shown (order and check marks).
    std::vector<CircleEntry> CustomList() const;

    void ValidateButtons();

private:
    void FillList(const std::vector<CircleEntry>& entries);
    void cbxCyclesSelect();
    void MoveFocusedRow(int delta);
    void btnOKClick();

    TdmDB& db_;
    QLineEdit* edtSilences_;
    QComboBox* cbxCycles_;
    QCheckBox* chkRandomOrder_;
    QListWidget* vtCycles_;
    QPushButton* btnUp_;
    QPushButton* btnDown_;
    QPushButton* btnReinit_;
    QPushButton* btnCancel_;
    QPushButton* btnOK_;
};

} // namespace orvanel
