/*
 * Shows the library's schemas in a list beside five text fields and writes a schema back when the
 * user validates it. Choosing a row loads its record into the fields; typing passes through
 * SetUpdated, which marks the entry modified and decides whether Validate is enabled. Leaving a
 * field tidies its text, and entering the list, New, Duplicate and closing go through SaveIfWanted
 * first. The flags modified_, newEntry_ and holdFields_ tie these paths together: filling a field
 * from code also marks the entry modified, so loaders reset the flag after their last SetText.
 */
#include "windows/SchemasEditor.h"

#include "artwork/ButtonArt.h"
#include "generator/FigureText.h"
#include "store/LibraryStore.h"
#include "store/LibraryUses.h"
#include "windows/ArtImages.h"
#include "windows/EditorSupport.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace orvanel {
namespace {

// Each list row carries its schema's library ID under this role, so a record is found by ID and
// not by row position or by the displayed name.
constexpr int kIdRole = Qt::UserRole;

// These prompts are kept untranslated here and go through Tr at the moment they are shown.
const char* const kChooseSchema = "Choose a schema to edit";
const char* const kEnterName = "Enter the name of the schema";
const char* const kEnterFigure = "Enter the distance from each note to the one before";
const char* const kEnterStep = "Enter the distance between each group of notes";

// The figure rules read ASCII; any other character stands as one placeholder so that the
// token positions stay those of the field.
std::string FieldText(const QLineEdit* field) {
    std::string text;
    // The placeholder counts per UTF-16 unit: "+2é" becomes "+2?", three characters in and three
    // out, so the figure rules reject the token instead of seeing a shortened one.
    for (QChar c : field->text())
        text += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    return text;
}

// Delphi-style assignment: no change signal when the text is already the same.
void SetText(QLineEdit* field, const QString& text) {
    // A real change does emit textChanged and so runs SetUpdated. Code that loads or clears fields
    // must therefore reset modified_ and the Validate button afterwards, not before.
    if (field->text() != text)
        field->setText(text);
}

// The token comes from FieldText, so a character outside ASCII appears in the message as "?".
QString BadFigureText(const std::string& token) {
    return Tr("\"%1\" is not a distance: write a sign and one digit, from -9 to +9 (e.g. +2 -3)")
        .arg(QString::fromStdString(token));
}

} // namespace

// The order matters: LayOut and UpdateValidate use the fields and buttons, so these are made
// first, and FormShow needs the filled list. FormShow is called here and not on a show event, so
// the first schema is loaded before the dialog appears. No Guard covers this code; a library
// failure while the list is read goes to whoever creates the dialog.
TfmSchemas::TfmSchemas(TdmDB& db, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts) {
    setObjectName("TfmSchemas");
    setWindowTitle(Tr("Schemas"));
    setSizeGripEnabled(true);
    // Read once: the reason holds for the life of the dialog, and while it is not empty
    // ValidateProblem keeps Validate disabled.
    libraryLocked_ = LibraryLockedReason(db_);

    vtSchemas_ = new QListWidget(this);
    vtSchemas_->setObjectName("vtSchemas");
    vtSchemas_->setSelectionMode(QAbstractItemView::SingleSelection);
    ApplyListPaper(vtSchemas_);
    vtSchemas_->installEventFilter(this);

    const QString figureHint = Tr("1 space between each distance") + "\n" + Tr("ex: +2 +2 -3 +1");
    const QString stepHint = Tr("Enter the distance between 2 groups of notes") + "\n" +
                             Tr("(between 1 and 9 - 0 will not repeat the schema)");
    edtName_ = MakeField("edtName", {});
    edtUpSchema_ = MakeField("edtUpSchema", figureHint);
    edtUpStep_ = MakeField("edtUpStep", stepHint);
    edtDownSchema_ = MakeField("edtDownSchema", figureHint);
    edtDownStep_ = MakeField("edtDownStep", stepHint);
    for (QLineEdit* step : {edtUpStep_, edtDownStep_}) {
        // A step is a single character, in line with the hint's range of 0 to 9, so a sign and a
        // digit cannot both be typed.
        step->setMaxLength(1);
        step->setFixedWidth(step->fontMetrics().horizontalAdvance("00") + 14);
    }

    btnNew_ = MakeButton("btnNew", "New", 0);
    btnDelete_ = MakeButton("btnDelete", "Delete", 1);
    btnValidate_ = MakeButton("btnValidate", "Validate", 2);
    btnClose_ = MakeButton("btnClose", "Close", 3);
    btnDuplicate_ = MakeButton("btnDuplicate", "Duplicate", 4);
    btnDelete_->setEnabled(false);
    btnValidate_->setEnabled(false);

    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName("StatusBar1");
    StatusBar1_->setSizeGripEnabled(false);
    ShowStatus(Tr("Schema = distances between notes | Step = distance between 2 groups of notes"));

    LayOut();

    connect(vtSchemas_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem*, QListWidgetItem* previous) {
                // A save that failed as the list was entered keeps the fields as typed.
                if (holdFields_) {
                    // Puts the highlight back on the row that was current before the click. It is
                    // done quietly, since a plain setCurrentItem would run this same handler
                    // again.
                    SetCurrentQuietly(previous);
                    return;
                }
                Guard(&TfmSchemas::vtSchemasChange);
            });
    connect(btnNew_, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnDuplicate_, &QPushButton::clicked, this, [this] { btnDuplicateClick(); });
    connect(btnDelete_, &QPushButton::clicked, this,
            [this] { Guard(&TfmSchemas::btnDeleteClick); });
    connect(btnValidate_, &QPushButton::clicked, this,
            [this] { Guard(&TfmSchemas::btnValidateClick); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    UpdateValidate();

    // FormCreate: one row per schema, in table order.
    modified_ = false;
    newEntry_ = true;
    {
        // With signals blocked, filling the list cannot load a schema into the fields; FormShow
        // picks the first row once all of them are there.
        const QSignalBlocker block(vtSchemas_);
        for (const SchemaRow& row : db_.Schemas().List()) {
            auto* item = new QListWidgetItem(LibraryName(row.Name), vtSchemas_);
            item->setData(kIdRole, row.ID);
        }
        vtSchemas_->setCurrentItem(nullptr);
    }
    FormShow();
}

QLineEdit* TfmSchemas::MakeField(const char* name, const QString& hint) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setToolTip(hint);
    field->installEventFilter(this);
    // Connected for typing and for SetText alike, so a field made here takes part in change
    // tracking without further code.
    connect(field, &QLineEdit::textChanged, this, [this] { SetUpdated(); });
    return field;
}

// The picture number is cast straight to ButtonPicture, so the numbers passed by the constructor
// must follow that enumeration.
QPushButton* TfmSchemas::MakeButton(const char* name, const char* caption, int picture) {
    auto* button =
        new QPushButton(ButtonIcon(static_cast<ButtonPicture>(picture)), Tr(caption), this);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return typed in a
    // field would then press one of them.
    button->setAutoDefault(false);
    return button;
}

void TfmSchemas::LayOut() {
    resize(505, 304);
    vtSchemas_->setMinimumWidth(170);

    auto* nameLabel = new QLabel(Tr("Name :"), this);
    QFont bold = nameLabel->font();
    bold.setBold(true);
    nameLabel->setFont(bold);

    // A caption sits on one grid row and its field on the next, so each group takes two rows: name
    // 0 and 1, up 2 and 3, down 4 and 5. Row 6 holds nothing and takes the spare height. A new
    // group must move that stretch row down.
    auto* fields = new QGridLayout;
    const auto addRow = [&](int row, QLabel* label, QLineEdit* field) {
        label->setBuddy(field);
        fields->addWidget(label, row, 0, 1, 2);
        fields->addWidget(field, row + 1, 0, 1, 2);
    };
    addRow(0, nameLabel, edtName_);
    const auto addFigure = [&](int row, const char* caption, QLineEdit* figure, QLineEdit* step) {
        auto* figureLabel = new QLabel(Tr(caption), this);
        figureLabel->setBuddy(figure);
        auto* stepLabel = new QLabel(Tr("Step :"), this);
        stepLabel->setBuddy(step);
        fields->addWidget(figureLabel, row, 0);
        fields->addWidget(stepLabel, row, 1);
        fields->addWidget(figure, row + 1, 0);
        fields->addWidget(step, row + 1, 1);
    };
    addFigure(2, "Up Schema :", edtUpSchema_, edtUpStep_);
    addFigure(4, "Down Schema :", edtDownSchema_, edtDownStep_);
    fields->setColumnStretch(0, 1);
    fields->setRowStretch(6, 1);

    auto* edits = new QHBoxLayout;
    for (QPushButton* b : {btnNew_, btnDuplicate_, btnDelete_})
        edits->addWidget(b);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(btnValidate_);
    closing->addWidget(btnClose_);

    auto* right = new QVBoxLayout;
    right->addLayout(fields, 1);
    right->addLayout(edits);
    right->addLayout(closing);

    auto* body = new QHBoxLayout;
    body->addWidget(vtSchemas_, 1);
    body->addLayout(right, 2);

    auto* layout = new QVBoxLayout(this);
    // The outer layout has no margins so that the status bar reaches the window's edges; the inner
    // one gives the list and fields their border.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(9, 9, 9, 6);
    inner->addLayout(body);
    layout->addLayout(inner, 1);
    layout->addWidget(StatusBar1_);

    setTabOrder(vtSchemas_, edtName_);
    setTabOrder(edtName_, edtUpSchema_);
    setTabOrder(edtUpSchema_, edtUpStep_);
    setTabOrder(edtUpStep_, edtDownSchema_);
    setTabOrder(edtDownSchema_, edtDownStep_);
}

void TfmSchemas::FormShow() {
    // An empty library has no row to load, so the window opens ready for a new entry. Otherwise
    // the first row is made current quietly and loaded by a direct call, which loads it once.
    if (vtSchemas_->count() == 0) {
        btnNewClick();
        return;
    }
    vtSchemas_->setFocus();
    SetCurrentQuietly(vtSchemas_->item(0));
    vtSchemasChange();
}

bool TfmSchemas::eventFilter(QObject* watched, QEvent* event) {
    const bool entering = event->type() == QEvent::FocusIn;
    const bool leaving = event->type() == QEvent::FocusOut;
    if ((entering || leaving) && MovesWithinWindow(this, event)) {
        if (watched == vtSchemas_ && entering) {
            Guard(&TfmSchemas::vtSchemasEnter);
        } else if (watched == edtName_ && entering) {
            ShowStatus(Tr(kEnterName));
        } else if (watched == edtUpSchema_ || watched == edtDownSchema_) {
            // Entering a figure or step field only shows its prompt; leaving it checks the text
            // and may rewrite it.
            if (entering)
                ShowStatus(Tr(kEnterFigure));
            else
                CheckSchema(static_cast<QLineEdit*>(watched));
        } else if (watched == edtUpStep_ || watched == edtDownStep_) {
            if (entering)
                ShowStatus(Tr(kEnterStep));
            else
                CheckStep(static_cast<QLineEdit*>(watched));
        }
    }
    // The event is passed on in each case, so the widget still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

// Qt cannot carry an exception through its event loop: a failed library call would end the
// program.
void TfmSchemas::Guard(void (TfmSchemas::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        prompts_.ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfmSchemas::ShowStatus(const QString& text) {
    StatusBar1_->showMessage(text);
}

void TfmSchemas::ClearFields() {
    for (QLineEdit* field : {edtName_, edtUpSchema_, edtUpStep_, edtDownSchema_, edtDownStep_})
        SetText(field, {});
    // Clearing a field that held text has just run SetUpdated, so the button and modified_ are set
    // after the loop. Delete stays available while a row is current, even though the fields are
    // empty.
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(vtSchemas_->currentItem() != nullptr);
    modified_ = false;
    newEntry_ = true;
}

void TfmSchemas::vtSchemasChange() {
    // Clearing comes first, so with no current row, a vanished record or a failed lookup the
    // fields are blank and stand for a new entry, instead of showing the former schema under
    // another row.
    ClearFields();
    const QListWidgetItem* item = vtSchemas_->currentItem();
    if (!item)
        return;
    const std::optional<SchemaRow> row = db_.Schemas().Find(item->data(kIdRole).toInt());
    if (!row)
        return; // gone from the library behind the window's back: show it as a new entry
    SetText(edtName_, LibraryName(row->Name));
    SetText(edtUpStep_, QString::number(row->StepUp));
    SetText(edtDownStep_, QString::number(row->StepDown));
    SetText(edtUpSchema_, FromUtf8(FigureText(row->SemiTonesUp)));
    SetText(edtDownSchema_, FromUtf8(FigureText(row->SemiTonesDown)));
    btnDelete_->setEnabled(true);
    // The SetText calls above have marked the entry modified and may have enabled Validate. Both
    // are undone here, last, so a schema just loaded counts as unchanged.
    newEntry_ = false;
    modified_ = false;
    btnValidate_->setEnabled(false);
}

void TfmSchemas::vtSchemasEnter() {
    AskSave();
}

void TfmSchemas::AskSave() {
    // Focus reaches the list before the click selects a row, so a refusal here has to be
    // remembered until that selection arrives. The flag is raised only once SaveIfWanted is back,
    // and the zero timer lowers it when the event loop runs again, after the current click has
    // been handled; later clicks load schemas as usual.
    if (!SaveIfWanted()) {
        // The click that entered the list must not load another schema over the typed one.
        holdFields_ = true;
        QTimer::singleShot(0, this, [this] { holdFields_ = false; });
        edtName_->setFocus();
        return;
    }
    ShowStatus(Tr(kChooseSchema));
}

bool TfmSchemas::SaveIfWanted() {
    // The enabled state of Validate serves as the test for storable fields. Edits that
    // ValidateProblem rejects, such as a schema without a name, raise no question and the method
    // returns true.
    if (modified_ && btnValidate_->isEnabled()) {
        switch (prompts_.AskSaveChanges(this)) {
        case SaveChoice::Cancel:
            return false; // back to the fields, as they were typed
        case SaveChoice::Save:
            // The failure is caught here and not left to Guard, because callers need the false to
            // stop what they were about to do, and New and Duplicate are connected without Guard.
            try {
                btnValidateClick();
            } catch (const std::exception& e) {
                ReportFailure(prompts_, this, e);
                return false;
            }
            break;
        case SaveChoice::Discard:
            // Reloads the current row over the typed text; with no current row this empties the
            // fields.
            vtSchemasChange();
            break;
        }
    }
    modified_ = false;
    return true;
}

void TfmSchemas::reject() {
    if (MayClose(prompts_, this, [this] { return SaveIfWanted(); }))
        QDialog::reject();
}

// Runs on each text change, whether typed or set by code.
void TfmSchemas::SetUpdated() {
    modified_ = true;
    UpdateValidate();
}

// Why the fields cannot be stored yet, empty when they can. Both figures may be empty: the
// walk then plays the plain scale.
QString TfmSchemas::ValidateProblem() const {
    // The first problem found becomes the tooltip of Validate. The lock is tested first because
    // nothing typed in the fields can lift it.
    if (!libraryLocked_.isEmpty())
        return libraryLocked_;
    if (edtName_->text().trimmed().isEmpty())
        return Tr("Type a name for the schema");
    for (const QLineEdit* figure : {edtUpSchema_, edtDownSchema_})
        if (const FigureReading reading = ReadFigure(FieldText(figure)); !reading.Ok())
            return BadFigureText(reading.BadToken);
    // Only emptiness is tested for the steps; their content goes through CheckedStep when the
    // field is left and again when the schema is stored.
    if (edtUpStep_->text().isEmpty() || edtDownStep_->text().isEmpty())
        return Tr("Type both steps");
    return {};
}

void TfmSchemas::UpdateValidate() {
    const QString problem = ValidateProblem();
    // This is the one call that can enable Validate; the others only switch it off. The reason for
    // a disabled button is shown as its tooltip, which becomes empty when the fields can be
    // stored.
    btnValidate_->setEnabled(problem.isEmpty());
    btnValidate_->setToolTip(problem);
}

// A figure is rewritten one blank apart only when every token is a distance; otherwise it
// stays as typed and the status line says which token is wrong.
void TfmSchemas::CheckSchema(QLineEdit* field) {
    const FigureReading reading = ReadFigure(FieldText(field));
    if (!reading.Ok()) {
        ShowStatus(BadFigureText(reading.BadToken));
        UpdateValidate();
        return;
    }
    const QString result = QString::fromStdString(reading.Text);
    SetText(field, result);
    // Passing through the field of an unmodified schema must not enable Validate, as there is
    // nothing to store. If the rewrite above changed the text, SetUpdated has already set
    // modified_.
    if (modified_)
        UpdateValidate();
    if (!result.isEmpty())
        MirrorFigure(field, field == edtUpSchema_ ? edtDownSchema_ : edtUpSchema_);
}

void TfmSchemas::MirrorFigure(QLineEdit* source, QLineEdit* target) {
    // Only an empty figure is filled in, so one already entered is never overwritten. Filling it
    // counts as a change to the schema.
    if (target->text().isEmpty())
        SetText(target, QString::fromStdString(MirroredFigure(FieldText(source))));
}

void TfmSchemas::CheckStep(QLineEdit* field) {
    SetText(field, QString::fromStdString(CheckedStep(FieldText(field))));
}

void TfmSchemas::SetCurrentQuietly(QListWidgetItem* item) {
    const QSignalBlocker block(vtSchemas_);
    // Qt keeps the current row and the selected row apart, so with no item the selection is
    // cleared too; otherwise the old row could stay highlighted beside the fields of a new entry.
    vtSchemas_->setCurrentItem(item);
    if (!item)
        vtSchemas_->clearSelection();
}

void TfmSchemas::btnNewClick() {
    if (!SaveIfWanted())
        return;
    SetCurrentQuietly(nullptr);
    ClearFields();
    // Moving the focus can run the check of the field being left, which may write into it. The
    // steps are therefore set after the move, and modified_ is reset after both, so an untouched
    // new entry raises no save question.
    edtName_->setFocus();
    SetText(edtUpStep_, "1");
    SetText(edtDownStep_, "1");
    modified_ = false;
    btnValidate_->setEnabled(false);
}

void TfmSchemas::btnDuplicateClick() {
    // The texts are copied before SaveIfWanted, because choosing to discard reloads the stored
    // schema. The duplicate thus takes the fields as they stood at the click, unsaved edits
    // included.
    const QString up = edtUpSchema_->text();
    const QString down = edtDownSchema_->text();
    const QString upStep = edtUpStep_->text();
    const QString downStep = edtDownStep_->text();
    if (!SaveIfWanted())
        return;
    // The call above has left modified_ false, so btnNewClick does not ask a second time. It
    // blanks the name, and Validate stays disabled until one is typed. A step copied as "1" equals
    // the new entry's default and changes nothing.
    btnNewClick();
    SetText(edtUpSchema_, up);
    SetText(edtDownSchema_, down);
    SetText(edtUpStep_, upStep);
    SetText(edtDownStep_, downStep);
}

void TfmSchemas::btnDeleteClick() {
    QListWidgetItem* item = vtSchemas_->currentItem();
    if (!item)
        return;
    const std::int32_t id = item->data(kIdRole).toInt();
    if (!ConfirmDelete(prompts_, this, Quoted(item->text()),
                       FindEntryUses(db_, LibraryEntry::Schema, id)))
        return;
    // The library goes first: if it throws, Guard reports the failure and the row is still in the
    // list.
    db_.Schemas().Delete(id);
    {
        // Deleting the item takes it out of the list, and Qt may then make a neighbour current.
        // Blocking the signal keeps that neighbour from being loaded, and the quiet call below
        // leaves no row current.
        const QSignalBlocker block(vtSchemas_);
        delete item;
    }
    SetCurrentQuietly(nullptr);
    // Clears modified_ before the list takes the focus, since entering the list can lead to the
    // save question.
    ClearFields();
    vtSchemas_->setFocus();
}

void TfmSchemas::btnValidateClick() {
    SchemaRow row;
    // newEntry_ decides between update and append, not the current row alone: a row whose record
    // has vanished stays current while its fields count as a new entry, and that entry must be
    // appended.
    QListWidgetItem* item = newEntry_ ? nullptr : vtSchemas_->currentItem();
    if (item)
        row.ID = item->data(kIdRole).toInt();
    // The record is read again to hand its present name to NameToStore beside the typed one; a new
    // entry passes an empty name.
    const std::optional<SchemaRow> before =
        item ? db_.Schemas().Find(row.ID) : std::optional<SchemaRow>();
    row.Name = NameToStore(edtName_->text().trimmed(), before ? before->Name : std::string());
    // std::stoi throws on text without a leading number, so the field goes through CheckedStep
    // first even if it was never left since the last keystroke. A step of "3" is stored as 3.
    row.StepUp = static_cast<std::int16_t>(std::stoi(CheckedStep(FieldText(edtUpStep_))));
    row.StepDown = static_cast<std::int16_t>(std::stoi(CheckedStep(FieldText(edtDownStep_))));
    row.SemiTonesUp = StoredFigure(edtUpSchema_);
    row.SemiTonesDown = StoredFigure(edtDownSchema_);
    // The record is written before the list or any flag changes. If the write throws, the fields,
    // modified_ and the list stay as they were and the user can try again.
    if (item) {
        db_.Schemas().Update(row);
    } else {
        row.ID = db_.Schemas().Append(row);
        const QSignalBlocker block(vtSchemas_);
        item = new QListWidgetItem(vtSchemas_);
        item->setData(kIdRole, row.ID);
    }
    // The row shows the name read back from the library, not the one typed, and falls back on the
    // name just sent if the record is not found.
    const std::optional<SchemaRow> stored = db_.Schemas().Find(row.ID);
    item->setText(LibraryName(stored ? stored->Name : row.Name));
    SetCurrentQuietly(item);
    item->setSelected(true);
    // The flags must be settled before the focus moves to the list below: that can run
    // vtSchemasEnter, which would ask about saving the schema just stored.
    modified_ = false;
    newEntry_ = false;
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(true);
    vtSchemas_->setFocus();
}

// A figure as typed is read distance by distance; one loaded from the library and left alone
// goes back byte for byte, even a distance this editor would not take.
Bytes TfmSchemas::StoredFigure(const QLineEdit* field) const {
    const std::string text = FieldText(field);
    const FigureReading reading = ReadFigure(text);
    return FigureBytes(reading.Ok() ? reading.Text : text);
}

void RunSchemasEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts) {
    TfmSchemas dialog(db, prompts, parent);
    // The result of exec is not needed, as whatever was validated is already in the library. The
    // dialog keeps references to db and prompts, and both outlive it here.
    dialog.exec();
}

} // namespace orvanel
