/*
 * Shows the presets stored in the library as a list and carries out adding, renaming, deleting,
 * choosing and reordering them. The ID in each item links a row to its library record, so rows can
 * move freely. Adding, renaming and deleting write to the library at once, but a new order is only
 * marked in orderChanged_ and waits until SaveOrder is called. Two callbacks connect the panel to
 * its owner: one proposes the current settings, the other receives a chosen preset.
 */
#include "app/PresetsPanel.h"

#include "app/PresetsList.h"
#include "store/LibraryStore.h"
#include "store/LibraryText.h"
#include "windows/GlyphIcon.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanel {

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr std::size_t kCaptionSize = 50;

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

PresetsPanel::PresetsPanel(QWidget* parent, TdmDB& db, UserPrompts& prompts,
                           std::function<std::optional<PresetProposal>()> current,
                           std::function<void(const PresetRow&)> chosen)
    : QWidget(parent), db_(db), prompts_(prompts), current_(std::move(current)),
      chosen_(std::move(chosen)), lstPresets_(new PresetsList(this)) {
    // Buttons start disabled: UpdateButtons enables those that act on a row, and SetAddEnabled the
    // one that adds. They are created on parent; the layouts below move the row buttons into the
    // panel, while btnAddPreset_ is left out of them.
    const auto button = [this, parent](const char* name, const QString& text, const char* hint) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setToolTip(Tr(hint));
        b->setEnabled(false);
        return b;
    };
    lstPresets_->setObjectName("lstPresets");
    lstPresets_->setToolTip(Tr("Favorite settings. You can order them by drag and drop."));
    lstPresets_->setMinimumWidth(170);
    btnAddPreset_ = button("btnAddPreset", ">>", "Add these parameters to presets");
    btnAddPreset_->setMaximumWidth(40);
    btnDelPreset_ = button("btnDelPreset", Tr("Delete"), "Delete selected preset");
    btnRenPreset_ = button("btnRenPreset", Tr("Rename"), "Rename selected preset");
    btnUp_ = button("btnUp", "", "Move up one place");
    btnDown_ = button("btnDown", "", "Move down one place");
    btnUp_->setIcon(GlyphIcon(QString(QChar(0x25B2)), QColor(0x3b, 0x6e, 0xa8)));
    btnDown_->setIcon(GlyphIcon(QString(QChar(0x25BC)), QColor(0x3b, 0x6e, 0xa8)));

    auto* moves = new QHBoxLayout;
    moves->addWidget(btnDelPreset_);
    moves->addWidget(btnRenPreset_);
    moves->addStretch();
    moves->addWidget(btnUp_);
    moves->addWidget(btnDown_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Tr("Presets :"), this));
    layout->addWidget(lstPresets_, 1);
    layout->addLayout(moves);

    connect(btnAddPreset_, &QPushButton::clicked, this, [this] { AddPreset(); });
    connect(btnDelPreset_, &QPushButton::clicked, this, [this] { DeletePreset(); });
    connect(btnRenPreset_, &QPushButton::clicked, this, [this] { RenamePreset(); });
    connect(btnUp_, &QPushButton::clicked, this,
            [this] { MovePreset(lstPresets_->currentRow(), lstPresets_->currentRow() - 1); });
    connect(btnDown_, &QPushButton::clicked, this,
            [this] { MovePreset(lstPresets_->currentRow(), lstPresets_->currentRow() + 1); });
    // A click counts even on the row already selected, so a preset can be applied again.
    connect(lstPresets_, &QListWidget::itemClicked, this, [this] { DisplayPreset(); });
    connect(lstPresets_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(lstPresets_, &PresetsList::moveRequested, this,
            [this](int from, int to) { MovePreset(from, to); });
}

void PresetsPanel::Load() {
    lstPresets_->clear();
    const TdmDB::OrderedPresets presets = db_.PresetsInOrder();
    for (const PresetRow& p : presets.Rows) {
        auto* item = new QListWidgetItem(LibraryName(p.Caption), lstPresets_);
        item->setData(kIdRole, p.ID);
    }
    // An order that the library reports as incomplete counts as changed, so the next SaveOrder
    // writes one that covers the listed rows.
    orderChanged_ = !presets.Complete;
    UpdateButtons();
}

void PresetsPanel::SetAddEnabled(bool enabled) {
    btnAddPreset_->setEnabled(enabled);
}

void PresetsPanel::SaveOrder() {
    if (!orderChanged_)
        return;
    std::vector<std::int32_t> order;
    for (int i = 0; i < lstPresets_->count(); ++i)
        order.push_back(lstPresets_->item(i)->data(kIdRole).toInt());
    db_.WritePresetsOrder(order);
    // Cleared only after the write: if that throws, the order stays marked and a later call tries
    // again.
    orderChanged_ = false;
}

int PresetsPanel::SelectedRow() const {
    // Qt keeps the current item apart from the selection, so a current row that is not selected
    // must count as none.
    const QListWidgetItem* item = lstPresets_->currentItem();
    return item && item->isSelected() ? lstPresets_->currentRow() : -1;
}

void PresetsPanel::UpdateButtons() {
    const int i = SelectedRow();
    btnDelPreset_->setEnabled(i >= 0);
    btnRenPreset_->setEnabled(i >= 0);
    // With three rows, row 0 can only go down, since 0 + 1 < 3, and row 2 can only go up, since 2
    // + 1 is not below 3.
    btnDown_->setEnabled(i >= 0 && i + 1 < lstPresets_->count());
    btnUp_->setEnabled(i > 0);
}

void PresetsPanel::AddPreset() {
    const std::optional<PresetProposal> proposal = current_();
    if (!proposal)
        return;
    if (db_.IsReadOnly()) {
        prompts_.ShowError(this, Tr("The library file is read-only: presets cannot be added"));
        return;
    }
    const auto name = prompts_.AskText(this, Tr("Add preset"),
                                       Tr("Please enter a name for this preset"), proposal->Name);
    if (!name || name->isEmpty())
        return;
    PresetRow row = proposal->Row;
    row.Caption = LibraryText(ToUtf8(*name), kCaptionSize);
    // The record is stored before the row appears, because the item needs its ID; if Append
    // throws, the list is unchanged.
    const std::int32_t id = db_.Presets().Append(row);
    auto* item = new QListWidgetItem(*name, lstPresets_);
    item->setData(kIdRole, id);
    orderChanged_ = true;
    UpdateButtons();
}

void PresetsPanel::DisplayPreset() {
    UpdateButtons();
    if (SelectedRow() < 0)
        return;
    QListWidgetItem* item = lstPresets_->currentItem();
    // A record no longer in the library is not passed on, though its caption still goes to the
    // clipboard.
    if (const auto preset = db_.Presets().Find(item->data(kIdRole).toInt()))
        chosen_(*preset);
    QGuiApplication::clipboard()->setText(item->text());
}

void PresetsPanel::RenamePreset() {
    if (SelectedRow() < 0)
        return;
    QListWidgetItem* item = lstPresets_->currentItem();
    const auto name = prompts_.AskText(this, Tr("Rename preset"),
                                       Tr("Please enter a new name for this preset"), item->text());
    if (!name || name->isEmpty())
        return;
    auto preset = db_.Presets().Find(item->data(kIdRole).toInt());
    if (!preset)
        return;
    preset->Caption = LibraryText(NameToStore(*name, preset->Caption), kCaptionSize);
    db_.Presets().Update(*preset);
    item->setText(LibraryName(preset->Caption));
}

void PresetsPanel::DeletePreset() {
    if (SelectedRow() < 0)
        return;
    QListWidgetItem* item = lstPresets_->currentItem();
    if (!prompts_.Confirm(this, Tr("Delete the preset \"%1\" ?").arg(item->text())))
        return;
    db_.Presets().Delete(item->data(kIdRole).toInt());
    // Deleting the item takes it out of the list, and Qt may then make a neighbour current. The
    // two resets below keep a second press from aiming at a row the user did not pick.
    delete item;
    lstPresets_->clearSelection();
    lstPresets_->setCurrentRow(-1);
    UpdateButtons();
}

void PresetsPanel::MovePreset(int from, int to) {
    if (from < 0 || from >= lstPresets_->count() || to < 0 || to >= lstPresets_->count())
        return;
    QListWidgetItem* item = lstPresets_->takeItem(from);
    // The rows have closed up after takeItem, so the item lands exactly at to: in A B C D, 0 to 2
    // gives B C A D and 3 to 1 gives A D B C. The list owns the item again from here.
    lstPresets_->insertItem(to, item);
    // Selecting the moved row again lets repeated presses of the up or down button carry the same
    // preset along.
    lstPresets_->setCurrentRow(to);
    item->setSelected(true);
    UpdateButtons();
    orderChanged_ = true;
}

} // namespace orvanel
