/*
 * A modal dialog for composing rhythm patterns: stored ones are listed at the left, and notes go
 * from a palette into a row by double-click, drag or keyboard. The row has no model beside it: the
 * note widgets are the pattern, ordered by their x. Edits end in SetUpdated, which marks the row
 * modified and decides whether it may be stored; StoreRow then appends or updates, depending on
 * patternIsNew_. Entering the list, New and closing first go through SaveIfWanted. Pictures and
 * names for the list are cached by id in looks_, so a store or delete must refresh that cache.
 */
#include "windows/PatternsEditor.h"

#include "artwork/ButtonArt.h"
#include "artwork/NoteArt.h"
#include "store/LibraryStore.h"
#include "store/LibraryUses.h"
#include "windows/ArtImages.h"
#include "windows/EditorSupport.h"
#include "windows/PatternNames.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace orvanel {
namespace {

// The drag carries a serial number as text instead of a pointer, so a note freed during the drag
// is simply not found at the drop.
constexpr const char* kNoteMime = "application/x-orvanel-note";
// A list item holds just the pattern's id; the delegate fetches picture and name through LookOf.
constexpr int kIdRole = Qt::UserRole;
// A row: the pattern's picture at the palette's size, its name beside it.
constexpr int kRowHeight = kDottedHalfArtHeight + 2;
constexpr int kNameGap = 10;
constexpr int kListWidth = 250;
// The longest pattern the loader reads back whole: it counts notes in one byte.
constexpr std::size_t kMaxNotes = 255;
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor kRowPurple(0x80, 0x00, 0x80);
const QColor kListRule(0xEC, 0xE6, 0xD2);
const char* const kRowHelp = "Double-click on a note or drop it on the panel to add / remove it";

// The top-left corner of a palette note, in pixels within pnlData_.
struct PalettePlace {
    int X;
    int Y;
    TNoteType Type;
};

// Also the source for loading: LoadPatternNotes takes type and width from the palette note, so a
// type that PaletteNoteFor can return must have its place here.
constexpr PalettePlace kPalette[] = {
    {16, 40, TNoteType::ntRonde},         {40, 40, TNoteType::ntBlanche},
    {64, 40, TNoteType::ntNoire},         {88, 40, TNoteType::ntCroche},
    {152, 40, TNoteType::ntRondePointee}, {176, 40, TNoteType::ntBlanchePointee},
    {200, 40, TNoteType::ntNoirePointee}, {224, 40, TNoteType::ntCrochePointee},
    {288, 40, TNoteType::ntDoubleCroche}, {312, 40, TNoteType::ntTriolet},
    {16, 80, TNoteType::ntRondePiquee},   {40, 80, TNoteType::ntBlanchePiquee},
    {64, 80, TNoteType::ntNoirePiquee},   {88, 80, TNoteType::ntCrochePiquee},
    {152, 80, TNoteType::ntRondeLiee},    {176, 80, TNoteType::ntBlancheLiee},
    {200, 80, TNoteType::ntNoireLiee},    {224, 80, TNoteType::ntCrocheLiee},
    {16, 120, TNoteType::ntPause},        {40, 120, TNoteType::ntDemiPause},
    {64, 120, TNoteType::ntSoupir},       {88, 120, TNoteType::ntDemiSoupir},
    {112, 120, TNoteType::ntQuartSoupir},
};

// The temporary string lives until Tr has returned, so the pointer handed over stays valid.
QString HintOf(TNoteType type) {
    return Tr(std::string(PaletteHint(type)).c_str());
}

// The list's rows: each pattern's picture at the row's top-left corner over the list paper.
class PatternRowDelegate : public QStyledItemDelegate {
public:
    // The editor is also the Qt parent, so it frees the delegate and editor_ stays valid for the
    // delegate's life.
    explicit PatternRowDelegate(TfmArticul* editor)
        : QStyledItemDelegate(editor), editor_(editor) {}

    // Draws the whole row itself without the base class, since the item has neither text nor icon
    // of its own.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // Focus on the list as a whole counts too: the selected row is green while the list has
        // the keyboard and pale once it has gone elsewhere.
        const bool focused = option.state & QStyle::State_HasFocus ||
                             (option.widget != nullptr && option.widget->hasFocus());
        if (selected)
            painter->fillRect(option.rect, focused ? kMoneyGreen : kListRule);
        const TfmArticul::PatternLook& look = editor_->LookOf(index.data(kIdRole).toInt());
        painter->save();
        // A long pattern's picture can be wider than the row; the clip keeps it from painting
        // outside.
        painter->setClipRect(option.rect);
        painter->drawImage(option.rect.topLeft() + QPoint(2, 1), look.Picture);
        // The picture starts 2 pixels in, so one 72 wide ends at 74 and its name starts at 82. The
        // name's rectangle stops 4 pixels short of the right edge.
        const int nameLeft = look.Picture.width() + kNameGap;
        const QRect name(option.rect.left() + nameLeft, option.rect.top(),
                         option.rect.width() - nameLeft - 4, option.rect.height());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(look.Name, Qt::ElideRight, name.width()));
        painter->restore();
    }

    // The name as the row's hint too, for a name too long for the row.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), editor_->LookOf(index.data(kIdRole).toInt()).Name,
                           view);
        return true;
    }

    // The same size whatever the pattern, which setUniformItemSizes relies on; AddListRow sets the
    // same on the item.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kListWidth, kRowHeight};
    }

private:
    TfmArticul* editor_;
};

// Counts from 1 through the life of the program, not per dialog, so a note dragged from another
// editor in the same program matches none here.
quint64 NextSerial() {
    static quint64 serial = 0;
    return ++serial;
}

} // namespace

// No layout places the notes, so the widget takes its picture's exact size; placing, shifting and
// FitRow all work with that width. A QLabel takes no focus by itself, hence the focus policy that
// the keyboard handling needs.
TImgNote::TImgNote(TNoteType type, bool inRow, QWidget* parent)
    : QLabel(parent), type_(type), inRow_(inRow), serial_(NextSerial()) {
    const QImage picture = ToQImage(PaletteImage(type), false);
    setPixmap(QPixmap::fromImage(picture));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(picture.size());
    setCursor(Qt::PointingHandCursor);
    setToolTip(HintOf(type));
    setFocusPolicy(Qt::StrongFocus);
}

// Passes on just the keys that NoteKey knows. Others go to the base class, so that Escape, for
// one, still reaches the dialog. A detached note is about to be removed and asks for nothing more.
void TImgNote::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (detached_ || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space &&
                      key != Qt::Key_Delete && key != Qt::Key_Backspace && key != Qt::Key_Left &&
                      key != Qt::Key_Right)) {
        QLabel::keyPressEvent(event);
        return;
    }
    emit KeyPressed(this, key, event->modifiers());
}

// The note that has the keyboard shows it with a dotted frame.
void TImgNote::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height;
    // without the adjustment the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QMimeData* TImgNote::MakeMime() const {
    auto* mime = new QMimeData;
    mime->setData(kNoteMime, QByteArray::number(serial_));
    return mime;
}

// Empty when the data is of another kind or its content does not read as a number.
std::optional<quint64> TImgNote::SerialIn(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasFormat(kNoteMime))
        return std::nullopt;
    bool ok = false;
    const quint64 serial = mime->data(kNoteMime).toULongLong(&ok);
    return ok ? std::optional<quint64>(serial) : std::nullopt;
}

// Only remembers where the button went down; mouseMoveEvent decides whether it becomes a drag.
void TImgNote::mousePressEvent(QMouseEvent* event) {
    pressed_ = !detached_ && event->button() == Qt::LeftButton;
    pressedAt_ = event->position().toPoint();
}

// The drag starts once the mouse has moved a little, so that a double-click stays one.
void TImgNote::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || detached_ ||
        (event->position().toPoint() - pressedAt_).manhattanLength() <
            QApplication::startDragDistance())
        return;
    // Cleared before exec, which runs its own event loop, so that further moves cannot start a
    // second drag.
    pressed_ = false;
    // Owned by the window: a row note dropped on the trash may be freed before exec returns.
    auto* drag = new QDrag(window());
    drag->setMimeData(MakeMime());
    drag->setPixmap(pixmap());
    // The picture hangs from the cursor at the point where the note was grabbed.
    drag->setHotSpot(pressedAt_);
    // This must stay the last statement: the note itself may be gone when exec returns, so no
    // member may be touched after it.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void TImgNote::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click arrives here instead of in mousePressEvent; clearing the
    // flag keeps a small move after it from starting a drag.
    pressed_ = false;
    if (!detached_ && event->button() == Qt::LeftButton)
        emit DoubleClicked(this);
}

TfmArticul::TfmArticul(TdmDB& db, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts) {
    setObjectName("TfmArticul");
    setWindowTitle(Tr("Patterns"));
    // Read once, as the dialog opens. When not empty it is the reason that ValidateProblem gives
    // for keeping Validate disabled.
    libraryLocked_ = LibraryLockedReason(db_);

    vtArticul_ = new QListWidget(this);
    vtArticul_->setObjectName("vtArticul");
    vtArticul_->setSelectionMode(QAbstractItemView::SingleSelection);
    vtArticul_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtArticul_->setUniformItemSizes(true);
    vtArticul_->setItemDelegate(new PatternRowDelegate(this));
    vtArticul_->setFixedWidth(kListWidth + 24);
    ApplyListPaper(vtArticul_);
    // The filter sees the list gain focus, where vtArticulEnter settles unsaved changes.
    vtArticul_->installEventFilter(this);

    const auto makeButton = [this](const char* name, const char* caption, ButtonPicture picture) {
        auto* b = new QPushButton(ButtonIcon(picture), Tr(caption), this);
        b->setObjectName(name);
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter pressed
        // elsewhere could then click one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnNew_ = makeButton("btnNew", "New", ButtonPicture::New);
    btnDuplicate_ = makeButton("btnDuplicate", "Duplicate", ButtonPicture::Duplicate);
    btnDelete_ = makeButton("btnDelete", "Delete", ButtonPicture::Delete);
    btnValidate_ = makeButton("btnValidate", "Validate", ButtonPicture::Validate);
    btnClose_ = makeButton("btnClose", "Close", ButtonPicture::Close);
    // Nothing is loaded yet; loading a pattern enables Delete, and changing the row enables
    // Validate.
    btnDelete_->setEnabled(false);
    btnValidate_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew_, btnDuplicate_, btnDelete_, btnValidate_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose_);

    auto* editing = new QVBoxLayout;
    editing->addWidget(BuildPalette(), 1);
    editing->addLayout(buttons);

    auto* body = new QHBoxLayout;
    body->addWidget(vtArticul_);
    body->addLayout(editing, 1);

    auto* status = new QLabel(Tr(kRowHelp), this);
    status->setObjectName("stbArticul");
    status->setFrameShape(QFrame::StyledPanel);
    status->setFrameShadow(QFrame::Sunken);
    stbArticul_ = status;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(status);

    // Filled before the signals are connected, so adding rows loads nothing.
    for (std::int32_t id : db_.Rhythms().IDs())
        AddListRow(id);

    // Loading is skipped while holdRow_ is set; the second handler on this signal then puts the
    // list back on its previous row.
    connect(vtArticul_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* row) {
        if (!holdRow_)
            vtArticulChange(row);
    });
    connect(btnNew_, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(vtArticul_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem*, QListWidgetItem* previous) {
                // A save that failed as the list was entered keeps the row as composed.
                if (holdRow_) {
                    // Blocked, or going back would itself count as a change of row and call both
                    // handlers again.
                    const QSignalBlocker block(vtArticul_);
                    vtArticul_->setCurrentItem(previous);
                }
            });
    connect(btnDuplicate_, &QPushButton::clicked, this, [this] { btnDuplicateClick(); });
    connect(btnDelete_, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnValidate_, &QPushButton::clicked, this, [this] { btnValidateClick(); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);

    // The first pattern is loaded at once; with none the editor composes a new one.
    if (vtArticul_->count() > 0)
        vtArticul_->setCurrentRow(0);
    // Set after the row was selected: with an empty list no change is signalled, and the first
    // store has to append.
    patternIsNew_ = vtArticul_->currentItem() == nullptr;
}

QWidget* TfmArticul::BuildPalette() {
    pnlData_ = new QFrame(this);
    pnlData_->setObjectName("pnlData");
    pnlData_->setFrameShape(QFrame::Panel);
    pnlData_->setFrameShadow(QFrame::Sunken);
    pnlData_->setMinimumSize(354, 214);
    pnlData_->installEventFilter(this);

    auto* heading = new QLabel(Tr("Compose your pattern :"), pnlData_);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->move(16, 12);
    heading->adjustSize();

    // Palette notes stay where they are: using one adds a new widget of the same type to the row.
    for (const PalettePlace& place : kPalette) {
        auto* note = new TImgNote(place.Type, false, pnlData_);
        note->move(place.X, place.Y);
        connect(note, &TImgNote::DoubleClicked, this, [this](TImgNote* n) { AppendNote(n); });
        connect(note, &TImgNote::KeyPressed, this,
                [this](TImgNote* n, int key, Qt::KeyboardModifiers m) { NoteKey(n, key, m); });
        palette_.push_back(note);
    }

    imgTrash_ = new QLabel(pnlData_);
    imgTrash_->setObjectName("imgTrash");
    imgTrash_->setPixmap(QPixmap::fromImage(ToQImage(TrashImage(), true)));
    imgTrash_->setGeometry(294, 120, kTrashPictureSize, kTrashPictureSize);
    imgTrash_->setToolTip(Tr("Trash"));
    // The trash and the row are plain widgets; accepting drops makes Qt send them the drag events,
    // which eventFilter answers for them.
    imgTrash_->setAcceptDrops(true);
    imgTrash_->installEventFilter(this);

    // The row scrolls sideways, so every note of a long pattern can be reached.
    scrNotes_ = new QScrollArea(pnlData_);
    scrNotes_->setObjectName("scrNotes");
    scrNotes_->setFrameShape(QFrame::NoFrame);
    scrNotes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not size the panel itself, since FitRow does so from the notes.
    scrNotes_->setWidgetResizable(false);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    pnlNotes_ = new QFrame;
    pnlNotes_->setObjectName("pnlNotes");
    pnlNotes_->setFrameShape(QFrame::Panel);
    pnlNotes_->setFrameShadow(QFrame::Sunken);
    pnlNotes_->setAutoFillBackground(true);
    QPalette purple = pnlNotes_->palette();
    purple.setColor(QPalette::Window, kRowPurple);
    pnlNotes_->setPalette(purple);
    pnlNotes_->resize(338, 31);
    pnlNotes_->setAcceptDrops(true);
    pnlNotes_->installEventFilter(this);
    scrNotes_->setWidget(pnlNotes_);
    scrNotes_->viewport()->installEventFilter(this); // the row fills what shows of it
    // The bar's height is added to the row's 31 pixels, so that the bar, which is always shown,
    // does not cover the notes.
    scrNotes_->setGeometry(8, 160, 338, 31 + scrNotes_->horizontalScrollBar()->sizeHint().height());
    return pnlData_;
}

// The notes from left to right; their order in the stored pattern is this one. Hidden notes are
// removed ones waiting to be freed and are left out, while a detached note still counts until
// RemoveNoteAt hides it. isHidden, unlike a test of visibility, also works before the dialog is on
// screen, as when the constructor loads the first pattern.
std::vector<TImgNote*> TfmArticul::RowNotes() const {
    std::vector<TImgNote*> notes;
    for (QObject* child : pnlNotes_->children())
        if (auto* note = qobject_cast<TImgNote*>(child); note != nullptr && !note->isHidden())
            notes.push_back(note);
    std::sort(notes.begin(), notes.end(),
              [](const TImgNote* a, const TImgNote* b) { return a->x() < b->x(); });
    return notes;
}

TImgNote* TfmArticul::PaletteNote(TNoteType type) const {
    for (TImgNote* note : palette_)
        if (note->NoteType() == type)
            return note;
    return nullptr;
}

// Reads the library the first time a row is asked for, and from then on answers from looks_. A
// blank look is kept as well, so a missing or unreadable pattern is not read again at each
// repaint; StoreRow replaces the entry and btnDeleteClick drops it.
const TfmArticul::PatternLook& TfmArticul::LookOf(std::int32_t id) {
    auto at = looks_.find(id);
    if (at == looks_.end()) {
        PatternLook look;
        try {
            if (const std::optional<RhythmRow> row = db_.Rhythms().Find(id))
                look = {PatternPicture(row->Data), PatternName(row->Data)};
        } catch (const std::exception&) {
            // Called while painting, where no message can be shown: the row stays blank.
        }
        at = looks_.emplace(id, look).first;
    }
    return at->second;
}

// Handles list focus, resizing and the drags for child widgets that have no class of their own.
bool TfmArticul::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Focus coming back from the question's box is not entering the list anew.
    if (watched == vtArticul_ && type == QEvent::FocusIn && MovesWithinWindow(this, event)) {
        vtArticulEnter();
    } else if (watched == pnlData_ && type == QEvent::Resize) {
        // Keeps a margin of 8 pixels on both sides: at the minimum width of 354 the row gets 354 -
        // 16 = 338. The viewport's own resize then leads to FitRow.
        scrNotes_->resize(std::max(pnlData_->width() - 16, 1), scrNotes_->height());
    } else if (scrNotes_ != nullptr && watched == scrNotes_->viewport() && type == QEvent::Resize) {
        FitRow();
    } else if ((watched == pnlNotes_ || watched == imgTrash_) &&
               (type == QEvent::DragEnter || type == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool accepts = watched == pnlNotes_ ? AcceptsOnRow(drag->mimeData())
                                                  : AcceptsOnTrash(drag->mimeData());
        if (accepts)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    } else if ((watched == pnlNotes_ || watched == imgTrash_) && type == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (watched == pnlNotes_ && AcceptsOnRow(drop->mimeData())) {
            pnlNotesDragDrop(drop->mimeData(), drop->position().toPoint());
            drop->acceptProposedAction();
        } else if (watched == imgTrash_ && AcceptsOnTrash(drop->mimeData())) {
            RequestNoteRemoval(NoteFromMime(drop->mimeData()));
            // The removal is only queued, so the change is marked here without waiting for
            // RemoveNoteAt.
            patternModified_ = true;
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmArticul::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing sets the focus; a dialog hidden and shown again keeps it where it
    // was.
    if (!shown_) {
        shown_ = true;
        vtArticul_->setFocus();
    }
}

// Finds the dragged note by its serial, in the palette or the row. Null for foreign data, for a
// note already freed and for a row note whose removal is pending.
TImgNote* TfmArticul::NoteFromMime(const QMimeData* mime) const {
    const std::optional<quint64> serial = TImgNote::SerialIn(mime);
    if (!serial)
        return nullptr;
    for (TImgNote* note : palette_)
        if (note->Serial() == *serial)
            return note;
    for (TImgNote* note : RowNotes())
        if (note->Serial() == *serial && !note->Detached())
            return note;
    return nullptr;
}

// Takes palette notes only: a note already in the row is moved with Ctrl and the arrow keys, not
// by dropping it there.
bool TfmArticul::AcceptsOnRow(const QMimeData* mime) const {
    const TImgNote* note = NoteFromMime(mime);
    return note != nullptr && !note->InRow();
}

// Takes row notes only, and not the last one left, the same limit as in RequestNoteRemoval.
bool TfmArticul::AcceptsOnTrash(const QMimeData* mime) const {
    const TImgNote* note = NoteFromMime(mime);
    return note != nullptr && note->InRow() && RowNotes().size() > 1;
}

// A drop on a note inserts before it; one on the bare panel, or on a note about to go, appends.
void TfmArticul::pnlNotesDragDrop(const QMimeData* mime, QPoint at) {
    const TImgNote* source = NoteFromMime(mime);
    auto* target = qobject_cast<TImgNote*>(pnlNotes_->childAt(at));
    if (target != nullptr && !target->Detached())
        InsertNoteBefore(source, target);
    else
        AppendNote(source);
    SetUpdated();
}

TImgNote* TfmArticul::AddRowNote(const TImgNote* source, int x) {
    auto* note = new TImgNote(source->NoteType(), true, pnlNotes_);
    note->move(x, 1);
    // A child added to a panel already on screen stays hidden until shown, and RowNotes would then
    // leave it out.
    note->show();
    connect(note, &TImgNote::DoubleClicked, this, [this](TImgNote* n) { RequestNoteRemoval(n); });
    connect(note, &TImgNote::KeyPressed, this,
            [this](TImgNote* n, int key, Qt::KeyboardModifiers m) { NoteKey(n, key, m); });
    FitRow();
    return note;
}

// The row is as wide as its notes plus room for one more drop at the end, and never
// narrower than what shows of it.
void TfmArticul::FitRow() {
    // An empty row starts at 1, the left margin where the first note sits.
    int right = 1;
    for (const TImgNote* note : RowNotes())
        right = std::max(right, note->x() + note->width());
    const int room = kPatternHeight + 12;
    pnlNotes_->resize(std::max(scrNotes_->viewport()->width(), right + room), pnlNotes_->height());
}

// The loader counts notes in one byte: past 255 a pattern would not come back whole.
bool TfmArticul::RowFull() {
    if (RowNotes().size() < kMaxNotes)
        return false;
    stbArticul_->setText(Tr("A pattern holds at most 255 notes: remove one to add another"));
    return true;
}

void TfmArticul::AppendNote(const TImgNote* source) {
    if (RowFull())
        return;
    const std::size_t count = RowNotes().size();
    // With three notes 24 pixels wide the fourth goes to 3 * 24 + 1 = 73. This counts on the notes
    // in the row being as wide as the new one.
    TImgNote* added = AddRowNote(source, static_cast<int>(count) * source->width() + 1);
    // AddRowNote has already widened the panel through FitRow, so there is room to scroll to.
    scrNotes_->ensureWidgetVisible(added);
    SetUpdated();
}

void TfmArticul::InsertNoteBefore(const TImgNote* source, TImgNote* target) {
    if (RowFull())
        return;
    const std::vector<TImgNote*> notes = RowNotes();
    // Kept before the loop, which moves the target too. With notes 24 wide at 1, 25 and 49 and the
    // target at 25, the last two go to 49 and 73 and the new note takes 25.
    const int x = target->x();
    for (TImgNote* note : notes)
        if (note->x() >= x)
            note->move(note->x() + source->width(), note->y());
    AddRowNote(source, x);
    SetUpdated();
}

// The note goes once the double-click or drop that asked for it has been handled.
void TfmArticul::RequestNoteRemoval(TImgNote* note) {
    if (note == nullptr || note->Detached() || RowNotes().size() < 2)
        return;
    // From here on the note ignores keys, clicks and drags, and a second request for it returns at
    // once.
    note->Detach();
    const int x = note->x();
    // A row cleared or reloaded meanwhile has taken the note with it.
    QMetaObject::invokeMethod(
        this,
        [this, x, pending = QPointer<TImgNote>(note)] {
            if (pending != nullptr && !pending->isHidden())
                RemoveNoteAt(x);
        },
        Qt::QueuedConnection);
}

void TfmArticul::RemoveNoteAt(int x) {
    const std::vector<TImgNote*> notes = RowNotes();
    const auto gone =
        std::find_if(notes.begin(), notes.end(), [x](const TImgNote* n) { return n->x() == x; });
    if (gone == notes.end())
        return;
    // A drag of this very note may still be unwinding: hide it now, free it later.
    (*gone)->hide();
    (*gone)->deleteLater();
    for (TImgNote* note : notes)
        if (note->x() > x)
            note->move(note->x() - note->width(), note->y());
    FitRow();
    SetUpdated();
}

// Palette notes answer only Enter and Space, which append them; the remaining keys act on row
// notes.
void TfmArticul::NoteKey(TImgNote* note, int key, Qt::KeyboardModifiers modifiers) {
    if (!note->InRow()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            AppendNote(note);
        return;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // Taken before the request, while the note is surely among them; the removal itself comes
        // later through the event loop.
        const std::vector<TImgNote*> notes = RowNotes();
        const auto at = std::find(notes.begin(), notes.end(), note);
        RequestNoteRemoval(note);
        // The keyboard stays in the row, on the note that takes the removed one's place.
        if (notes.size() > 1 && at != notes.end()) {
            // The note after it or, for the last one, the note before it: removing the third of
            // three goes to the second. The size test above ensures that there is one.
            TImgNote* next = at + 1 != notes.end() ? *(at + 1) : *(at - 1);
            next->setFocus();
        }
    } else if ((modifiers & Qt::ControlModifier) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // Tested ahead of the plain arrows, which would otherwise take the key and move just the
        // focus.
        MoveNote(note, key == Qt::Key_Left ? -1 : 1);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const std::vector<TImgNote*> notes = RowNotes();
        const auto at = std::find(notes.begin(), notes.end(), note);
        const auto index = at - notes.begin() + (key == Qt::Key_Left ? -1 : 1);
        if (at != notes.end() && index >= 0 && index < static_cast<long>(notes.size())) {
            notes[static_cast<std::size_t>(index)]->setFocus();
            scrNotes_->ensureWidgetVisible(notes[static_cast<std::size_t>(index)]);
        }
    }
}

// Moves a row note one place left (-1) or right (+1); the notes keep sitting side by side.
void TfmArticul::MoveNote(TImgNote* note, int by) {
    std::vector<TImgNote*> notes = RowNotes();
    const auto at = std::find(notes.begin(), notes.end(), note);
    const long from = at - notes.begin();
    const long to = from + by;
    if (at == notes.end() || to < 0 || to >= static_cast<long>(notes.size()))
        return;
    std::swap(notes[static_cast<std::size_t>(from)], notes[static_cast<std::size_t>(to)]);
    // Lays the whole row out again from the left margin, so the swap holds even for two notes of
    // different widths.
    int x = 1;
    for (TImgNote* n : notes) {
        n->move(x, n->y());
        x += n->width();
    }
    scrNotes_->ensureWidgetVisible(note);
    SetUpdated();
    // SetUpdated may have given the focus to Validate; taking it back last lets the same note be
    // moved again with the next key.
    note->setFocus();
}

// Why the row cannot be stored, empty when it can.
QString TfmArticul::ValidateProblem() const {
    if (!libraryLocked_.isEmpty())
        return libraryLocked_;
    if (RowNotes().empty())
        return Tr("Add at least one note to the pattern");
    return {};
}

// Called after a change to the row. It may move the focus to Validate, so a caller that wants it
// on a note has to set it afterwards. When the row cannot be stored, the reason replaces the help
// text and becomes the button's hint.
void TfmArticul::SetUpdated() {
    stbArticul_->setText(Tr(kRowHelp));
    patternModified_ = true;
    const QString problem = ValidateProblem();
    btnValidate_->setEnabled(problem.isEmpty());
    btnValidate_->setToolTip(problem);
    if (btnValidate_->isEnabled())
        btnValidate_->setFocus();
    else
        stbArticul_->setText(problem);
    // A new pattern has no list row yet, so there is nothing to delete.
    btnDelete_->setEnabled(vtArticul_->currentItem() != nullptr);
}

// Leaves the editor as for a new, unchanged pattern; whoever loads a stored one must clear
// patternIsNew_ afterwards. The notes are deleted at once, including hidden ones still waiting,
// and removals queued for them then do nothing.
void TfmArticul::ClearRow() {
    for (TImgNote* note : pnlNotes_->findChildren<TImgNote*>(Qt::FindDirectChildrenOnly))
        delete note;
    FitRow();
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(false);
    patternModified_ = false;
    patternIsNew_ = true;
}

// Loading is not a change of the row, so it places the notes without SetUpdated.
void TfmArticul::LoadPatternNotes(const Bytes& data) {
    int x = 1;
    for (std::size_t i = 0; i < data.size() && i < kMaxNotes; ++i) {
        const TImgNote* source = PaletteNote(PaletteNoteFor(data[i]));
        AddRowNote(source, x);
        // Adds up the widths, starting from 1: notes 24 wide come to 1, 25, 49.
        x += source->width();
    }
}

// Shows the pattern of the given list row, or an empty new one for null. It drops the notes shown
// without asking, so unsaved changes must be settled before.
void TfmArticul::vtArticulChange(QListWidgetItem* row) {
    ClearRow();
    if (row == nullptr)
        return;
    try {
        if (const std::optional<RhythmRow> stored = db_.Rhythms().Find(IdOf(row)))
            LoadPatternNotes(stored->Data);
    } catch (const std::exception& e) {
        // Qt cannot carry an exception through its event loop; the row stays empty.
        prompts_.ShowError(this, QString::fromUtf8(e.what()));
    }
    // Set after loading, because ClearRow has left the state of a new pattern. This also runs
    // after a failed read, as the list row is still the current one.
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(true);
    patternModified_ = false;
    patternIsNew_ = false;
    vtArticul_->setFocus();
}

// Entering the list comes before the click that changes its selection, so the changes go
// to (or are dropped from) the pattern that was being edited.
void TfmArticul::vtArticulEnter() {
    if (SaveIfWanted())
        return;
    // The click that entered the list must not load another pattern over the composed one.
    holdRow_ = true;
    // Runs once the event loop is reached again, so the hold covers the click being handled and
    // not later ones.
    QTimer::singleShot(0, this, [this] { holdRow_ = false; });
    if (btnValidate_->isEnabled())
        btnValidate_->setFocus();
}

// True when the caller may go on: nothing to save, saved or discarded. False after Cancel or a
// failed store, with the row left as composed. A row that cannot be stored raises no question.
bool TfmArticul::SaveIfWanted() {
    if (!patternModified_ || !btnValidate_->isEnabled())
        return true;
    patternModified_ = false; // the focus coming back after the question does not ask again
    switch (prompts_.AskSaveChanges(this)) {
    case SaveChoice::Cancel:
        patternModified_ = true; // back to the row, as it was composed
        return false;
    case SaveChoice::Save:
        if (!StoreRow()) {
            patternModified_ = true;
            return false;
        }
        break;
    case SaveChoice::Discard:
        // Loads the stored notes again; for a new pattern the current item is null and the row is
        // emptied.
        vtArticulChange(vtArticul_->currentItem());
        break;
    }
    patternModified_ = false;
    return true;
}

// Close, Escape and the window's own close box all end here, since QDialog turns a close into
// reject.
void TfmArticul::reject() {
    if (MayClose(prompts_, this, [this] { return SaveIfWanted(); }))
        QDialog::reject();
}

// The new pattern is composed with no row current, so no stored pattern can be deleted or
// overwritten meanwhile.
void TfmArticul::btnNewClick() {
    if (!SaveIfWanted())
        return;
    {
        // Blocked so that the change to no current row runs no handler; ClearRow below empties the
        // notes.
        const QSignalBlocker block(vtArticul_);
        vtArticul_->setCurrentItem(nullptr);
        vtArticul_->clearSelection();
    }
    ClearRow();
    patternIsNew_ = true;
}

void TfmArticul::btnValidateClick() {
    StoreRow();
}

// Stores the row; false when the library refused it (reported, and the row stays as it is).
bool TfmArticul::StoreRow() {
    const std::vector<TImgNote*> notes = RowNotes();
    QListWidgetItem* row = patternIsNew_ ? nullptr : vtArticul_->currentItem();
    if (notes.empty() || (!patternIsNew_ && row == nullptr))
        return true;
    RhythmRow record;
    for (const TImgNote* note : notes)
        record.Data.push_back(static_cast<std::uint8_t>(note->NoteType()));
    record.Graphic = PatternGraphic(record.Data);
    try {
        if (row == nullptr) {
            // The list row is added only after the library has accepted the pattern, so a failure
            // leaves the list unchanged.
            record.ID = db_.Rhythms().Append(record);
            row = AddListRow(record.ID);
        } else {
            record.ID = IdOf(row);
            db_.Rhythms().Update(record);
        }
    } catch (const std::exception& e) {
        ReportFailure(prompts_, this, e);
        return false;
    }
    // Replaces the cached look before the list repaints; an updated pattern would otherwise keep
    // its old picture and name.
    looks_[record.ID] = {PatternPicture(record.Data), PatternName(record.Data)};
    {
        // Blocked, since making the row current would load the pattern again from the library.
        const QSignalBlocker block(vtArticul_);
        vtArticul_->setCurrentItem(row);
    }
    // An update leaves the item's data, the id, as it was, so the list has no reason of its own to
    // repaint.
    vtArticul_->viewport()->update();
    // Must come before setFocus: entering the list calls SaveIfWanted, which would ask about the
    // pattern just stored.
    patternModified_ = false;
    patternIsNew_ = false;
    btnValidate_->setEnabled(false);
    btnDelete_->setEnabled(true);
    vtArticul_->setFocus();
    return true;
}

void TfmArticul::btnDuplicateClick() {
    if (RowNotes().empty())
        return;
    // Makes StoreRow append. The copy takes the notes as they now stand, unsaved changes included,
    // while the pattern they came from keeps its stored notes.
    patternIsNew_ = true;
    btnValidateClick();
}

void TfmArticul::btnDeleteClick() {
    QListWidgetItem* row = vtArticul_->currentItem();
    if (row == nullptr)
        return;
    const std::int32_t id = IdOf(row);
    try {
        // The entries that use the pattern are looked up first and handed to the question; without
        // a yes nothing is deleted.
        if (!ConfirmDelete(prompts_, this, Tr("This pattern"),
                           FindEntryUses(db_, LibraryEntry::Pattern, id)))
            return;
        db_.Rhythms().Delete(id);
    } catch (const std::exception& e) {
        prompts_.ShowError(this, QString::fromUtf8(e.what()));
        return;
    }
    {
        // Deleting the current item makes the list pick a neighbour, which unblocked would be
        // loaded into the row. The selection is then cleared, so no pattern is current.
        const QSignalBlocker block(vtArticul_);
        delete row;
        vtArticul_->setCurrentItem(nullptr);
        vtArticul_->clearSelection();
    }
    // Otherwise a later pattern given the same id would show the deleted one's look.
    looks_.erase(id);
    // Resets the modified flag before the list gets the focus, so entering it asks nothing.
    ClearRow();
    vtArticul_->setFocus();
}

// Giving the list as parent appends the item and makes the list its owner.
QListWidgetItem* TfmArticul::AddListRow(std::int32_t id) {
    auto* row = new QListWidgetItem(vtArticul_);
    row->setData(kIdRole, id);
    row->setSizeHint({kListWidth, kRowHeight});
    return row;
}

std::int32_t TfmArticul::IdOf(const QListWidgetItem* row) {
    return row->data(kIdRole).toInt();
}

// Returns once the dialog is closed; changes have by then been written through db as they were
// made.
void RunPatternsEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts) {
    TfmArticul editor(db, prompts, parent);
    editor.exec();
}

} // namespace orvanel
