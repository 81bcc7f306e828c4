/*
 * Edits the library's scale categories and their modes in two lists, the lower one showing the
 * modes of the category current in the upper one. Choosing a category runs vtCategChange, which
 * refills the modes and sets which buttons may be used. Each change is written to the database
 * first and shown in the list afterwards. The handlers that use the database run through Guard,
 * which turns an exception into a message. Where code itself moves the selection, the list's
 * signals are blocked and the matching change method is then called by hand, so it runs once. A
 * locked library can be browsed, but its changing buttons stay disabled.
 */
#include "windows/ScalesEditor.h"

#include "artwork/ButtonArt.h"
#include "store/LibraryStore.h"
#include "store/LibraryUses.h"
#include "windows/ArtImages.h"
#include "windows/DegreesDialog.h"
#include "windows/EditorSupport.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanel {
namespace {

// Each row keeps its library ID in column 0 under this role, and RowId reads it back; the visible
// texts are never used to find an entry.
constexpr int kIdRole = Qt::UserRole;
// The values are column indexes and must follow the order of the headings given to MakeList.
enum CategColumn { CategName = 0, CategSteps = 1 };
enum ModeColumn { ModeDegree = 0, ModeName = 1, ModeSteps = 2 };

QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns,
                      const QList<int>& widths) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    ApplyListPaper(list);
    list->setHeaderLabels(columns);
    // Dragging a column changes only where it is seen. Its logical index stays, so the column
    // constants remain valid.
    list->header()->setSectionsMovable(true);
    list->header()->setStretchLastSection(true);
    for (int c = 0; c < widths.size(); ++c)
        list->setColumnWidth(c, widths[c]);
    return list;
}

// The item must not be null; the callers test for a current row first.
std::int32_t RowId(const QTreeWidgetItem* item) {
    return item->data(0, kIdRole).toInt();
}

// Room for the longest steps text, twelve steps ("1 1 1 1 1 1 1 1 1 1 1 1 ").
int StepsColumnWidth(const QWidget* list) {
    return list->fontMetrics().horizontalAdvance(StepsText(Bytes(12, 1))) + 16;
}

} // namespace

// Each byte is read as signed, so 255 is written as -1. A space follows every step, the last one
// included: 2, 2, 1 gives "2 2 1 ", and no steps give an empty text.
QString StepsText(const Bytes& steps) {
    QString text;
    for (std::uint8_t step : steps)
        text += QString::number(static_cast<std::int8_t>(step)) + ' ';
    return text;
}

TfmModes::TfmModes(TdmDB& db, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts) {
    setObjectName("TfmModes");
    setWindowTitle(Tr("Scales"));
    setWindowFlag(Qt::Tool);
    resize(540, 401);
    // The handlers go on to store something only when this returns true. It is a member that can
    // be assigned another function, so they call it instead of exec() itself.
    RunDegrees = [](TfmDegrees& dialog) { return dialog.exec() == QDialog::Accepted; };

    vtCateg_ = MakeList(this, "vtCateg", {Tr("Name"), Tr("Semi tones")}, {220, 100});
    vtModes_ = MakeList(this, "vtModes", {Tr("D"), Tr("Name"), Tr("Semi tones")}, {30, 190, 100});
    for (QTreeWidget* list : {vtCateg_, vtModes_}) {
        // Replaces the width of 100 given above with one measured in the list's own font.
        // Stretching is switched off so that the last column keeps it.
        list->setColumnWidth(list->columnCount() - 1, StepsColumnWidth(list));
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    }
    vtModes_->headerItem()->setToolTip(ModeDegree, Tr("Degree"));
    vtModes_->headerItem()->setTextAlignment(ModeDegree, Qt::AlignCenter);

    // Takes untranslated captions and translates them itself. Without setAutoDefault(false), Enter
    // in the dialog could press one of these buttons, "Delete" among them.
    const auto makeButton = [this](const char* name, const char* caption, QIcon icon) {
        auto* b = new QPushButton(icon, Tr(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btnNewCateg_ = makeButton("btnNewCateg", "New...", ButtonIcon(ButtonPicture::New));
    btnEditCateg_ = makeButton("btnEditCateg", "Rename", {});
    btnDelCateg_ = makeButton("btnDelCateg", "Delete", ButtonIcon(ButtonPicture::Delete));
    btnNewScale_ = makeButton("btnNewScale", "New...", ButtonIcon(ButtonPicture::New));
    btnEditScale_ = makeButton("btnEditScale", "Edit", {});
    btnDelScale_ = makeButton("btnDelScale", "Delete", ButtonIcon(ButtonPicture::Delete));
    btnClose_ = makeButton("btnClose", "Close", ButtonIcon(ButtonPicture::Close));
    // No category is current yet, and these five need one. "New..." for a category does not, so
    // only the lock decides about it below.
    for (QPushButton* b : {btnEditCateg_, btnDelCateg_, btnNewScale_, btnEditScale_, btnDelScale_})
        b->setEnabled(false);
    // A library that cannot take changes is shown, not offered for changing.
    libraryLocked_ = LibraryLockedReason(db_);
    btnNewCateg_->setEnabled(libraryLocked_.isEmpty());
    // The reason for the lock doubles as the tooltip; when the library is not locked it is empty
    // and no tooltip appears.
    for (QPushButton* b :
         {btnNewCateg_, btnEditCateg_, btnDelCateg_, btnNewScale_, btnEditScale_, btnDelScale_})
        b->setToolTip(libraryLocked_);

    const auto group = [this](const char* caption, QTreeWidget* list,
                              std::initializer_list<QPushButton*> buttons) {
        auto* box = new QGroupBox(Tr(caption), this);
        auto* column = new QVBoxLayout;
        for (QPushButton* b : buttons)
            column->addWidget(b);
        column->addStretch();
        auto* row = new QHBoxLayout(box);
        row->addWidget(list, 1);
        row->addLayout(column);
        return box;
    };
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        group(" Scales Types : ", vtCateg_, {btnNewCateg_, btnEditCateg_, btnDelCateg_}), 1);
    layout->addWidget(group(" Modes : ", vtModes_, {btnNewScale_, btnEditScale_, btnDelScale_}), 1);
    layout->addLayout(closeRow);

    // Runs before the signals are connected, so nothing reacts to the filling. Through Guard, a
    // library that cannot be read gives a message and the constructor still finishes.
    Guard(&TfmModes::FillCategories);

    connect(vtCateg_, &QTreeWidget::currentItemChanged, this,
            [this] { Guard(&TfmModes::vtCategChange); });
    connect(vtModes_, &QTreeWidget::currentItemChanged, this, [this] { vtModesChange(); });
    // A double click does not pass through the button, so the button's state is tested here to
    // keep the same conditions: a current row and an unlocked library.
    connect(vtCateg_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnEditCateg_->isEnabled())
            Guard(&TfmModes::btnEditCategClick);
    });
    connect(vtModes_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnEditScale_->isEnabled())
            Guard(&TfmModes::btnEditScaleClick);
    });
    // Every button connected this way gets Guard around its handler, so a handler may throw
    // without catching anything itself.
    const auto onClick = [this](QPushButton* button, void (TfmModes::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { Guard(handler); });
    };
    onClick(btnNewCateg_, &TfmModes::btnNewCategClick);
    onClick(btnEditCateg_, &TfmModes::btnEditCategClick);
    onClick(btnDelCateg_, &TfmModes::btnDelCategClick);
    onClick(btnNewScale_, &TfmModes::btnNewScaleClick);
    onClick(btnEditScale_, &TfmModes::btnEditScaleClick);
    onClick(btnDelScale_, &TfmModes::btnDelScaleClick);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
}

// Qt does not support exceptions thrown through its event handling, so they end here. The handler
// stops where it threw: when storing fails, its later steps on the list are skipped. Only types
// derived from std::exception are caught.
void TfmModes::Guard(void (TfmModes::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        prompts_.ShowError(this, QString::fromUtf8(e.what()));
    }
}

// Adds rows without clearing the list first, so a second call would show every category twice.
void TfmModes::FillCategories() {
    for (const ModeCategRow& row : db_.ModeCategs().List())
        AddCategRow(row);
}

void TfmModes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    // Set before the first category is chosen, so this is tried on the first showing only, even if
    // it fails. Later showings keep the user's selection.
    shown_ = true;
    if (vtCateg_->topLevelItemCount() > 0)
        Guard(&TfmModes::MakeFirstCategoryCurrent);
}

// Takes no argument so that Guard can call it. The list must have at least one row, which
// showEvent checks.
void TfmModes::MakeFirstCategoryCurrent() {
    MakeCurrentCategory(vtCateg_->topLevelItem(0));
}

QTreeWidgetItem* TfmModes::AddCategRow(const ModeCategRow& row) {
    // Giving the list as parent appends the row at the end and makes the list its owner.
    auto* item = new QTreeWidgetItem(vtCateg_);
    item->setData(0, kIdRole, row.ID);
    item->setText(CategName, LibraryName(row.Name));
    item->setText(CategSteps, StepsText(row.Data));
    return item;
}

// Fills a new row for ListModes and refreshes an existing one for btnEditScaleClick, so both look
// alike.
void TfmModes::ShowModeRow(QTreeWidgetItem* item, const ModeRow& row) {
    item->setData(0, kIdRole, row.ID);
    item->setText(ModeDegree, DegreeNumeral(row.Degree));
    item->setTextAlignment(ModeDegree, Qt::AlignCenter);
    item->setText(ModeName, LibraryName(row.Name));
    item->setText(ModeSteps, StepsText(row.Data));
}

// The signal is blocked and vtCategChange called directly, so it runs exactly once, even when the
// item was current already and no signal would have come. An exception from it reaches the Guard
// around the caller.
void TfmModes::MakeCurrentCategory(QTreeWidgetItem* item) {
    {
        const QSignalBlocker block(vtCateg_);
        vtCateg_->setCurrentItem(item);
    }
    vtCateg_->setFocus();
    vtCategChange();
}

void TfmModes::vtCategChange() {
    vtModes_->clear();
    // The lock counts for the buttons but not for the listing below: in a locked library the modes
    // are still shown.
    const bool current = vtCateg_->currentItem() != nullptr && libraryLocked_.isEmpty();
    btnEditCateg_->setEnabled(current);
    btnDelCateg_->setEnabled(current);
    btnNewScale_->setEnabled(current);
    if (vtCateg_->currentItem() != nullptr)
        ListModes();
    // Needed because ListModes blocks the signals that would otherwise update the mode buttons.
    vtModesChange();
}

// Leaves no mode current and sends no signal, so each caller must run vtModesChange afterwards or
// "Edit" and "Delete" keep their old state.
void TfmModes::ListModes() {
    const QSignalBlocker block(vtModes_);
    vtModes_->clear();
    if (const QTreeWidgetItem* categ = vtCateg_->currentItem())
        for (const ModeRow& row : db_.ModesOf(RowId(categ)))
            ShowModeRow(new QTreeWidgetItem(vtModes_), row);
    vtModes_->setCurrentItem(nullptr);
}

void TfmModes::vtModesChange() {
    const bool current = vtModes_->currentItem() != nullptr && libraryLocked_.isEmpty();
    btnEditScale_->setEnabled(current);
    btnDelScale_->setEnabled(current);
}

// The ID is passed as 0 because the mode has none yet. The degree counts from 0.
void TfmModes::AppendMode(std::int32_t category, int degree, const std::string& name,
                          const Bytes& steps) {
    db_.Modes().Append({0, category, static_cast<std::int16_t>(degree), name, steps});
}

// Makes one mode for each step, starting the series one step later each time. Seven steps give
// "Mode 1" to "Mode 7" with the degrees 0 to 6: the names count from 1, the degrees from 0.
void TfmModes::AppendRotations(std::int32_t category, const Bytes& steps) {
    for (std::size_t j = 0; j < steps.size(); ++j)
        AppendMode(category, static_cast<int>(j), "Mode " + std::to_string(j + 1),
                   RotatedSteps(steps, j));
}

void TfmModes::btnNewCategClick() {
    TfmDegrees dialog(this);
    dialog.ShowDegreeChoice(false);
    dialog.SetScaleName({});
    if (!RunDegrees(dialog))
        return;
    const Bytes steps = dialog.GetSteps();
    const std::string name = dialog.ScaleName().trimmed().toStdString();
    ModeCategRow categ{0, name, static_cast<std::int16_t>(steps.size()), steps};
    // The category and its modes go in together, so no category is ever left without them.
    db_.Transaction([&] {
        // The new ID is needed at once, since the modes appended below refer to their category by
        // it.
        categ.ID = db_.ModeCategs().Append(categ);
        // Read back: the single mode of a 12-note category carries the name as the category
        // stored it (cut to the category's size), and the list shows that name too.
        categ = db_.ModeCategs().Find(categ.ID).value_or(categ);
        // Fewer than kMaxNotes steps bring a full set of rotations; a category with that many gets
        // a single mode under its own name.
        if (steps.size() < static_cast<std::size_t>(kMaxNotes))
            AppendRotations(categ.ID, steps);
        else
            AppendMode(categ.ID, dialog.Degree(), categ.Name, steps);
    });
    // Done after the transaction, so a category that could not be stored never appears in the
    // list.
    MakeCurrentCategory(AddCategRow(categ));
}

void TfmModes::btnEditCategClick() {
    QTreeWidgetItem* item = vtCateg_->currentItem();
    if (!item)
        return;
    const std::optional<QString> answer =
        prompts_.AskText(this, Tr("New name"), Tr("Enter the new name"), item->text(CategName));
    // A cancelled prompt and a name of blanks both leave the category as it is.
    if (!answer || answer->trimmed().isEmpty())
        return;
    // The whole row is read from the library and only its name changed, so the update writes the
    // steps back as they were. A row no longer found ends the edit quietly.
    std::optional<ModeCategRow> row = db_.ModeCategs().Find(RowId(item));
    if (!row)
        return;
    row->Name = NameToStore(*answer, row->Name);
    db_.ModeCategs().Update(*row);
    // Read back so that the list shows the name as it was stored; if the row cannot be found, the
    // one just sent is shown.
    item->setText(CategName, LibraryName(db_.ModeCategs().Find(row->ID).value_or(*row).Name));
}

void TfmModes::btnDelCategClick() {
    QTreeWidgetItem* item = vtCateg_->currentItem();
    if (!item)
        return;
    // Taken now because it is needed for the uses shown in the question and again for the
    // deletion.
    const std::int32_t id = RowId(item);
    if (!ConfirmDelete(prompts_, this, Quoted(item->text(CategName)),
                       FindEntryUses(db_, LibraryEntry::Category, id)))
        return;
    // The category and its modes go in one transaction, so a failure halfway leaves neither modes
    // without a category nor a category stripped of its modes.
    db_.Transaction([&] {
        db_.ModeCategs().Delete(id);
        for (const ModeRow& mode : db_.ModesOf(id))
            db_.Modes().Delete(mode.ID);
    });
    // No other category becomes current under the pointer: a second click on "Delete" must
    // not take the next one and its modes with it.
    {
        // Deleting the current row makes the tree pick another one. With the signals blocked, that
        // one's modes are not listed before the selection is cleared.
        const QSignalBlocker block(vtCateg_);
        vtModes_->clear();
        delete item;
        vtCateg_->setCurrentItem(nullptr);
        vtCateg_->clearSelection();
    }
    // With no category current, this disables the buttons that need one.
    vtCategChange();
}

void TfmModes::btnNewScaleClick() {
    const QTreeWidgetItem* categ = vtCateg_->currentItem();
    if (!categ)
        return;
    const std::optional<ModeCategRow> row = db_.ModeCategs().Find(RowId(categ));
    TfmDegrees dialog(this);
    dialog.ShowDegreeChoice(true);
    // The dialog starts from the category's own steps at degree 0, or from no steps when the
    // category's row cannot be found.
    dialog.SetSteps(row ? row->Data : Bytes{});
    dialog.SetRotationSource(row ? row->Data : Bytes{});
    dialog.SetDegree(0);
    dialog.SetScaleName({});
    if (!RunDegrees(dialog))
        return;
    AppendMode(RowId(categ), dialog.Degree(), dialog.ScaleName().trimmed().toStdString(),
               dialog.GetSteps());
    // The whole list is read again, which leaves no mode current, so the buttons are updated right
    // after.
    ListModes();
    vtModesChange();
}

void TfmModes::btnEditScaleClick() {
    QTreeWidgetItem* item = vtModes_->currentItem();
    if (!item)
        return;
    std::optional<ModeRow> row = db_.Modes().Find(RowId(item));
    if (!row)
        return;
    TfmDegrees dialog(this);
    dialog.SetSteps(row->Data);
    // The degree counts in the category, which may have more notes than the mode.
    const std::optional<ModeCategRow> categ = db_.ModeCategs().Find(row->Category);
    // The largest of three counts, so that the stored degree can always be chosen. A mode of 5
    // steps at degree 6 in a category of 7 gives max(5, 7, 7) = 7; without the category, degree +
    // 1 still gives 7.
    dialog.SetDegreeCount(std::max({static_cast<int>(row->Data.size()), row->Degree + 1,
                                    categ ? static_cast<int>(categ->Data.size()) : 0}));
    dialog.SetScaleName(LibraryName(row->Name));
    dialog.ShowDegreeChoice(true);
    dialog.SetDegree(row->Degree);
    if (!RunDegrees(dialog))
        return;
    // Changes the row read above, so its ID and its category stay the same.
    row->Name = NameToStore(dialog.ScaleName().trimmed(), row->Name);
    row->Degree = static_cast<std::int16_t>(dialog.Degree());
    row->Data = dialog.GetSteps();
    db_.Modes().Update(*row);
    // Only this row is refreshed, not the list, so the mode stays current and can be edited again.
    ShowModeRow(item, db_.Modes().Find(row->ID).value_or(*row));
}

void TfmModes::btnDelScaleClick() {
    QTreeWidgetItem* item = vtModes_->currentItem();
    if (!item)
        return;
    if (!ConfirmDelete(prompts_, this, Quoted(item->text(ModeName)),
                       FindEntryUses(db_, LibraryEntry::Mode, RowId(item))))
        return;
    // The ID must be read before the item is deleted below.
    db_.Modes().Delete(RowId(item));
    {
        // As with categories, no neighbouring mode becomes current, so a second click on "Delete"
        // finds nothing to remove.
        const QSignalBlocker block(vtModes_);
        delete item;
        vtModes_->setCurrentItem(nullptr);
        vtModes_->clearSelection();
    }
    vtModesChange();
}

// Returns when the window closes. The result of exec() is not needed, since each change was stored
// when it was made.
void RunScalesEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts) {
    TfmModes editor(db, prompts, parent);
    editor.exec();
}

} // namespace orvanel
