/*
 * Builds the Practice options form from the settings handed in and turns the widgets back into
 * settings when asked. The constructor fills the widgets first and connects them afterwards, so
 * the filling sets off none of its handlers. From then on a toggled box or button goes through
 * EnableFields, which works out what may be edited and ends by renewing the note about a ladder
 * that stops short. Settings() and Listening() start from the copies kept at construction and
 * overwrite what the widgets show, so a field without a widget comes back as it was given. Nothing
 * is stored here; that is left to the caller.
 */
#include "windows/PracticeOptionsDialog.h"

#include "practice/TempoLadder.h"
#include "windows/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace orvanel {
namespace {

// The range is set before the value because a new spin box runs from 0 to 99 and would cut a tempo
// such as 140 to 99. A stored value outside the bounds is shown as the nearest bound, and that
// bound is what Settings() then returns.
QSpinBox* NumberBox(QWidget* parent, const char* name, int low, int high, int value,
                    const QString& suffix = {}) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(std::clamp(value, low, high));
    box->setSuffix(suffix);
    // As the tempo box does: a number beyond a bound becomes that bound.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

} // namespace

// Gives an empty text when the ladder is off or when LadderStopsShortAt finds no early stop, and
// SayWhereTheLadderStops hides its label on an empty text. The three arg calls fill %1, %2 and %3
// in turn, so a translation may reorder the markers but must keep all three.
QString LadderShortNote(const PracticeSettings& s, int choruses) {
    if (!s.LadderOn)
        return {};
    const std::optional<int> stop = LadderStopsShortAt(s.Ladder, choruses);
    if (!stop)
        return {};
    return Tr("With %1 choruses the tempo ladder stops at %2, before its target of %3")
        .arg(choruses)
        .arg(*stop)
        .arg(s.Ladder.Target);
}

TfmPracticeOptions::TfmPracticeOptions(const PracticeSettings& s, QWidget* parent, int choruses,
                                       const ListeningSettings& listening, InputLists inputs)
    : QDialog(parent), given_(s), choruses_(choruses), listening_(listening),
      inputs_(std::move(inputs)) {
    setObjectName("TfmPracticeOptions");
    setWindowTitle(Tr("Practice options"));

    // The ladder's tempi have the tempo box's bounds.
    chkLadder_ = new QCheckBox(Tr("Climb the tempo as the choruses repeat"), this);
    chkLadder_->setObjectName("chkLadder");
    chkLadder_->setChecked(s.LadderOn);
    edtStart_ = NumberBox(this, "edtStart", kSlowestTempo, kFastestTempo, s.Ladder.Start);
    edtTarget_ = NumberBox(this, "edtTarget", kSlowestTempo, kFastestTempo, s.Ladder.Target);
    // The largest step leads from the slowest tempo to the fastest in one go; the smallest is 1,
    // so a step of 0 cannot be entered.
    edtStep_ = NumberBox(this, "edtStep", 1, kFastestTempo - kSlowestTempo, s.Ladder.Step);
    edtChoruses_ = NumberBox(this, "edtChoruses", 1, 999, s.Ladder.ChorusesPerStep);
    auto* ladder = new QGroupBox(Tr("Tempo ladder"), this);
    auto* ladderBox = new QVBoxLayout(ladder);
    auto* ladderForm = new QFormLayout;
    ladderBox->addLayout(ladderForm);
    ladderForm->addRow(chkLadder_);
    ladderForm->addRow(Tr("Start tempo:"), edtStart_);
    ladderForm->addRow(Tr("Target tempo:"), edtTarget_);
    ladderForm->addRow(Tr("Step:"), edtStep_);
    ladderForm->addRow(Tr("Choruses at each tempo:"), edtChoruses_);
    // Closed over what is heard: the thresholds of a clean chorus.
    chkClean_ = new QCheckBox(Tr("Step up only after a clean chorus (when listening)"), this);
    chkClean_->setObjectName("chkClean");
    chkClean_->setChecked(s.LadderCleanOnly);
    // Both thresholds are doubles cut to whole numbers for their boxes: 87.5 is shown as 87, and
    // Settings() gives back 87.0.
    edtCleanPercent_ =
        NumberBox(this, "edtCleanPercent", 1, 100, static_cast<int>(s.Clean.MinRightPercent), " %");
    edtCleanMs_ =
        NumberBox(this, "edtCleanMs", 1, 1000, static_cast<int>(s.Clean.MaxMedianOffsetMs), " ms");
    ladderForm->addRow(chkClean_);
    ladderForm->addRow(Tr("Clean: notes right at least"), edtCleanPercent_);
    ladderForm->addRow(Tr("and median timing within"), edtCleanMs_);
    lblLadderShort_ = new QLabel(this);
    lblLadderShort_->setObjectName("lblLadderShort");
    lblLadderShort_->setWordWrap(true);
    lblLadderShort_->setStyleSheet("color: #a05000;");
    // Below the form, not in a row of it: a form row's height does not follow its wrapped
    // lines, and the note was cut.
    ladderBox->addWidget(lblLadderShort_);

    rbNoMute_ = new QRadioButton(Tr("Always on"), this);
    rbNoMute_->setObjectName("rbNoMute");
    rbMuteEvery_ = new QRadioButton(Tr("Silent for one bar every"), this);
    rbMuteEvery_->setObjectName("rbMuteEvery");
    rbMuteShare_ = new QRadioButton(Tr("Silent at random in"), this);
    rbMuteShare_->setObjectName("rbMuteShare");
    edtEvery_ = NumberBox(this, "edtEvery", 2, 64, s.Muted.Every);
    edtEvery_->setSuffix(" " + Tr("bars"));
    edtShare_ = NumberBox(this, "edtShare", 1, 100, s.Muted.SharePercent, " %");
    (s.Muted.Kind == MutedBarsKind::EveryN        ? rbMuteEvery_
     : s.Muted.Kind == MutedBarsKind::RandomShare ? rbMuteShare_
                                                  : rbNoMute_)
        ->setChecked(true);
    auto* muted = new QGroupBox(Tr("Metronome"), this);
    auto* mutedGrid = new QGridLayout(muted);
    // Radio buttons exclude one another when they share a parent. Adding these three to the grid
    // moves them from the dialog into the group box, which keeps them apart from the two buttons
    // that choose the kind of input.
    mutedGrid->addWidget(rbNoMute_, 0, 0);
    mutedGrid->addWidget(rbMuteEvery_, 1, 0);
    mutedGrid->addWidget(edtEvery_, 1, 1);
    mutedGrid->addWidget(rbMuteShare_, 2, 0);
    mutedGrid->addWidget(edtShare_, 2, 1);
    mutedGrid->addWidget(new QLabel(Tr("of the bars"), this), 2, 2);
    mutedGrid->setColumnStretch(3, 1);

    auto* note = new QLabel(Tr("For the preview, the audio render and the MIDI export; the "
                               "Band-in-a-Box song keeps one tempo and its own metronome."),
                            this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Ok)->setText(Tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ladder);
    layout->addWidget(muted);
    layout->addWidget(MakeListeningGroup());
    layout->addWidget(note);
    layout->addWidget(buttons);

    // The casts give the braced list a single element type, which the loop needs. Changing the
    // radio choice toggles two buttons and so runs EnableFields twice; it works from the widgets'
    // present state alone, so the repeat changes nothing.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(chkLadder_), static_cast<QAbstractButton*>(rbNoMute_),
          static_cast<QAbstractButton*>(rbMuteEvery_), static_cast<QAbstractButton*>(rbMuteShare_)})
        connect(b, &QAbstractButton::toggled, this, [this] { EnableFields(); });
    // These four numbers feed the note directly; the ladder's check box reaches it through
    // EnableFields.
    for (QSpinBox* box : {edtStart_, edtTarget_, edtStep_, edtChoruses_})
        connect(box, &QSpinBox::valueChanged, this, [this] { SayWhereTheLadderStops(); });
    connect(chkClean_, &QAbstractButton::toggled, this, [this] { EnableFields(); });
    // Run once by hand, since the widgets were filled before they were connected and no signal has
    // set the starting state.
    EnableFields();
}

// Reads listening_ and inputs_, which the constructor has set before its body runs. The group it
// returns is placed in the dialog's layout by the constructor.
QWidget* TfmPracticeOptions::MakeListeningGroup() {
    auto* group = new QGroupBox(Tr("Listening"), this);
    auto* form = new QVBoxLayout(group);
    // This early return leaves the listening widgets null. EnableFields and Listening() test
    // chkListen_ for that, so the other listening widgets must be made whenever chkListen_ is.
    if (!inputs_.Available) {
        form->addWidget(new QLabel(Tr("Listening is not part of this build."), this));
        return group;
    }
    chkListen_ = new QCheckBox(Tr("Listen to what I play while the preview plays"), this);
    chkListen_->setObjectName("chkListen");
    chkListen_->setChecked(listening_.On);
    rbMidi_ = new QRadioButton(Tr("MIDI instrument"), this);
    rbMidi_->setObjectName("rbMidi");
    rbSound_ = new QRadioButton(Tr("Microphone or line input"), this);
    rbSound_->setObjectName("rbSound");
    (listening_.Kind == InputKind::Sound ? rbSound_ : rbMidi_)->setChecked(true);
    cbxInput_ = new QComboBox(this);
    cbxInput_->setObjectName("cbxInput");
    lblNoInput_ = new QLabel(this);
    lblNoInput_->setObjectName("lblNoInput");
    lblNoInput_->setWordWrap(true);
    lblNoInput_->setStyleSheet("color: #b01010;");
    chkRecordTake_ = new QCheckBox(Tr("Keep each take beside the practice log"), this);
    chkRecordTake_->setObjectName("chkRecordTake");
    chkRecordTake_->setChecked(listening_.RecordTake);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbMidi_);
    kinds->addWidget(rbSound_);
    kinds->addStretch(1);
    auto* input = new QFormLayout;
    input->addRow(Tr("Input:"), cbxInput_);
    form->addWidget(chkListen_);
    form->addLayout(kinds);
    form->addLayout(input);
    form->addWidget(lblNoInput_);
    form->addWidget(chkRecordTake_);
    // Needs the kind already checked and both the input box and the label already made, since it
    // reads the first and writes to the others.
    ListInputs();
    // The two kinds exclude each other, so any switch toggles rbMidi_ and one connection sees both
    // directions. The list is filled before EnableFields runs because the input box is enabled
    // only when it has entries.
    connect(rbMidi_, &QAbstractButton::toggled, this, [this] {
        ListInputs();
        EnableFields();
    });
    connect(chkListen_, &QAbstractButton::toggled, this, [this] { EnableFields(); });
    return group;
}

// The inputs of the kind chosen, the remembered one selected; none is said plainly.
void TfmPracticeOptions::ListInputs() {
    const bool midi = rbMidi_->isChecked();
    const std::vector<std::string>& names = midi ? inputs_.Midi : inputs_.Sound;
    // listening_ does not change while the dialog is open, so going to the other kind and back
    // selects the input given at construction again.
    const std::string& remembered = midi ? listening_.MidiInput : listening_.SoundInput;
    cbxInput_->clear();
    for (const std::string& name : names)
        cbxInput_->addItem(FromUtf8(name));
    // findText gives -1 for a name that is not in the list, and the first entry is then selected.
    // With an empty list, asking for index 0 leaves nothing selected.
    const int at = cbxInput_->findText(FromUtf8(remembered));
    cbxInput_->setCurrentIndex(at >= 0 ? at : 0);
    const std::string& none = midi ? inputs_.NoMidi : inputs_.NoSound;
    lblNoInput_->setText(names.empty() ? AsSentence(Tr(none.c_str())) : QString());
    lblNoInput_->setVisible(names.empty());
}

void TfmPracticeOptions::SayWhereTheLadderStops() {
    // Takes the settings from the widgets, not from given_, so the note follows numbers that have
    // not been confirmed with OK. Settings() reads nearly all the widgets, so this may run only
    // once they exist.
    const QString note = LadderShortNote(Settings(), choruses_);
    lblLadderShort_->setText(note);
    lblLadderShort_->setVisible(!note.isEmpty());
}

// Recomputes each state from the check boxes and radio buttons, so it can be called at any time
// after construction and in any order of clicks. Disabling a field leaves its value alone.
void TfmPracticeOptions::EnableFields() {
    for (QSpinBox* box : {edtStart_, edtTarget_, edtStep_, edtChoruses_})
        box->setEnabled(chkLadder_->isChecked());
    edtEvery_->setEnabled(rbMuteEvery_->isChecked());
    edtShare_->setEnabled(rbMuteShare_->isChecked());
    chkClean_->setEnabled(chkLadder_->isChecked());
    // The clean thresholds count only when the ladder is on and also waits for a clean chorus,
    // hence both conditions.
    for (QSpinBox* box : {edtCleanPercent_, edtCleanMs_})
        box->setEnabled(chkLadder_->isChecked() && chkClean_->isChecked());
    if (chkListen_) {
        const bool on = chkListen_->isChecked();
        for (QWidget* w :
             std::initializer_list<QWidget*>{rbMidi_, rbSound_, cbxInput_, chkRecordTake_})
            w->setEnabled(on);
        // Must come after the loop, which enables the input box along with the others: a box
        // without entries stays disabled even while listening is on.
        cbxInput_->setEnabled(on && cbxInput_->count() > 0);
    }
    SayWhereTheLadderStops();
}

// Disabled fields are read as well, so the ladder's numbers survive being switched off.
PracticeSettings TfmPracticeOptions::Settings() const {
    PracticeSettings s = given_;
    s.LadderOn = chkLadder_->isChecked();
    // The values go in by position: start, target, step, choruses at each tempo. Their order must
    // match the fields of the ladder type. The same holds for Clean below, the percentage first
    // and the milliseconds second.
    s.Ladder = {edtStart_->value(), edtTarget_->value(), edtStep_->value(), edtChoruses_->value()};
    s.Muted.Kind = rbMuteEvery_->isChecked()   ? MutedBarsKind::EveryN
                   : rbMuteShare_->isChecked() ? MutedBarsKind::RandomShare
                                               : MutedBarsKind::None;
    s.Muted.Every = edtEvery_->value();
    s.Muted.SharePercent = edtShare_->value();
    s.LadderCleanOnly = chkClean_->isChecked();
    s.Clean = {static_cast<double>(edtCleanPercent_->value()),
               static_cast<double>(edtCleanMs_->value())};
    return s;
}

ListeningSettings TfmPracticeOptions::Listening() const {
    // Only the name for the chosen kind is overwritten below; the name remembered for the other
    // kind comes back as given. Without listening widgets the whole copy is returned untouched.
    ListeningSettings l = listening_;
    if (!chkListen_)
        return l;
    l.On = chkListen_->isChecked();
    l.Kind = rbSound_->isChecked() ? InputKind::Sound : InputKind::Midi;
    // An input not present now stays remembered until another is chosen.
    if (cbxInput_->count() > 0)
        (l.Kind == InputKind::Midi ? l.MidiInput : l.SoundInput) =
            cbxInput_->currentText().toStdString();
    l.RecordTake = chkRecordTake_->isChecked();
    return l;
}

} // namespace orvanel
