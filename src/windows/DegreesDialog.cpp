/*
 * Edits a scale as the semitone steps between its degrees. A scale of n notes uses n - 1 fields;
 * the last step is not typed but worked out as 12 minus their sum, so that the scale ends on the
 * octave. Changes to the name, note count, degree or fields lead to SetValidate, which turns
 * ValidateProblem's answer into the state of the button. Choosing a degree can refill the fields
 * with a rotation of the steps given to SetRotationSource. Once accepted, the caller reads the
 * result through GetSteps, ScaleName and Degree.
 */
#include "windows/DegreesDialog.h"

#include "store/LibraryStore.h"
#include "windows/Texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orvanel {
namespace {

constexpr std::array<const char*, kMaxNotes> kNumerals = {"I",   "II",   "III", "IV", "V",  "VI",
                                                          "VII", "VIII", "IX",  "X",  "XI", "XII"};
// Where the degree labels and the interval fields sit in the degrees panel.
constexpr std::array<int, kMaxNotes> kLabelX = {2,   42,  82,  124, 164, 204,
                                                244, 284, 324, 364, 404, 444};
constexpr std::array<int, kIntervalFields> kFieldX = {24,  64,  106, 146, 186, 226,
                                                      266, 306, 346, 386, 426};
constexpr int kLabelWidth = 20;
constexpr int kFieldWidth = 16;
constexpr int kDegreesHeight = 24;
constexpr int kSemiTonesWidth = 467;
// An index into the note counts, which start at kMinNotes, so it has to move if kMinNotes does.
constexpr int kDefaultNotesIndex = 7; // "11"

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A typed character the interval fields refuse: any printable key but a digit.
bool RefusedInInterval(const QKeyEvent* key) {
    // Keys without text, such as the arrows, are not refused.
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    // Backspace (8) and Return (13) are not let through by the control character test but left to
    // IsDigitKey.
    const char32_t c = text.at(0).unicode();
    if ((c < 32 || c == 127) && c != 8 && c != 13)
        return false; // Tab, Escape, Delete keep their usual meaning
    return !IsDigitKey(c);
}

} // namespace

QString DegreeNumeral(int degree) {
    if (degree < 0 || degree >= kMaxNotes)
        return {};
    return QString::fromLatin1(kNumerals[static_cast<std::size_t>(degree)]);
}

// Starts the steps at another degree and wraps round: 2 2 1 2 2 2 1 by 1 gives 2 1 2 2 2 1 2. The
// sum does not change, and an empty list gives an empty list.
TArrayByte RotatedSteps(const TArrayByte& steps, std::size_t by) {
    TArrayByte out;
    for (std::size_t k = 0; k < steps.size(); ++k)
        out.push_back(steps[(by + k) % steps.size()]);
    return out;
}

TfmDegrees::TfmDegrees(QWidget* parent) : QDialog(parent) {
    setObjectName("TfmDegrees");
    setWindowTitle(Tr("Degrees of the scale"));
    setWindowFlag(Qt::Tool);

    edtScaleName_ = new QLineEdit(this);
    edtScaleName_->setObjectName("edtScaleName");
    edtScaleName_->installEventFilter(this);

    cbxNotesCount_ = new QComboBox(this);
    cbxNotesCount_->setObjectName("cbxNotesCount");
    for (int n = kMinNotes; n <= kMaxNotes; ++n)
        cbxNotesCount_->addItem(QString::number(n));
    // Adding items selects the first one; -1 marks that no count has been given, which showEvent
    // looks for.
    cbxNotesCount_->setCurrentIndex(-1);

    lblModeDegree_ = new QLabel(Tr("Degree :"), this);
    lblModeDegree_->setObjectName("lblModeDegree");
    cbxModeDegree_ = new QComboBox(this);
    cbxModeDegree_->setObjectName("cbxModeDegree");
    cbxModeDegree_->setMinimumWidth(70);

    pnlSemiTones_ = new QWidget(this);
    pnlSemiTones_->setObjectName("pnlSemiTones");
    pnlSemiTones_->setFixedWidth(kSemiTonesWidth);
    pnlDegrees_ = new QWidget(pnlSemiTones_);
    pnlDegrees_->setObjectName("pnlDegrees");
    // The panel starts at full width; AdjustPanel narrows it, and the numerals and fields beyond
    // its edge are clipped from view.
    pnlDegrees_->setGeometry(0, 0, kLabelX.back() + kLabelWidth, kDegreesHeight);
    for (std::size_t d = 0; d < kLabelX.size(); ++d) {
        auto* label = new QLabel(QString::fromLatin1(kNumerals[d]), pnlDegrees_);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(kLabelX[d], 2, kLabelWidth, kDegreesHeight - 4);
    }
    auto* digit = new QRegularExpressionValidator(QRegularExpression("[0-9]"), this);
    for (std::size_t k = 0; k < edtDeg_.size(); ++k) {
        auto* field = new QLineEdit("1", pnlDegrees_);
        field->setObjectName(QString("edtDeg%1").arg(k));
        // The validator keeps typing to one digit; the room for two lets a loaded step of 10 to
        // 12 (a rotated last step) show whole, so it is never cut to its first digit.
        field->setMaxLength(2);
        field->setValidator(digit);
        field->setAlignment(Qt::AlignCenter);
        field->setTextMargins(0, 0, 0, 0);
        // Two pixels wider, up to the next numeral, so that a loaded step of two digits shows
        // whole.
        field->setGeometry(kFieldX[k], 1, kFieldWidth + 2, kDegreesHeight - 2);
        field->installEventFilter(this);
        // textEdited reports the user's edits but not setText, so code that fills a field calls
        // SetValidate itself.
        connect(field, &QLineEdit::textEdited, this, [this] { SetValidate(); });
        edtDeg_[k] = field;
    }
    auto* semiTonesCaption = new QLabel(Tr("Number of semitones between degrees"), pnlSemiTones_);
    semiTonesCaption->setAlignment(Qt::AlignCenter);
    semiTonesCaption->setGeometry(0, kDegreesHeight + 4, kSemiTonesWidth,
                                  semiTonesCaption->sizeHint().height());
    pnlSemiTones_->setFixedHeight(semiTonesCaption->geometry().bottom() + 4);

    lblTotal_ = new QLabel(this);
    lblTotal_->setObjectName("lblTotal");
    lblTotal_->setAlignment(Qt::AlignCenter);

    btnValidate_ = new QPushButton(Tr("Validate"), this);
    btnValidate_->setObjectName("btnValidate");
    btnValidate_->setEnabled(false);
    btnCancel_ = new QPushButton(Tr("Cancel"), this);
    btnCancel_->setObjectName("btnCancel");
    // Enter confirms only from the name field, under the same rule as "Validate".
    for (QPushButton* b : {btnValidate_, btnCancel_})
        b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Tr("Caption :"), this), 0, 0);
    fields->addWidget(edtScaleName_, 0, 1, 1, 4);
    fields->addWidget(new QLabel(Tr("Notes count:"), this), 1, 0);
    fields->addWidget(cbxNotesCount_, 1, 1);
    fields->addWidget(lblModeDegree_, 1, 2, Qt::AlignRight);
    fields->addWidget(cbxModeDegree_, 1, 3);
    fields->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnValidate_);
    buttons->addWidget(btnCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(pnlSemiTones_, 0, Qt::AlignHCenter);
    layout->addWidget(lblTotal_);
    layout->addLayout(buttons);
    // The window follows its layout's size, so it also adapts when ShowDegreeChoice hides or shows
    // the degree.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(edtScaleName_, &QLineEdit::textChanged, this, [this] { SetValidate(); });
    // activated fires for the user's choices only, so ShowSteps and SetDegree can set an index
    // without starting these handlers.
    connect(cbxNotesCount_, &QComboBox::activated, this, [this] { AdjustPanel(); });
    connect(cbxModeDegree_, &QComboBox::activated, this, [this] { DegreeChosen(); });
    connect(btnValidate_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmDegrees::ShowDegreeChoice(bool show) {
    lblModeDegree_->setVisible(show);
    cbxModeDegree_->setVisible(show);
}

void TfmDegrees::ShowSteps(const TArrayByte& steps) {
    const int n = static_cast<int>(steps.size());
    // A stored list of another length selects nothing; opening then offers 11 notes.
    cbxNotesCount_->setCurrentIndex(n >= kMinNotes && n <= kMaxNotes ? n - kMinNotes : -1);
    // The note count has to be set first, since it decides how wide the panel is and which fields
    // count.
    AdjustPanel();
    // Twelve steps have only eleven fields, so the last one is dropped here and worked out again
    // by GetSteps. With seven steps the seventh field is filled too, though it is out of view.
    for (std::size_t k = 0; k < steps.size() && k < edtDeg_.size(); ++k)
        ShowFieldText(edtDeg_[k], QString::number(steps[k]));
    SetValidate();
}

// Two digits (a loaded step of 10 to 12) in a slightly smaller type, so they fit the field.
void TfmDegrees::ShowFieldText(QLineEdit* field, const QString& text) {
    // Starting from the dialog's font brings a field back to full size when one digit replaces
    // two. A font sized in pixels has no positive point size and is left unscaled.
    QFont font = this->font();
    if (text.size() > 1 && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.8);
    field->setFont(font);
    field->setText(text);
}

void TfmDegrees::SetSteps(const TArrayByte& steps) {
    ShowSteps(steps);
    SetDegreeCount(static_cast<int>(steps.size()));
    // SetDegreeCount tries to keep the chosen degree, but newly given steps start without one.
    cbxModeDegree_->setCurrentIndex(-1);
}

void TfmDegrees::SetDegreeCount(int n) {
    // Clearing the box loses the selection, so it is remembered first. It is restored if it still
    // exists: index 6 does not survive a change to 5 degrees.
    const int chosen = cbxModeDegree_->currentIndex();
    cbxModeDegree_->clear();
    for (int d = 0; d < n && d < kMaxNotes; ++d)
        cbxModeDegree_->addItem(DegreeNumeral(d));
    cbxModeDegree_->setCurrentIndex(chosen < cbxModeDegree_->count() ? chosen : -1);
}

void TfmDegrees::SetRotationSource(const TArrayByte& categorySteps) {
    rotationSource_ = categorySteps;
}

void TfmDegrees::DegreeChosen() {
    const int degree = cbxModeDegree_->currentIndex();
    // The rotation starts from the source, not from the fields shown, so choosing II and then III
    // does not add up the two turns. Without a source the fields stay as they are.
    if (!rotationSource_.empty() && degree >= 0 &&
        degree < static_cast<int>(rotationSource_.size()))
        ShowSteps(RotatedSteps(rotationSource_, static_cast<std::size_t>(degree)));
    AdjustPanel();
}

// Selects a degree without rotating the steps; an index outside the list clears the choice.
void TfmDegrees::SetDegree(int index) {
    cbxModeDegree_->setCurrentIndex(index >= 0 && index < cbxModeDegree_->count() ? index : -1);
}

int TfmDegrees::NotesCount() const {
    const int index = cbxNotesCount_->currentIndex();
    // 0 stands for no count chosen.
    return index < 0 ? 0 : index + kMinNotes;
}

// Returns the typed steps plus the computed last one: seven notes with 2 2 1 2 2 2 add up to 11,
// so the last step is 1. Call it when StepsValid holds, since the arithmetic is in unsigned bytes
// and a sum of 13 would give 255. Without a note count the list is empty.
TArrayByte TfmDegrees::GetSteps() const {
    const int n = NotesCount();
    TArrayByte steps;
    std::uint8_t sum = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const auto step =
            static_cast<std::uint8_t>(edtDeg_[static_cast<std::size_t>(k)]->text().toInt());
        steps.push_back(step);
        sum = static_cast<std::uint8_t>(sum + step);
    }
    if (n > 0)
        steps.push_back(static_cast<std::uint8_t>(12 - sum));
    return steps;
}

QString TfmDegrees::ScaleName() const {
    return edtScaleName_->text();
}

void TfmDegrees::SetScaleName(const QString& name) {
    edtScaleName_->setText(name);
    SetValidate(); // also when the name is the same as before
}

int TfmDegrees::Degree() const {
    return cbxModeDegree_->currentIndex();
}

// The sum of the visible fields; -1 when one of them is blank.
int TfmDegrees::FieldsSum() const {
    int sum = 0;
    // The last step has no field in view, so the loop stops one short of the note count.
    for (int k = 0; k + 1 < NotesCount(); ++k) {
        const QString text = edtDeg_[static_cast<std::size_t>(k)]->text().trimmed();
        if (text.isEmpty())
            return -1;
        sum += text.toInt();
    }
    return sum;
}

bool TfmDegrees::StepsValid() const {
    const int sum = FieldsSum();
    // The count is tested as well, because with no count chosen the sum is 0 and would pass.
    return NotesCount() > 0 && sum >= 0 && sum < 12;
}

QString TfmDegrees::ValidateProblem() const {
    if (ScaleName().trimmed().isEmpty())
        return Tr("Type a name");
    // A blank field is reported before the sum is judged; its -1 would otherwise appear in the
    // message as a total.
    if (FieldsSum() < 0)
        return Tr("Every step between two degrees needs a number");
    if (!StepsValid())
        return Tr("The steps add up to %1 semitones: they must stay below 12, so that the last "
                  "step up to the octave is at least 1")
            .arg(FieldsSum());
    return {};
}

void TfmDegrees::AdjustPanel() {
    const int n = NotesCount();
    if (n > 0) {
        // The width ends just after the last numeral: for 7 notes it is 266, VII ends at 264, and
        // the next field, at 266, falls outside. Twelve notes give 466, which fits the outer
        // panel's 467.
        const int width = 40 * n - 14;
        pnlDegrees_->setGeometry((pnlSemiTones_->width() - width) / 2, 0, width, kDegreesHeight);
    }
    SetValidate();
}

void TfmDegrees::SetValidate() {
    const QString problem = ValidateProblem();
    btnValidate_->setEnabled(problem.isEmpty());
    btnValidate_->setToolTip(problem);
    const int sum = FieldsSum();
    // A blank field makes the sum -1, which the label shows as 0.
    lblTotal_->setText(
        StepsValid() ? Tr("Last step up to the octave: %1 - total: 12 semitones").arg(12 - sum)
                     : Tr("Total so far: %1 semitones").arg(std::max(sum, 0)));
}

void TfmDegrees::showEvent(QShowEvent* event) {
    // The default waits until the dialog is shown, so steps loaded earlier keep their own count.
    // With untouched fields of 1, eleven notes add up to 10 and leave a last step of 2.
    if (cbxNotesCount_->currentIndex() < 0) {
        cbxNotesCount_->setCurrentIndex(kDefaultNotesIndex);
        AdjustPanel();
    }
    QDialog::showEvent(event);
}

bool TfmDegrees::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == edtScaleName_) {
        // Other keys go on to the name field as usual.
        if (!IsEnter(key))
            return false;
        if (ValidateProblem().isEmpty())
            accept();
        // Enter is used up even when something is wrong, so the dialog just stays open.
        return true;
    }
    // A digit typed into a field replaces what it held, wherever the cursor is.
    if (auto* field = qobject_cast<QLineEdit*>(watched); field && !key->text().isEmpty() &&
                                                         key->text().at(0).isDigit() &&
                                                         key->text().at(0).unicode() < 0x80) {
        // setText goes past the validator and does not emit textEdited, hence the explicit check
        // that follows. The ASCII test above is needed because isDigit also accepts the digits of
        // other scripts.
        ShowFieldText(field, key->text().left(1));
        SetValidate();
        return true;
    }
    // Returning true drops the key before the field sees it.
    return RefusedInInterval(key);
}

} // namespace orvanel
