// The patterns editor: composing by drops and double-clicks, removal, storing, the list.

#include "windows/PatternsEditor.h"

#include "artwork/Bmp.h"
#include "artwork/NoteArt.h"
#include "store/LibraryStore.h"
#include "windows/UserPrompts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <sqlite3.h>

using namespace orvanel;

namespace {

using N = TNoteType;

// Gives the same answer to each question until the test changes it, and keeps the texts so that a
// test can check both how many questions came and what they said.
class AnsweringPrompts : public UserPrompts {
public:
    bool Confirm(QWidget*, const QString& question) override {
        questions << question;
        return answer;
    }
    void ShowError(QWidget*, const QString& message) override { errors << message; }
    // Recorded like the questions of Confirm, so the size of questions covers both kinds.
    SaveChoice AskSaveChanges(QWidget*) override {
        questions << "Save changes ?";
        if (choice)
            return *choice;
        return answer ? SaveChoice::Save : SaveChoice::Discard;
    }
    std::optional<SaveChoice> choice; // the answer to "Save changes ?" when set, else `answer`
    bool answer = true;
    QStringList questions;
    QStringList errors;
};

// Builds pattern data as the library stores it: one byte per note, holding the value of its type,
// in playing order.
Bytes Notes(std::initializer_list<N> types) {
    Bytes data;
    for (N t : types)
        data.push_back(static_cast<std::uint8_t>(t));
    return data;
}

// Sends a drag of note onto target at `at` (target coordinates); true when the drop is taken.
bool Drop(QWidget* target, TImgNote* note, QPoint at = {300, 15}) {
    // The events only borrow the mime data, so it is kept here until both have been sent. The
    // default position, x = 300, lies to the right of a row of a few notes, where a drop adds at
    // the end.
    std::unique_ptr<QMimeData> mime(note->MakeMime());
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Events sent directly skip Qt's own drag handling, which would not deliver a drop to a widget
    // that refused the drag. This test does the same.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents(); // the deferred removal
    return drop.isAccepted();
}

// Keeps the order of the row, so comparing the result checks the order of the notes as well as
// their types.
std::vector<N> TypesOf(const std::vector<TImgNote*>& notes) {
    std::vector<N> types;
    for (const TImgNote* n : notes)
        types.push_back(n->NoteType());
    return types;
}

// Note i of a row stands at x = 1 + 20 * i, so 1, 21, 41 for three notes. A gap or an overlap
// after an edit shows up here.
std::vector<int> XsOf(const std::vector<TImgNote*>& notes) {
    std::vector<int> xs;
    for (const TImgNote* n : notes)
        xs.push_back(n->x());
    return xs;
}

} // namespace

// Each test gets a new library from init, usually fills it with Store, opens the editor and acts
// on its palette, row, buttons or list. Results are read from RowNotes and, for what was really
// saved, from the library itself.
class PatternsEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Given to each editor that Open makes, so an editor must be gone before this is reset. In
    // most tests the editor is local and goes at the end of the slot, before cleanup runs.
    std::unique_ptr<TdmDB> db_;
    AnsweringPrompts prompts_;

    // The picture is drawn from the same notes, so a stored row is consistent from the start. The
    // 0 is only a placeholder for the ID; the one to use is the value returned.
    std::int32_t Store(const Bytes& data) {
        return db_->Rhythms().Append({0, data, PatternGraphic(data)});
    }
    // The window is not shown. Tests that depend on focus, scrolling or visibility call show
    // themselves.
    std::unique_ptr<TfmArticul> Open() {
        auto editor = std::make_unique<TfmArticul>(*db_, prompts_);
        return editor;
    }
    static QPushButton* Button(TfmArticul& e, const char* name) {
        return e.findChild<QPushButton*>(name);
    }
    static QWidget* Row(TfmArticul& e) { return e.findChild<QWidget*>("pnlNotes"); }
    static QWidget* Trash(TfmArticul& e) { return e.findChild<QWidget*>("imgTrash"); }

private slots:
    // Qt Test calls this before each test and each data row. The prompts object lives as long as
    // the class, so its answer and its records have to be put back by hand; the default answer is
    // Yes.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        TdmDB::CreateEmpty(TdmDB::PathIn(dir_->path().toStdString()));
        db_ = std::make_unique<TdmDB>(dir_->path().toStdString());
        prompts_.answer = true;
        prompts_.choice.reset();
        prompts_.questions.clear();
        prompts_.errors.clear();
    }
    // The database is closed before its folder is deleted.
    void cleanup() {
        db_.reset();
        dir_.reset();
    }

    void paletteOffersTwentyThreeNotesWithHints() {
        auto e = Open();
        int count = 0;
        // Goes through the whole range of types. Those the palette does not offer return null and
        // are skipped, so count ends as the number offered.
        for (int v = 0; v < kNoteTypeCount; ++v) {
            TImgNote* n = e->PaletteNote(static_cast<N>(v));
            if (n == nullptr)
                continue;
            ++count;
            QCOMPARE(n->toolTip(), QString::fromUtf8(std::string(PaletteHint(n->NoteType()))));
        }
        QCOMPARE(count, 23);
        // One of the types without a palette note, checked by name so that the count of 23 is not
        // reached with the wrong set.
        QVERIFY(e->PaletteNote(N::ntTrioletLiee) == nullptr);
        QCOMPARE(e->PaletteNote(N::ntNoire)->pos(), QPoint(64, 40));
        QCOMPARE(e->windowTitle(), QString("Patterns"));
    }

    // An empty library: composing a new pattern; quarter dropped, then eighth dropped on it.
    void dropBeforeNoteStoresItsOrderAndPicture() {
        auto e = Open();
        QVERIFY(e->PatternIsNew());
        // A new pattern without notes has nothing to store.
        QVERIFY(!Button(*e, "btnValidate")->isEnabled());
        QVERIFY(Drop(Row(*e), e->PaletteNote(N::ntNoire)));
        // The quarter starts at x = 1, so x = 5 falls on it and the eighth goes in front, pushing
        // the quarter to 21.
        QVERIFY(Drop(Row(*e), e->PaletteNote(N::ntCroche), {5, 10})); // on the quarter
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntCroche, N::ntNoire}));
        QCOMPARE(XsOf(e->RowNotes()), (std::vector<int>{1, 21}));
        QVERIFY(e->PatternModified());
        QTest::mouseClick(Button(*e, "btnValidate"), Qt::LeftButton);

        const std::vector<RhythmRow> rows = db_->Rhythms().List();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].Data, Notes({N::ntCroche, N::ntNoire}));
        const Image picture = ReadBmp(rows[0].Graphic);
        // Each note takes a cell 12 pixels wide, so two notes give 24.
        QCOMPARE(picture.Width(), 24);
        QCOMPARE(picture.Height(), kPatternHeight);
        // Eighth in columns 0..11, quarter in 12..23, as the pictures of each alone.
        const Image eighth = RenderPatternPicture(Notes({N::ntCroche}));
        // The expected picture is put together from two single-note pictures, so a wrong order or
        // an offset cell fails at the first pixel that differs.
        const Image quarter = RenderPatternPicture(Notes({N::ntNoire}));
        for (int y = 0; y < kPatternHeight; ++y)
            for (int x = 0; x < kPatternCellWidth; ++x) {
                QCOMPARE(picture.Pixel(x, y), eighth.Pixel(x, y));
                QCOMPARE(picture.Pixel(x + kPatternCellWidth, y), quarter.Pixel(x, y));
            }
        // After storing, the editor is on the saved row, no longer on a new pattern, so another
        // Validate would not add a second copy.
        QVERIFY(!e->PatternIsNew());
        QVERIFY(!e->PatternModified());
        QVERIFY(!Button(*e, "btnValidate")->isEnabled());
        auto* list = e->findChild<QListWidget*>("vtArticul");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentRow(), 0);
    }

    void threeNotesGiveA36By18Picture() {
        const std::int32_t id = Store(Notes({N::ntRonde}));
        auto e = Open();
        // The stored pattern is loaded on opening, which is why the notes added next extend it.
        QCOMPARE(e->RowNotes().size(), std::size_t(1));
        // A double-click on a palette note adds it at the end of the row, without a drag.
        QTest::mouseDClick(e->PaletteNote(N::ntSoupir), Qt::LeftButton);
        QTest::mouseDClick(e->PaletteNote(N::ntTriolet), Qt::LeftButton);
        QTest::mouseClick(Button(*e, "btnValidate"), Qt::LeftButton);
        const RhythmRow row = *db_->Rhythms().Find(id);
        QCOMPARE(row.Data, Notes({N::ntRonde, N::ntSoupir, N::ntTriolet}));
        const Image picture = ReadBmp(row.Graphic);
        // Three cells of 12 pixels make 36; the height does not depend on the number of notes.
        QCOMPARE(picture.Width(), 36);
        QCOMPARE(picture.Height(), 18);
        QCOMPARE(db_->Rhythms().IDs().size(), std::size_t(1)); // replaced, not added
    }

    void removal_data() {
        // Removing the second of three notes must close the gap: the third moves from x = 41 to
        // 21. A row keeps at least one note, so the only note stays, whichever way it is removed.
        QTest::addColumn<Bytes>("stored");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("byTrash");
        QTest::addColumn<Bytes>("left");
        QTest::addColumn<std::vector<int>>("xs");
        const Bytes three = Notes({N::ntRonde, N::ntBlanche, N::ntNoire});
        const Bytes rest = Notes({N::ntRonde, N::ntNoire});
        QTest::newRow("second of three, double-click")
            << three << 1 << false << rest << std::vector<int>{1, 21};
        QTest::newRow("second of three, trash")
            << three << 1 << true << rest << std::vector<int>{1, 21};
        QTest::newRow("only note, double-click")
            << Notes({N::ntPause}) << 0 << false << Notes({N::ntPause}) << std::vector<int>{1};
        QTest::newRow("only note, trash")
            << Notes({N::ntPause}) << 0 << true << Notes({N::ntPause}) << std::vector<int>{1};
    }
    void removal() {
        QFETCH(Bytes, stored);
        QFETCH(int, removed);
        QFETCH(bool, byTrash);
        QFETCH(Bytes, left);
        QFETCH(std::vector<int>, xs);
        Store(stored);
        auto e = Open();
        TImgNote* note = e->RowNotes().at(removed);
        // The trash has to refuse the drop when the note is the last one, so the expected result
        // of Drop depends on the stored size.
        if (byTrash)
            QCOMPARE(Drop(Trash(*e), note, {10, 10}), stored.size() > 1);
        else
            QTest::mouseDClick(note, Qt::LeftButton);
        // A removed note leaves the row only when pending events are processed. Drop does that
        // itself, but the double-click does not.
        QApplication::processEvents();
        Bytes types;
        for (N t : TypesOf(e->RowNotes()))
            types.push_back(static_cast<std::uint8_t>(t));
        QCOMPARE(types, left);
        QCOMPARE(XsOf(e->RowNotes()), xs);
        // A refused removal must not mark the pattern as changed, or closing would ask about
        // nothing.
        QCOMPARE(e->PatternModified(), stored.size() > 1);
    }

    void rowNotesCannotBeDroppedOnTheRow() {
        Store(Notes({N::ntRonde, N::ntBlanche}));
        auto e = Open();
        // The row accepts notes from the palette only, so a note already in it cannot be moved by
        // dragging. The next line checks the reverse for the trash, which accepts notes of the row
        // only.
        QVERIFY(!Drop(Row(*e), e->RowNotes()[1], {5, 10}));
        QVERIFY(!Drop(Trash(*e), e->PaletteNote(N::ntRonde), {10, 10}));
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntRonde, N::ntBlanche}));
    }

    // Values the palette lacks come back as eighths.
    void valuesWithoutPictureLoadAsEighths() {
        Store(Notes({N::ntDoubleCrochePointee, N::ntNoire}));
        auto e = Open();
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntCroche, N::ntNoire}));
        // Replacing a value while loading is not an edit, so merely looking at such a pattern does
        // not ask to save or rewrite what is stored.
        QVERIFY(!e->PatternModified());
    }

    // Both answers must end on the clicked pattern; they differ only in what the first pattern
    // holds afterwards.
    void enteringTheListAsksToSave_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes stores") << true;
        QTest::newRow("No drops") << false;
    }
    void enteringTheListAsksToSave() {
        QFETCH(bool, yes);
        const std::int32_t first = Store(Notes({N::ntRonde}));
        Store(Notes({N::ntNoire, N::ntNoire}));
        auto e = Open();
        e->show();
        // The focus is checked below and then moved by the click, and that needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        QTest::mouseDClick(e->PaletteNote(N::ntCroche), Qt::LeftButton);
        // Adding a note puts the focus on Validate, so the click that follows really enters the
        // list from outside.
        QVERIFY(Button(*e, "btnValidate")->hasFocus());

        prompts_.answer = yes;
        auto* list = e->findChild<QListWidget*>("vtArticul");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        // Comparing the whole list shows that the question came once, although the click changes
        // both the focus and the row.
        QCOMPARE(prompts_.questions, QStringList{"Save changes ?"});
        QCOMPARE(db_->Rhythms().Find(first)->Data,
                 yes ? Notes({N::ntRonde, N::ntCroche}) : Notes({N::ntRonde}));
        QCOMPARE(list->currentRow(), 1);
        // Two quarters are the second pattern, so the click was carried out after the question and
        // not swallowed by it.
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntNoire, N::ntNoire}));
        QVERIFY(!e->PatternModified());
        QCOMPARE(db_->Rhythms().IDs().size(), std::size_t(2));
    }

    void duplicateAddsACopyAtTheEnd() {
        const Bytes data = Notes({N::ntBlanchePointee, N::ntQuartSoupir});
        const std::int32_t original = Store(data);
        Store(Notes({N::ntRonde}));
        auto e = Open();
        QTest::mouseClick(Button(*e, "btnDuplicate"), Qt::LeftButton);
        const std::vector<RhythmRow> rows = db_->Rhythms().List();
        QCOMPARE(rows.size(), std::size_t(3));
        // The copy has an ID of its own; sharing one would make later edits of the copy reach the
        // original.
        QVERIFY(rows[2].ID != original && rows[2].ID != rows[1].ID);
        QCOMPARE(rows[2].Data, data);
        // The copied picture must match byte for byte, not only look alike.
        QCOMPARE(rows[2].Graphic, rows[0].Graphic);
        auto* list = e->findChild<QListWidget*>("vtArticul");
        QCOMPARE(list->currentRow(), 2);
        // Each list item carries its library ID under Qt::UserRole, which ties the selected line
        // to the stored row.
        QCOMPARE(list->item(2)->data(Qt::UserRole).toInt(), rows[2].ID);
    }

    // Deleting leaves the editor composing a new pattern, so the next note and Validate add a row
    // without a click on New.
    void deleteThenNewComposesAgain() {
        const std::int32_t first = Store(Notes({N::ntRonde}));
        const std::int32_t second = Store(Notes({N::ntNoire}));
        auto e = Open();
        QVERIFY(Button(*e, "btnDelete")->isEnabled());
        QTest::mouseClick(Button(*e, "btnDelete"), Qt::LeftButton);
        QCOMPARE(db_->Rhythms().IDs(), std::vector<std::int32_t>{second});
        QVERIFY(e->RowNotes().empty());
        QVERIFY(e->PatternIsNew());
        QVERIFY(!Button(*e, "btnDelete")->isEnabled());
        QTest::mouseDClick(e->PaletteNote(N::ntCroche), Qt::LeftButton);
        QTest::mouseClick(Button(*e, "btnValidate"), Qt::LeftButton);
        const std::vector<std::int32_t> ids = db_->Rhythms().IDs();
        QCOMPARE(ids.size(), std::size_t(2));
        // The new row must not take the ID of the deleted one, since an old reference to it would
        // then point to a different pattern.
        QVERIFY(ids[1] != first && ids[1] != second);
        QCOMPARE(e->findChild<QListWidget*>("vtArticul")->count(), 2);
    }

    // A library that cannot be read or written is reported (or, while painting, left blank);
    // the window goes on.
    void failedLibraryIsReported() {
        const std::int32_t first = Store(Notes({N::ntRonde}));
        Store(Notes({N::ntNoire}));
        auto e = Open();
        QCOMPARE(sqlite3_exec(db_->Handle(), "DROP TABLE tblRhythms", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Selecting the second pattern has to read its notes from the library, which now fails.
        // The table is dropped only after opening, so the list is already filled.
        e->findChild<QListWidget*>("vtArticul")->setCurrentRow(1);
        QCOMPARE(prompts_.errors.size(), 1);
        // The notes of the first pattern must not stay under the newly selected line, where they
        // could be saved to the wrong row.
        QVERIFY(e->RowNotes().empty());
        QVERIFY(e->LookOf(first).Picture.isNull());
        QVERIFY(e->LookOf(first).Name.isEmpty());
    }

    // After New, Delete cannot reach a stored pattern: nothing is current while composing.
    void deleteAfterNewTouchesNothingStored() {
        const std::int32_t first = Store(Notes({N::ntRonde}));
        const std::int32_t second = Store(Notes({N::ntNoire}));
        auto e = Open();
        QTest::mouseClick(Button(*e, "btnNew"), Qt::LeftButton);
        auto* list = e->findChild<QListWidget*>("vtArticul");
        QCOMPARE(list->currentRow(), -1);
        // Composing a note must not bring Delete back, because the new pattern has no stored row
        // to delete.
        QTest::mouseDClick(e->PaletteNote(N::ntCroche), Qt::LeftButton);
        QVERIFY(!Button(*e, "btnDelete")->isEnabled());
        QTest::mouseClick(Button(*e, "btnDelete"), Qt::LeftButton);
        QTest::mouseClick(Button(*e, "btnValidate"), Qt::LeftButton);
        const std::vector<std::int32_t> ids = db_->Rhythms().IDs();
        // Both stored patterns are intact and the composed one follows them as a third row with
        // its single eighth.
        QCOMPARE(ids.size(), std::size_t(3));
        QCOMPARE(ids[0], first);
        QCOMPARE(ids[1], second);
        QCOMPARE(db_->Rhythms().Find(ids[2])->Data, Notes({N::ntCroche}));
    }

    // A pattern a preset uses is deleted only after the user agreed.
    void deletingAUsedPatternAsks() {
        // Each answer needs its own library, so init and cleanup are called by hand. Qt Test calls
        // cleanup once more afterwards, which then only resets empty pointers.
        for (const bool yes : {false, true}) {
            init();
            const std::int32_t used = Store(Notes({N::ntRonde}));
            // The preset refers to the pattern by its ID, and its name is what the question must
            // quote.
            db_->Presets().Append({0, 1, 1, 1, used, "Slow waltz"});
            auto e = Open();
            prompts_.answer = yes;
            QTest::mouseClick(Button(*e, "btnDelete"), Qt::LeftButton);
            QCOMPARE(prompts_.questions.size(), 1);
            QVERIFY(prompts_.questions[0].contains("\"Slow waltz\""));
            QCOMPARE(db_->Rhythms().IDs().size(), std::size_t(yes ? 0 : 1));
            // The editor works on the library, so it is destroyed before cleanup closes it.
            e.reset();
            cleanup();
        }
    }

    // Close, Escape and the close box ask about a changed row; without changes they do not.
    void closingAsksAboutUnsavedChanges() {
        const std::int32_t id = Store(Notes({N::ntRonde}));
        // The unchanged pass comes first and leaves the library as it was. The second adds a
        // quarter, and the default Yes saves it, which the check after the loop reads.
        for (const bool changed : {false, true}) {
            // init runs once for the whole test, so the questions of the first pass are cleared
            // here to count each pass alone.
            prompts_.questions.clear();
            auto e = Open();
            e->show();
            if (changed)
                QTest::mouseDClick(e->PaletteNote(N::ntNoire), Qt::LeftButton);
            QTest::mouseClick(Button(*e, "btnClose"), Qt::LeftButton);
            QVERIFY(!e->isVisible());
            QCOMPARE(prompts_.questions.size(), changed ? 1 : 0);
        }
        QCOMPARE(db_->Rhythms().Find(id)->Data, Notes({N::ntRonde, N::ntNoire}));
    }

    // A long pattern scrolls; its far notes can be removed and inserted before.
    void longRowScrollsAndFarNotesCanBeEdited() {
        Bytes thirty(30, static_cast<std::uint8_t>(N::ntCroche));
        Store(thirty);
        auto e = Open();
        e->show();
        auto* area = e->findChild<QScrollArea*>("scrNotes");
        // Thirty notes at 20 pixels each need about 600 pixels, more than the visible part of the
        // row.
        QVERIFY(area->horizontalScrollBar()->maximum() > 0);
        TImgNote* far = e->RowNotes().at(25);
        area->ensureWidgetVisible(far);
        QVERIFY(area->horizontalScrollBar()->value() > 0);
        // The position is in coordinates of the whole row, not of its visible part: note 25 starts
        // at x = 1 + 25 * 20 = 501. The quarter takes index 25 and the eighth that was there moves
        // to 26.
        QVERIFY(Drop(Row(*e), e->PaletteNote(N::ntNoire), far->geometry().center()));
        QCOMPARE(e->RowNotes().at(25)->NoteType(), N::ntNoire);
        QCOMPARE(e->RowNotes().size(), std::size_t(31));
        // Index 29 is still valid because the insertion made 31 notes; removing one brings the row
        // back to 30.
        QTest::mouseDClick(e->RowNotes().at(29), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(e->RowNotes().size(), std::size_t(30));
    }

    // Notes are added, moved and removed with the keyboard as well.
    void keyboardComposes() {
        auto e = Open();
        e->show();
        // Return and Space on a palette note both add it at the end of the row.
        QTest::keyClick(e->PaletteNote(N::ntNoire), Qt::Key_Return);
        QTest::keyClick(e->PaletteNote(N::ntCroche), Qt::Key_Space);
        QTest::keyClick(e->PaletteNote(N::ntPause), Qt::Key_Return);
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntNoire, N::ntCroche, N::ntPause}));
        // Ctrl with an arrow swaps the note with its neighbour: the quarter goes from index 0 to 1
        // and the eighth takes its place. Below, Ctrl+Left moves the rest from index 2 to 1 in the
        // same way.
        QTest::keyClick(e->RowNotes().at(0), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntCroche, N::ntNoire, N::ntPause}));
        // The swap has to move the widgets too, so the positions are checked along with the order.
        QCOMPARE(XsOf(e->RowNotes()), (std::vector<int>{1, 21, 41}));
        QTest::keyClick(e->RowNotes().at(2), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntCroche, N::ntPause, N::ntNoire}));
        QTest::keyClick(e->RowNotes().at(0), Qt::Key_Delete);
        // As with the mouse, the deleted note is gone only after pending events have run.
        QApplication::processEvents();
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntPause, N::ntNoire}));
        QVERIFY(e->PatternModified());
    }

    // The loader counts notes in one byte: the row stops at 255 and says why.
    void rowStopsAt255NotesAndSaysSo() {
        // 255 is the largest count that fits in one byte, so this row is full but still valid.
        Store(Bytes(255, static_cast<std::uint8_t>(N::ntCroche)));
        auto e = Open();
        auto* status = e->findChild<QLabel*>("stbArticul");
        // A full row is not a problem in itself: the message appears only when another note is
        // tried.
        QVERIFY(!status->text().contains("255"));
        QTest::mouseDClick(e->PaletteNote(N::ntNoire), Qt::LeftButton);
        QCOMPARE(e->RowNotes().size(), std::size_t(255));
        QVERIFY(status->text().contains("at most 255 notes"));
    }

    // A library that cannot be written: the row keeps what was composed and stays on its
    // pattern when the save asked for on entering the list fails.
    void failedSaveKeepsTheRow() {
        const std::int32_t first = Store(Notes({N::ntRonde}));
        Store(Notes({N::ntNoire}));
        auto e = Open();
        e->show();
        QVERIFY(QTest::qWaitForWindowActive(e.get()));
        // Writes now fail on this connection while reads still work, so the editor can load
        // patterns and the last line can check the stored one.
        QCOMPARE(sqlite3_exec(db_->Handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QTest::mouseDClick(e->PaletteNote(N::ntCroche), Qt::LeftButton);
        auto* list = e->findChild<QListWidget*>("vtArticul");
        // The default answer is Yes, so entering the list tries to save the eighth just added, and
        // that write is refused.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(prompts_.errors.size(), 1);
        QVERIFY2(prompts_.errors[0].contains("cannot be changed: the file is read-only"),
                 qPrintable(prompts_.errors[0]));
        // The selection stays on the first pattern, because moving on would replace the notes that
        // could not be saved.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(TypesOf(e->RowNotes()), (std::vector<N>{N::ntRonde, N::ntCroche}));
        QVERIFY(e->PatternModified());
        QCOMPARE(db_->Rhythms().Find(first)->Data, Notes({N::ntRonde}));
    }

    // Opening reads no pictures; painting the list reads them.
    void listPicturesLoadWhenPainted() {
        Store(Notes({N::ntRonde}));
        Store(Notes({N::ntNoire, N::ntCroche}));
        auto e = Open();
        // The list already has its two lines here, but their pictures have not been read, which
        // keeps opening quick for a large library.
        QCOMPARE(e->LoadedPictureCount(), 0);
        // Grabbing renders the window with its children even though it was never shown, and that
        // paints both lines of the list.
        const QImage shot = e->grab().toImage();
        QCOMPARE(e->LoadedPictureCount(), 2);
        const TfmArticul::PatternLook& look = e->LookOf(db_->Rhythms().IDs()[1]);
        QCOMPARE(look.Picture.size(), QSize(32, 29));
        // The name shown in the list is made from the notes, in their order.
        QCOMPARE(look.Name, QString("Quarter, eighth"));
        // The picture is written to disk only when the variable gives a path; otherwise the grab
        // serves just to paint the list.
        if (const QByteArray out = qgetenv("ORVANEL_SHOT"); !out.isEmpty())
            shot.save(QString::fromUtf8(out));
    }
};

QTEST_MAIN(PatternsEditorTest)
#include "PatternsEditorTest.moc"
