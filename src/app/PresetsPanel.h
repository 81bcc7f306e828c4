#pragma once
// The main window's presets panel: the list of favourite choices in the user's order, the
// button that adds the current choices, and rename, delete, up and down. Choosing a preset
// hands its row to the window, which shows it.

#include "store/LibraryRows.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace orvanel {

class PresetsList;
class TdmDB;
class UserPrompts;

// The current choices as a preset, with the name proposed for it.
struct PresetProposal {
    PresetRow Row;
    QString Name;
};

class PresetsPanel : public QWidget {
    Q_OBJECT
public:
    // current: the window's choices, nothing while one of them is missing. chosen: shows the
    // choices of a preset picked in the list.
    PresetsPanel(QWidget* parent, TdmDB& db, UserPrompts& prompts,
                 std::function<std::optional<PresetProposal>()> current,
                 std::function<void(const PresetRow&)> chosen);

    // The ">>" button, placed by the window between its choices and this panel.
    QPushButton* AddButton() const { return btnAddPreset_; }
    void Load();
    void SetAddEnabled(bool enabled);
    bool OrderChanged() const { return orderChanged_; }
    // Writes the order when it changed.
    void SaveOrder();

    void AddPreset();
    void DisplayPreset();
    void RenamePreset();
    void DeletePreset();
    void MovePreset(int from, int to);

private:
    void UpdateButtons();
    int SelectedRow() const;

    TdmDB& db_;
    UserPrompts& prompts_;
    std::function<std::optional<PresetProposal>()> current_;
    std::function<void(const PresetRow&)> chosen_;
    bool orderChanged_ = false;
    PresetsList* lstPresets_;
    QPushButton* btnAddPreset_;
    QPushButton* btnDelPreset_;
    QPushButton* btnRenPreset_;
    QPushButton* btnUp_;
    QPushButton* btnDown_;
};

} // namespace orvanel
