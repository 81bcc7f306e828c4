#pragma once
// The Practice options dialog: the tempo ladder (start, target, step, choruses at each tempo)
// and the bars in which the metronome drops out (one bar every N bars, or a share drawn at
// random). Written to the settings at OK.

#include "practice/PracticeSettings.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace orvanel {

class TfmPracticeOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfmPracticeOptions(const PracticeSettings& s, QWidget* parent = nullptr);

    // The settings shown (the weakest-first choice as given).
    PracticeSettings Settings() const;

private:
    void EnableFields();

    PracticeSettings given_;
    QCheckBox* chkLadder_;
    QSpinBox* edtStart_;
    QSpinBox* edtTarget_;
    QSpinBox* edtStep_;
    QSpinBox* edtChoruses_;
    QRadioButton* rbNoMute_;
    QRadioButton* rbMuteEvery_;
    QRadioButton* rbMuteShare_;
    QSpinBox* edtEvery_;
    QSpinBox* edtShare_;
};

} // namespace orvanel
