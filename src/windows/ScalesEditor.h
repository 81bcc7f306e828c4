#pragma once
// The scales editor: the scale categories and their modes. Every action is written to the
// library at once; the window keeps its two lists in step with what it writes.

#include "store/LibraryRows.h"

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvanel {

class TdmDB;
class TfmDegrees;
class UserPrompts;

// The bytes of a step list in decimal, each followed by one blank ("2 2 1 " ...).
QString StepsText(const Bytes& steps);

class TfmModes : public QDialog {
    Q_OBJECT
public:
    TfmModes(TdmDB& db, UserPrompts& prompts, QWidget* parent = nullptr);

    // Shows the prepared degrees dialog modally; true when it closed with OK. The window
    // tests answer it in the user's place.
    std::function<bool(TfmDegrees&)> RunDegrees;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillCategories();
    void MakeFirstCategoryCurrent();
    QTreeWidgetItem* AddCategRow(const ModeCategRow& row);
    void ShowModeRow(QTreeWidgetItem* item, const ModeRow& row);
    void MakeCurrentCategory(QTreeWidgetItem* item);
    void ListModes();
    void AppendMode(std::int32_t category, int degree, const std::string& name, const Bytes& steps);
    void AppendRotations(std::int32_t category, const Bytes& steps);

    // Runs a handler; a library failure is reported and leaves the window usable.
    void Guard(void (TfmModes::*handler)());

    void vtCategChange();
    void vtModesChange();
    void btnNewCategClick();
    void btnEditCategClick();
    void btnDelCategClick();
    void btnNewScaleClick();
    void btnEditScaleClick();
    void btnDelScaleClick();

    TdmDB& db_;
    UserPrompts& prompts_;
    bool shown_ = false;
    QString libraryLocked_; // why nothing can be changed, empty when it can
    QTreeWidget* vtCateg_;
    QTreeWidget* vtModes_;
    QPushButton* btnNewCateg_;
    QPushButton* btnEditCateg_;
    QPushButton* btnDelCateg_;
    QPushButton* btnNewScale_;
    QPushButton* btnEditScale_;
    QPushButton* btnDelScale_;
    QPushButton* btnClose_;
};

// Runs the scales editor modally over the open library.
void RunScalesEditor(QWidget* parent, TdmDB& db, UserPrompts& prompts);

} // namespace orvanel
