/*
 * Edits the library's instruments in a modal dialog and gives back the id of the chosen one. Each
 * list row carries its instrument's id; making a row current reloads that instrument from the
 * library into the fields, and a change to a field goes through SetUpdated, which decides whether
 * "Validate" is on. Store writes the fields back, as a new instrument when newEntry_ is set.
 * Entering the list, "New" and closing first pass through SaveIfWanted, which asks about changes
 * while modified_ is set. chosenId_ remembers the instrument last shown or stored, for the times
 * when no row is current.
 */
#include "windows/InstrumentsEditor.h"

#include "artwork/ButtonArt.h"
#include "music/Pitch.h"
#include "store/LibraryStore.h"
#include "store/LibraryText.h"
#include "store/LibraryUses.h"
#include "windows/ArtImages.h"
#include "windows/EditorSupport.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanel {
namespace {

// The item role that holds the instrument's id, so a row is tied to its instrument by id and not
// by its position.
constexpr int kIdRole = Qt::UserRole;
constexpr int kNameLength = 100;     // tblInstruments.Name
constexpr int kBiabNoteLength = 32;  // tblInstruments.BiabTranspose
constexpr int kClearedLowNote = 36;  // "C4"
constexpr int kClearedHighNote = 96; // "C9"

QString ToneName(int pitchClass) {
    return QString::fromLatin1(TonicNames.at(pitchClass).data(),
                               static_cast<int>(TonicNames.at(pitchClass).size()));
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A letter typed in the tone list: its natural tone (D, not Db), -1 for any other key.
int NaturalTone(const QString& typed) {
    if (typed.size() != 1)
        return -1;
    // Names of one character are the naturals, so "d" gives the index of D and passes over Db. A
    // character outside Latin-1 turns into 0 here and matches no name.
    const char letter = typed.at(0).toUpper().toLatin1();
    for (int t = 0; t < kPitchClasses; ++t)
        if (TonicNames.at(t).size() == 1 && TonicNames.at(t)[0] == letter)
            return t;
    return -1;
}

} // namespace

QString RangeNoteName(int noteNumber) {
    // Octaves are counted from 1: note 36 gives 36 % 12 = 0 and 36 / 12 + 1 = 4, so "C4", and note
    // 96 gives "C9". The number must not be negative.
    return ToneName(noteNumber % kPitchClasses) + QString::number(noteNumber / kPitchClasses + 1);
}

TfmInstruments::TfmInstruments(TdmDB& db, UserPrompts& prompts, std::int32_t preselectedId,
                               QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts), preselectedId_(preselectedId) {
    setObjectName("TfmInstruments");
    setWindowTitle(Tr("Instruments"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(439, 346);
    // Read once, when the editor opens; ValidateProblem then gives it as the reason for as long as
    // the window lives.
    libraryLocked_ = LibraryLockedReason(db_);
    BuildControls();
    FillList();
}

void TfmInstruments::BuildControls() {
    vtInstruments_ = new QListWidget(this);
    vtInstruments_->setObjectName("vtInstruments");
    vtInstruments_->setSelectionMode(QAbstractItemView::SingleSelection);
    vtInstruments_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtInstruments_->setFixedWidth(140);
    ApplyListPaper(vtInstruments_);

    edtInstName_ = new QLineEdit(this);
    edtInstName_->setObjectName("edtInstName");
    edtInstName_->setMaxLength(kNameLength);

    cbxRangeLow_ = new QComboBox(this);
    cbxRangeLow_->setObjectName("cbxRangeLow");
    cbxRangeHigh_ = new QComboBox(this);
    cbxRangeHigh_->setObjectName("cbxRangeHigh");
    // An entry's index is its note number. ShowCurrent and Store pass the index and the stored
    // value across unchanged, so the order must stay as it is and nothing may be put in front.
    for (int n = 0; n < kRangeNoteCount; ++n) {
        cbxRangeLow_->addItem(RangeNoteName(n));
        cbxRangeHigh_->addItem(RangeNoteName(n));
    }
    // A combo box selects the first item added to it, so both are set back to no choice.
    cbxRangeLow_->setCurrentIndex(-1);
    cbxRangeHigh_->setCurrentIndex(-1);

    cbxTone_ = new QComboBox(this);
    cbxTone_->setObjectName("cbxTone");
    // Here too the index is the stored value: the pitch class from 0 to 11.
    for (int t = 0; t < kPitchClasses; ++t)
        cbxTone_->addItem(ToneName(t));

    edtMemoBiab_ = new QLineEdit(this);
    edtMemoBiab_->setObjectName("edtMemoBiab");
    edtMemoBiab_->setMaxLength(kBiabNoteLength);
    edtMemoBiab_->setToolTip(Tr("This field is only for your memory.") + '\n' +
                             Tr("YOU have to manage transposition in Biab.") + '\n' +
                             Tr("Notation window (or Ctrl W), then button \"Opt.\";") + '\n' +
                             Tr("fill the label \"Transpose\""));

    auto* biabHint = BoldLabel(Tr("In Biab: Notation window / Opt. button"), this);
    biabHint->setStyleSheet("color: red;");

    lblInstru_ = new QLabel(this);
    lblInstru_->setObjectName("lblInstru");
    lblInstru_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblInstru_->setAlignment(Qt::AlignCenter);
    lblInstru_->setAutoFillBackground(true);
    lblInstru_->setBackgroundRole(QPalette::ToolTipBase);
    lblInstru_->setForegroundRole(QPalette::ToolTipText);
    lblInstru_->setMinimumWidth(150);

    const auto makeButton = [this](const char* name, const char* caption, ButtonPicture picture) {
        auto* b = new QPushButton(ButtonIcon(picture), Tr(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false); // Enter in a field must not press a button
        return b;
    };
    btnNew_ = makeButton("btnNew", "New", ButtonPicture::New);
    btnDelete_ = makeButton("btnDelete", "Delete", ButtonPicture::Delete);
    btnValidate_ = makeButton("btnValidate", "Validate", ButtonPicture::Validate);
    btnClose_ = makeButton("btnClose", "Close", ButtonPicture::Close);
    btnDelete_->setEnabled(false);
    btnValidate_->setEnabled(false);

    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName("StatusBar1");
    StatusBar1_->setSizeGripEnabled(false);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(Tr("from"), this));
    range->addWidget(cbxRangeLow_);
    range->addWidget(new QLabel(Tr(" to"), this));
    range->addWidget(cbxRangeHigh_);
    range->addStretch();

    auto* tone = new QHBoxLayout;
    tone->addWidget(BoldLabel(Tr("Tone :"), this));
    tone->addWidget(cbxTone_);
    tone->addStretch();

    auto* actions = new QHBoxLayout;
    actions->addWidget(btnNew_);
    actions->addWidget(btnDelete_);
    actions->addWidget(btnValidate_);

    auto* fields = new QVBoxLayout;
    fields->addWidget(BoldLabel(Tr("Instrument name :"), this));
    fields->addWidget(edtInstName_);
    fields->addSpacing(6);
    fields->addWidget(BoldLabel(Tr("Range :"), this));
    fields->addLayout(range);
    fields->addSpacing(6);
    fields->addLayout(tone);
    fields->addSpacing(6);
    fields->addWidget(BoldLabel(Tr("Biab Transposition :"), this));
    fields->addWidget(edtMemoBiab_);
    fields->addWidget(biabHint);
    fields->addStretch();
    fields->addLayout(actions);

    auto* top = new QHBoxLayout;
    top->addWidget(vtInstruments_);
    top->addLayout(fields, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(Tr("Your instrument :"), this));
    bottom->addWidget(lblInstru_, 1);
    bottom->addStretch();
    bottom->addWidget(btnClose_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    layout->addWidget(StatusBar1_);

    // The filter gives each control its hint on the status line, starts the question about unsaved
    // changes when the list is entered, and handles letters typed in the tone list.
    for (QWidget* w : {static_cast<QWidget*>(vtInstruments_), static_cast<QWidget*>(edtInstName_),
                       static_cast<QWidget*>(cbxRangeLow_), static_cast<QWidget*>(cbxRangeHigh_),
                       static_cast<QWidget*>(cbxTone_), static_cast<QWidget*>(edtMemoBiab_)})
        w->installEventFilter(this);

    connect(vtInstruments_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem*, QListWidgetItem* previous) {
                // After a cancelled question the row goes back to the previous one. The signals
                // are blocked so that this does not call the handler again, and ShowCurrent is not
                // run, so the typed fields stay.
                if (holdFields_) {
                    const QSignalBlocker block(vtInstruments_);
                    vtInstruments_->setCurrentItem(previous);
                    return;
                }
                Guard(&TfmInstruments::ShowCurrent);
            });
    // These signals also fire when the program itself fills a field. ClearFields and ShowCurrent
    // therefore reset modified_ and "Validate" after their last change to a field.
    connect(edtInstName_, &QLineEdit::textChanged, this, [this] { SetUpdated(); });
    connect(edtMemoBiab_, &QLineEdit::textChanged, this, [this] { SetUpdated(); });
    for (QComboBox* box : {cbxRangeLow_, cbxRangeHigh_, cbxTone_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { SetUpdated(); });
    const auto onClick = [this](QPushButton* button, void (TfmInstruments::*handler)()) {
        // Every button goes through Guard, so a library failure in a handler ends as a message
        // instead of leaving a Qt slot as an exception.
        connect(button, &QPushButton::clicked, this, [this, handler] { Guard(handler); });
    };
    onClick(btnNew_, &TfmInstruments::btnNewClick);
    onClick(btnDelete_, &TfmInstruments::btnDeleteClick);
    onClick(btnValidate_, &TfmInstruments::btnValidateClick);
    onClick(btnClose_, &TfmInstruments::btnCloseClick);
}

void TfmInstruments::Guard(void (TfmInstruments::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        prompts_.ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfmInstruments::FillList() {
    // No row may become current while the list fills, or its instrument would be loaded before the
    // window is shown. FormShow makes the first choice.
    const QSignalBlocker block(vtInstruments_);
    for (const InstrumentRow& row : db_.Instruments().List()) {
        auto* item = new QListWidgetItem(LibraryName(row.Name), vtInstruments_);
        item->setData(kIdRole, row.ID);
    }
    vtInstruments_->setCurrentRow(-1);
}

void TfmInstruments::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown again after being hidden; the first choice is made once and must not
    // replace a later one.
    if (!shown_) {
        shown_ = true;
        Guard(&TfmInstruments::FormShow);
    }
}

void TfmInstruments::FormShow() {
    // A negative id means that no instrument was chosen: the first row is taken, or a new
    // instrument is started when the list is empty.
    if (preselectedId_ < 0) {
        if (vtInstruments_->count() > 0)
            vtInstruments_->setCurrentRow(0);
        else
            btnNewClick();
        return;
    }
    // Making the row current loads its fields through currentItemChanged. An id that is not in the
    // list leaves no row current.
    for (int row = 0; row < vtInstruments_->count(); ++row)
        if (RowId(row) == preselectedId_) {
            vtInstruments_->setCurrentRow(row);
            return;
        }
}

bool TfmInstruments::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbxTone_ && event->type() == QEvent::KeyPress)
        if (const int tone = NaturalTone(static_cast<QKeyEvent*>(event)->text()); tone >= 0) {
            // The key is swallowed so that the box's own search by letter does not run as well and
            // move the choice again.
            cbxTone_->setCurrentIndex(tone);
            return true;
        }
    if (event->type() == QEvent::FocusIn) {
        if (watched == vtInstruments_) {
            StatusBar1_->showMessage(Tr("Select an instrument"));
            // Focus coming back from the question's box is not entering the list anew.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
                Guard(&TfmInstruments::AskSave);
        } else if (watched == edtInstName_) {
            StatusBar1_->showMessage(Tr("Enter the name of the instrument"));
        } else if (watched == cbxRangeLow_) {
            StatusBar1_->showMessage(Tr("Enter the lower range of the register (in C)"));
        } else if (watched == cbxRangeHigh_) {
            StatusBar1_->showMessage(Tr("Enter the highest range of the register (in C)"));
        } else if (watched == cbxTone_) {
            StatusBar1_->showMessage(Tr("Enter the tone of the instrument"));
        } else if (watched == edtMemoBiab_) {
            StatusBar1_->showMessage(Tr("Enter the settings you have to change in Biab"));
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::int32_t TfmInstruments::RowId(int row) const {
    // The row must exist: item() gives null outside the list.
    return vtInstruments_->item(row)->data(kIdRole).toInt();
}

std::int32_t TfmInstruments::SelectedInstrument() const {
    const int current = vtInstruments_->currentRow();
    if (current >= 0)
        return RowId(current);
    // While a new one is composed the instrument last shown or stored stays the choice.
    for (int row = 0; row < vtInstruments_->count(); ++row)
        if (RowId(row) == chosenId_)
            return chosenId_;
    // Reached when no row is current and chosenId_ is not in the list, for example after that
    // instrument was deleted. The first row stands in for it, and -1 means that the list is empty.
    return vtInstruments_->count() > 0 ? RowId(0) : -1;
}

// "Your instrument" names the instrument the main window gets back.
void TfmInstruments::ShowChosen() {
    const std::int32_t id = SelectedInstrument();
    for (int row = 0; row < vtInstruments_->count(); ++row)
        if (RowId(row) == id) {
            lblInstru_->setText(vtInstruments_->item(row)->text());
            return;
        }
    lblInstru_->clear();
}

void TfmInstruments::ClearFields() {
    edtInstName_->clear();
    edtMemoBiab_->clear();
    cbxTone_->setCurrentIndex(0);
    cbxRangeLow_->setCurrentIndex(kClearedLowNote);
    cbxRangeHigh_->setCurrentIndex(kClearedHighNote);
    // The setters above may have run SetUpdated, which turns "Validate" on when the cleared fields
    // pass its checks and sets modified_. Both are undone here, so this has to come after the last
    // setter.
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(vtInstruments_->currentRow() >= 0);
    modified_ = false;
    newEntry_ = true;
}

void TfmInstruments::ShowCurrent() {
    ClearFields();
    const int current = vtInstruments_->currentRow();
    // With no row current the fields stay cleared and newEntry_ stays true, so the next Store
    // appends an instrument.
    if (current < 0)
        return;
    // A row whose instrument has gone from the file shows as cleared fields.
    const std::optional<InstrumentRow> row = db_.Instruments().Find(RowId(current));
    if (row) {
        chosenId_ = row->ID;
        edtInstName_->setText(LibraryName(row->Name));
        // Values outside the lists (a file written by other means) leave the list unchosen.
        cbxRangeLow_->setCurrentIndex(row->MinRange < kRangeNoteCount ? row->MinRange : -1);
        cbxRangeHigh_->setCurrentIndex(row->MaxRange < kRangeNoteCount ? row->MaxRange : -1);
        cbxTone_->setCurrentIndex(row->Transpose < kPitchClasses ? row->Transpose : -1);
        edtMemoBiab_->setText(LibraryName(row->BiabTranspose));
    }
    btnDelete_->setEnabled(true);
    // Filling the fields ran SetUpdated just as typing does. Without this reset, merely looking at
    // an instrument would bring up the question about saving. newEntry_ goes back to false so that
    // Store updates this row.
    modified_ = false;
    newEntry_ = false;
    btnValidate_->setEnabled(false);
    ShowChosen();
}

// Why the fields cannot be stored, empty when they can.
QString TfmInstruments::ValidateProblem() const {
    // The checks stop at the first problem, so one reason is shown at a time. The read-only file
    // comes first because no change to the fields can cure it.
    if (!libraryLocked_.isEmpty())
        return libraryLocked_;
    if (edtInstName_->text().trimmed().isEmpty())
        return Tr("Type a name for the instrument");
    // Both range entries must be chosen: -1 is "none", never a note to store.
    const int low = cbxRangeLow_->currentIndex();
    if (low < 0 || cbxRangeHigh_->currentIndex() < 0)
        return Tr("Choose both ends of the range");
    // Equal ends are refused as well: 36 to 36 fails, 36 to 37 passes.
    if (low >= cbxRangeHigh_->currentIndex())
        return Tr("The lowest note must be below the highest");
    if (cbxTone_->currentIndex() < 0)
        return Tr("Choose the tone of the instrument");
    return {};
}

void TfmInstruments::SetUpdated() {
    modified_ = true;
    const QString problem = ValidateProblem();
    btnValidate_->setEnabled(problem.isEmpty());
    // The reason is also the button's tooltip; an empty one removes it.
    btnValidate_->setToolTip(problem);
    // Said on the status line while a field is being changed, not while a row is loaded.
    const QWidget* focus = focusWidget();
    if (!problem.isEmpty() && focus != nullptr && focus != vtInstruments_)
        StatusBar1_->showMessage(problem);
}

bool TfmInstruments::SaveIfWanted() {
    // True tells the caller to go on. While "Validate" is off the fields could not be stored, so
    // no question is asked about them.
    if (!modified_ || !btnValidate_->isEnabled())
        return true;
    switch (prompts_.AskSaveChanges(this)) {
    case SaveChoice::Cancel:
        return false; // back to the fields, as they were typed
    case SaveChoice::Save:
        try {
            Store();
        } catch (const std::exception& e) {
            ReportFailure(prompts_, this, e); // the fields and the "modified" flag stay
            return false;
        }
        break;
    case SaveChoice::Discard:
        // Discarding loads the current row's stored values again; with no row current it clears
        // the fields of the new instrument.
        ShowCurrent();
        break;
    }
    modified_ = false;
    return true;
}

void TfmInstruments::AskSave() {
    if (SaveIfWanted())
        return;
    // The click that entered the list must not load another instrument over the typed one.
    holdFields_ = true;
    // The focus arrives before the list handles the click itself. A timer of 0 fires once control
    // is back in the event loop, so the hold covers that click and is gone by the next one.
    QTimer::singleShot(0, this, [this] { holdFields_ = false; });
    edtInstName_->setFocus();
}

void TfmInstruments::Store() {
    InstrumentRow row;
    QListWidgetItem* shown = vtInstruments_->currentItem();
    // What the library holds now is passed to NameToStore together with the typed text. A new
    // instrument, or one no longer found, passes empty names.
    const InstrumentRow before =
        newEntry_ || shown == nullptr
            ? InstrumentRow{}
            : db_.Instruments().Find(RowId(vtInstruments_->row(shown))).value_or(InstrumentRow{});
    // Taken as the library keeps them, so the list row shows the name as stored.
    row.Name = LibraryText(NameToStore(edtInstName_->text().trimmed(), before.Name), kNameLength);
    // The indexes are stored as they are: entry 36 is note 36. Store does not check them itself;
    // both of its callers run it only while "Validate" is on, which rules out -1.
    row.MinRange = static_cast<std::int16_t>(cbxRangeLow_->currentIndex());
    row.MaxRange = static_cast<std::int16_t>(cbxRangeHigh_->currentIndex());
    row.Transpose = static_cast<std::int16_t>(cbxTone_->currentIndex());
    // Unlike the name, this text is not trimmed.
    row.BiabTranspose =
        LibraryText(NameToStore(edtMemoBiab_->text(), before.BiabTranspose), kBiabNoteLength);

    QListWidgetItem* item = vtInstruments_->currentItem();
    if (newEntry_ || item == nullptr) {
        // The library comes first and the list second: if Append throws, no row is added for an
        // instrument that was not stored.
        row.ID = db_.Instruments().Append(row);
        item = new QListWidgetItem(vtInstruments_);
    } else {
        row.ID = RowId(vtInstruments_->row(item));
        db_.Instruments().Update(row);
    }
    item->setData(kIdRole, row.ID);
    item->setText(LibraryName(row.Name));
    {
        // The stored fields already show this instrument; "Your instrument" stays as it was.
        const QSignalBlocker block(vtInstruments_);
        vtInstruments_->setCurrentItem(item);
    }
    // Kept so that the instrument just stored stays the choice when "New" leaves no row current.
    chosenId_ = row.ID;
    modified_ = false;
    newEntry_ = false;
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(true);
    ShowChosen();
}

void TfmInstruments::btnValidateClick() {
    Store();
    // Entering the list runs AskSave, but Store has just reset modified_, so no question appears.
    // If Store throws, this line is not reached and the fields keep what was typed.
    vtInstruments_->setFocus();
}

// The new instrument is composed with no row current, so nothing stored can be deleted or
// overwritten meanwhile.
void TfmInstruments::btnNewClick() {
    if (!SaveIfWanted())
        return;
    {
        // Without the block, dropping the current row would run ShowCurrent through
        // currentItemChanged.
        const QSignalBlocker block(vtInstruments_);
        vtInstruments_->setCurrentItem(nullptr);
        vtInstruments_->clearSelection();
    }
    // This has to follow the loss of the current row: ClearFields turns "Delete" off when there is
    // none, and sets newEntry_ so that Store appends.
    ClearFields();
    ShowChosen();
    edtInstName_->setFocus();
}

void TfmInstruments::btnDeleteClick() {
    const int current = vtInstruments_->currentRow();
    if (current < 0)
        return;
    const std::int32_t id = RowId(current);
    EntryUses uses = FindEntryUses(db_, LibraryEntry::Instrument, id);
    // The instrument the editor was opened with counts as used by the main window, whichever row
    // has been chosen since.
    uses.MainWindow = id == preselectedId_;
    if (!ConfirmDelete(prompts_, this, Quoted(vtInstruments_->item(current)->text()), uses))
        return;
    // Deleted from the library before the list: if this throws, Guard reports it and the row is
    // still there.
    db_.Instruments().Delete(id);
    {
        const QSignalBlocker block(vtInstruments_);
        // takeItem gives up ownership of the item, hence the delete. The signals are blocked
        // because removing the current row makes a neighbour current, which would load that
        // instrument.
        delete vtInstruments_->takeItem(current);
        vtInstruments_->setCurrentItem(nullptr);
        vtInstruments_->clearSelection();
    }
    ClearFields();
    btnDelete_->setEnabled(false);
    btnValidate_->setEnabled(false);
    ShowChosen();
    vtInstruments_->setFocus();
}

void TfmInstruments::btnCloseClick() {
    // A cancelled question or a failed save keeps the window open.
    if (SaveIfWanted())
        accept();
}

void TfmInstruments::reject() {
    // Escape and the title bar's close button arrive here. They ask the same question as "Close",
    // but not through Guard, so MayClose catches what the save throws.
    if (MayClose(prompts_, this, [this] { return SaveIfWanted(); }))
        QDialog::reject();
}

std::int32_t RunInstrumentsEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts,
                                  std::int32_t currentInstrumentId) {
    TfmInstruments editor(db, prompts, currentInstrumentId, parent);
    editor.exec();
    // The result of exec is not looked at: however the window was closed, the choice is read from
    // the editor, which still exists here. It is -1 when the list is empty.
    return editor.SelectedInstrument();
}

} // namespace orvanel
