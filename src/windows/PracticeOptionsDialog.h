#pragma once
// The Practice options dialog: the tempo ladder (start, target, step, choruses at each tempo,
// and whether it steps up only after a clean chorus heard), the bars in which the metronome
// drops out (one bar every N bars, or a share drawn at random), and listening (on or off, the
// input played into, a take kept). Written to the settings at OK.

#include "practice/ListeningSettings.h"
#include "practice/PracticeSettings.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace orvanel {

// The inputs present when the dialog opens; a build without listening has none to offer.
struct InputLists {
    bool Available = false;
    std::vector<std::string> Midi, Sound;
    // What to say when a kind has none (the listening layer's words).
    std::string NoMidi, NoSound;
};

class TfmPracticeOptions : public QDialog {
    Q_OBJECT
public:
    // choruses: how many the song has now, to say when the ladder stops short (0: not said).
    explicit TfmPracticeOptions(const PracticeSettings& s, QWidget* parent = nullptr,
                                int choruses = 0, const ListeningSettings& listening = {},
                                InputLists inputs = {});

    // The settings shown (the weakest-first choice as given).
    PracticeSettings Settings() const;
    ListeningSettings Listening() const;

private:
    QWidget* MakeListeningGroup();
    void EnableFields();
    void SayWhereTheLadderStops();
    void ListInputs();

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
    QCheckBox* chkClean_;
    QSpinBox* edtCleanPercent_;
    QSpinBox* edtCleanMs_;
    ListeningSettings listening_;
    InputLists inputs_;
    QCheckBox* chkListen_ = nullptr;
    QRadioButton* rbMidi_ = nullptr;
    QRadioButton* rbSound_ = nullptr;
    QComboBox* cbxInput_ = nullptr;
    QLabel* lblNoInput_ = nullptr;
    QCheckBox* chkRecordTake_ = nullptr;
};

// What to tell when the ladder is on and that many choruses end it before its target; empty
// otherwise.
QString LadderShortNote(const PracticeSettings& s, int choruses);

} // namespace orvanel
