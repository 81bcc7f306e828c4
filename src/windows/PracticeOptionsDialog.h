#pragma once
// The Practice options dialog: the tempo ladder (start, target, step, choruses at each tempo)
// and the bars in which the metronome drops out (one bar every N bars, or a share drawn at
// random). Written to the settings at OK.

#include "practice/PracticeSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace orvanel {

class TfmPracticeOptions : public QDialog {
    Q_OBJECT
public:
    // choruses: how many the song has now, to say when the ladder stops short (0: not said).
    explicit TfmPracticeOptions(const PracticeSettings& s, QWidget* parent = nullptr,
                                int choruses = 0);

    // The settings shown (the weakest-first choice as given).
    PracticeSettings Settings() const;

private:
    void EnableFields();
    void SayWhereTheLadderStops();

    PracticeSettings given_;
    int choruses_;
    QLabel* lblLadderShort_;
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

// What to tell when the ladder is on and that many choruses end it before its target; empty
// otherwise.
QString LadderShortNote(const PracticeSettings& s, int choruses);

} // namespace orvanel
