#pragma once
// The patterns editor: rhythm patterns composed by dragging (or double-clicking) note
// pictures from a palette onto an editing row, stored with a small picture of the notes.

#include "music/NoteValues.h"
#include "store/LibraryRows.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QFrame;
class QScrollArea;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QPushButton;

namespace orvanel {

class TdmDB;
class UserPrompts;

// A note picture of the palette or of the editing row; it can be dragged and double-clicked.
class TImgNote : public QLabel {
    Q_OBJECT
public:
    TImgNote(TNoteType type, bool inRow, QWidget* parent);

    TNoteType NoteType() const { return type_; }
    bool InRow() const { return inRow_; }
    quint64 Serial() const { return serial_; }
    // A row note waiting for its removal no longer reacts to the mouse or to drops.
    void Detach() { detached_ = true; }
    bool Detached() const { return detached_; }
    // What a drag of this note carries.
    QMimeData* MakeMime() const;
    static std::optional<quint64> SerialIn(const QMimeData* mime);

signals:
    void DoubleClicked(TImgNote* note);
    // A key for the note: Enter or Space adds a palette note; on a row note Delete removes it,
    // Ctrl+Left and Ctrl+Right move it, Left and Right go to its neighbours.
    void KeyPressed(TImgNote* note, int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TNoteType type_;
    bool inRow_;
    bool detached_ = false;
    quint64 serial_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

class TfmArticul : public QDialog {
    Q_OBJECT
public:
    TfmArticul(TdmDB& db, UserPrompts& prompts, QWidget* parent = nullptr);

    // The notes of the editing row from left to right (notes waiting for removal excluded).
    std::vector<TImgNote*> RowNotes() const;
    TImgNote* PaletteNote(TNoteType type) const;
    bool PatternIsNew() const { return patternIsNew_; }
    bool PatternModified() const { return patternModified_; }
    // How a list row shows its pattern: the picture and the name.
    struct PatternLook {
        QImage Picture;
        QString Name;
    };
    // How many list rows have been read from the library so far.
    int LoadedPictureCount() const { return static_cast<int>(looks_.size()); }
    // A list row's look, read from the library the first time it is needed.
    const PatternLook& LookOf(std::int32_t id);

    // Close, Escape and the close box ask about unsaved changes first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildPalette();
    TImgNote* NoteFromMime(const QMimeData* mime) const;
    bool AcceptsOnRow(const QMimeData* mime) const;
    bool AcceptsOnTrash(const QMimeData* mime) const;
    void pnlNotesDragDrop(const QMimeData* mime, QPoint at);
    TImgNote* AddRowNote(const TImgNote* source, int x);
    void AppendNote(const TImgNote* source);
    void InsertNoteBefore(const TImgNote* source, TImgNote* target);
    void RequestNoteRemoval(TImgNote* note);
    void RemoveNoteAt(int x);
    QString ValidateProblem() const;
    void SetUpdated();
    void NoteKey(TImgNote* note, int key, Qt::KeyboardModifiers modifiers);
    void MoveNote(TImgNote* note, int by);
    void FitRow();
    bool RowFull();
    // "Save changes ?" when there are some; false when saving was wanted and failed.
    bool SaveIfWanted();
    bool StoreRow();
    void ClearRow();
    void LoadPatternNotes(const Bytes& data);
    void vtArticulChange(QListWidgetItem* row);
    void vtArticulEnter();
    void btnNewClick();
    void btnValidateClick();
    void btnDuplicateClick();
    void btnDeleteClick();
    QListWidgetItem* AddListRow(std::int32_t id);
    static std::int32_t IdOf(const QListWidgetItem* row);

    TdmDB& db_;
    UserPrompts& prompts_;
    std::vector<TImgNote*> palette_;
    std::map<std::int32_t, PatternLook> looks_;
    QFrame* pnlData_ = nullptr;
    QFrame* pnlNotes_ = nullptr;
    QScrollArea* scrNotes_ = nullptr;
    QLabel* stbArticul_ = nullptr;
    QLabel* imgTrash_ = nullptr;
    QListWidget* vtArticul_ = nullptr;
    QPushButton* btnNew_ = nullptr;
    QPushButton* btnDuplicate_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnValidate_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    bool patternIsNew_ = true;
    QString libraryLocked_; // why nothing can be stored, empty when it can
    bool patternModified_ = false;
    bool shown_ = false;
    bool holdRow_ = false;
};

// Opens the editor modally; the library holds whatever was validated when it closes.
void RunPatternsEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts);

} // namespace orvanel
