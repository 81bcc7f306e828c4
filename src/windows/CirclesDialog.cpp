/*
 * Edits the circle to play and the silent bars. The list widget itself holds the custom circle:
 * each item carries its tonic number as data and its played flag as a check mark, and CustomList
 * reads both back in row order. The constructor loads the stored settings and applies the enabling
 * rules before it connects the signals. OK hands the circle settings to the database; the silent
 * bars are not written here, so the caller reads them through SilenceBars.
 */
#include "windows/CirclesDialog.h"

#include "music/Pitch.h"
#include "store/LibraryStore.h"
#include "windows/DigitKeys.h"
#include "windows/GlyphIcon.h"
#include "windows/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanel {
namespace {

constexpr int kTonicRole = Qt::UserRole;

// The starting custom circle: the tonics from 0 upwards in order, all of them played.
std::vector<CircleEntry> FreshList() {
    std::vector<CircleEntry> entries;
    for (int t = 0; t < kCircleSize; ++t)
        entries.push_back({t, true});
    return entries;
}

// Leaving the silences field empty gives "0".
class EmptyGivesZero : public QObject {
public:
    // The box is the filter's parent, so the filter lives exactly as long as the box it points to.
    explicit EmptyGivesZero(QLineEdit* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && box_->text().isEmpty())
            box_->setText("0");
        // The event is passed on, since the field still has to handle losing the focus itself.
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

TfmCycles::TfmCycles(TdmDB& db, int silenceBars, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfmCycles");
    setWindowTitle(Tr("Cycles"));

    edtSilences_ = new QLineEdit(QString::number(silenceBars), this);
    edtSilences_->setObjectName("edtSilences");
    edtSilences_->setToolTip(Tr("Number of bars that will be silent"));
    edtSilences_->setFixedWidth(edtSilences_->fontMetrics().horizontalAdvance("0000") + 12);
    new NumberBoxFilter(edtSilences_, {}, 1);
    new EmptyGivesZero(edtSilences_);

    cbxCycles_ = new QComboBox(this);
    cbxCycles_->setObjectName("cbxCycles");
    // The order of these items must match CircleKind: btnOKClick casts the index to it.
    cbxCycles_->addItems({Tr("Circle of fifths -> b bb..."), Tr("Circle of fourths -> # ##..."),
                          Tr("Custom circle")});

    // Any kind of circle can be played in a new order each time.
    chkRandomOrder_ = new QCheckBox(Tr("Random order each time"), this);
    chkRandomOrder_->setObjectName("chkRandomOrder");
    chkRandomOrder_->setToolTip(Tr("Draw a new order of the keys at every play"));

    vtCycles_ = new QListWidget(this);
    vtCycles_->setObjectName("vtCycles");
    vtCycles_->setSelectionMode(QAbstractItemView::SingleSelection);
    vtCycles_->setAlternatingRowColors(true);

    const auto makeButton = [this](const char* name, const char* caption, QIcon icon) {
        auto* b = new QPushButton(icon, Tr(caption), this);
        b->setObjectName(name);
        return b;
    };
    btnUp_ = makeButton("btnUp", "Up", GlyphIcon(QString(QChar(0x25B2)), QColor(0x3b, 0x6e, 0xa8)));
    btnDown_ =
        makeButton("btnDown", "Down", GlyphIcon(QString(QChar(0x25BC)), QColor(0x3b, 0x6e, 0xa8)));
    btnReinit_ = makeButton("btnReinit", "Reinit",
                            GlyphIcon(QString(QChar(0x21BA)), QColor(0x8a, 0x5a, 0x2b)));
    btnCancel_ = makeButton("btnCancel", "Cancel", {});
    btnOK_ = makeButton("btnOK", "OK", {});
    btnOK_->setDefault(true);
    // These stay off until the stored settings are loaded and cbxCyclesSelect decides on them.
    for (QPushButton* b : {btnUp_, btnDown_, btnReinit_, btnOK_})
        b->setEnabled(false);

    auto* silences = new QHBoxLayout;
    silences->addWidget(new QLabel(Tr("Number of silences between 2 cycles:"), this));
    silences->addWidget(edtSilences_);
    silences->addStretch();

    auto* moves = new QVBoxLayout;
    moves->addWidget(btnUp_);
    moves->addWidget(btnDown_);
    moves->addWidget(btnReinit_);
    moves->addStretch();

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(vtCycles_, 1);
    listRow->addLayout(moves);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(silences);
    layout->addWidget(new QLabel(Tr("Play circle in this order :"), this));
    layout->addWidget(cbxCycles_);
    layout->addWidget(chkRandomOrder_);
    layout->addLayout(listRow, 1);
    layout->addLayout(buttons);

    const int kind = db_.ReadConfigInt("KeyIdxCycles");
    // A stored number outside the choices falls back to the first circle.
    cbxCycles_->setCurrentIndex(kind >= 0 && kind < cbxCycles_->count() ? kind : 0);
    const std::string stored = db_.ReadConfigString("KeyCycles");
    // An empty setting means that no custom order was stored, so the list starts fresh.
    FillList(stored.empty() ? FreshList() : ParseCircleText(stored));
    chkRandomOrder_->setChecked(LoadCircle(db_).RandomOrder);
    // Setting the index in code does not emit activated, so the enabling rules are applied by
    // hand.
    cbxCyclesSelect();

    connect(cbxCycles_, &QComboBox::activated, this, [this] { cbxCyclesSelect(); });
    connect(vtCycles_, &QListWidget::currentRowChanged, this, [this] { ValidateButtons(); });
    // Ticking a box need not select its row. Making it current lets Up and Down act on the row
    // just clicked; the buttons are then checked even if that row was current already.
    connect(vtCycles_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        vtCycles_->setCurrentItem(item);
        ValidateButtons();
    });
    connect(btnUp_, &QPushButton::clicked, this, [this] { MoveFocusedRow(-1); });
    connect(btnDown_, &QPushButton::clicked, this, [this] { MoveFocusedRow(1); });
    connect(btnReinit_, &QPushButton::clicked, this, [this] {
        // FillList blocks the list's signals, so the buttons must be refreshed explicitly.
        FillList(FreshList());
        ValidateButtons();
    });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// An empty field counts as 0, because toInt gives 0 for text that is not a number.
int TfmCycles::SilenceBars() const {
    return edtSilences_->text().toInt();
}

std::vector<CircleEntry> TfmCycles::CustomList() const {
    std::vector<CircleEntry> entries;
    for (int row = 0; row < vtCycles_->count(); ++row) {
        const QListWidgetItem* item = vtCycles_->item(row);
        entries.push_back({item->data(kTonicRole).toInt(), item->checkState() == Qt::Checked});
    }
    return entries;
}

void TfmCycles::FillList(const std::vector<CircleEntry>& entries) {
    // Setting an item's data and check mark emits itemChanged, which would run the handler while
    // the list is half filled.
    const QSignalBlocker block(vtCycles_);
    vtCycles_->clear();
    for (const CircleEntry& e : entries) {
        // Given the list as parent, the item is appended to it and owned by it.
        auto* item = new QListWidgetItem(FromUtf8(std::string(TonicNames.at(e.Tonic))), vtCycles_);
        item->setData(kTonicRole, e.Tonic);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.Played ? Qt::Checked : Qt::Unchecked);
    }
}

// A fixed circle does not depend on the list, so the list is greyed out and OK is allowed at once.
// A custom circle leaves the decision to ValidateButtons.
void TfmCycles::cbxCyclesSelect() {
    const bool custom = cbxCycles_->currentIndex() == static_cast<int>(CircleKind::Custom);
    vtCycles_->setEnabled(custom);
    btnReinit_->setEnabled(custom);
    if (custom) {
        ValidateButtons();
    } else {
        btnUp_->setEnabled(false);
        btnDown_->setEnabled(false);
        btnOK_->setEnabled(true);
    }
}

void TfmCycles::ValidateButtons() {
    const int row = vtCycles_->currentRow();
    const bool custom = cbxCycles_->currentIndex() == static_cast<int>(CircleKind::Custom);
    // The current row is -1 when there is none, which turns both moves off; the first row cannot
    // go up nor the last one down.
    btnUp_->setEnabled(custom && row > 0);
    btnDown_->setEnabled(custom && row >= 0 && row + 1 < vtCycles_->count());
    if (!custom)
        return;
    // A custom circle needs at least one checked tonic before OK is allowed.
    bool anyChecked = false;
    for (int r = 0; r < vtCycles_->count(); ++r)
        anyChecked = anyChecked || vtCycles_->item(r)->checkState() == Qt::Checked;
    btnOK_->setEnabled(anyChecked);
}

void TfmCycles::MoveFocusedRow(int delta) {
    const int row = vtCycles_->currentRow();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= vtCycles_->count())
        return;
    {
        const QSignalBlocker block(vtCycles_);
        // Taking the item out hands it to us until it is inserted again. The target needs no
        // correction: moving row 3 down takes it out, old row 4 becomes 3, and inserting at 4
        // lands just after it.
        QListWidgetItem* item = vtCycles_->takeItem(row);
        vtCycles_->insertItem(target, item);
        // The moved row stays current, so repeated clicks carry the same tonic further.
        vtCycles_->setCurrentRow(target);
    }
    // The signals were blocked during the move, and the row may now be at an end of the list.
    ValidateButtons();
}

void TfmCycles::btnOKClick() {
    // The custom list is passed on whichever kind is chosen, and before accept, so the settings
    // are handed over by the time the dialog closes.
    WriteCircleSettings(db_, static_cast<CircleKind>(cbxCycles_->currentIndex()), CustomList(),
                        chkRandomOrder_->isChecked());
    accept();
}

} // namespace orvanel
