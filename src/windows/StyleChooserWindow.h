#pragma once
// The style chooser: the Band-in-a-Box styles as a tree grouped like Band-in-a-Box's own style
// list, with the favourites and the styles the list does not mention.

#include "styles/StyleChooser.h"

#include <QDialog>
#include <filesystem>
#include <optional>
#include <string>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvanel {

class TfmStyle : public QDialog {
    Q_OBJECT
public:
    // catalogueFile: the style catalogue beside the program, read once per program run.
    TfmStyle(QWidget* parent, const std::filesystem::path& biabFolder,
             std::filesystem::path catalogueFile);

    void SetCategory(const std::string& category) { chooser_.SetCategory(category); }
    void SetStyleName(const std::string& text) { chooser_.SetStyleName(text); }
    // Builds the tree and selects the preselected style; showing the window does it once.
    void BuildTree();

    std::string GetStyleFile() const { return chooser_.GetStyleFile(); }
    std::string GetCategory() const { return chooser_.GetCategory(); }
    std::uint8_t ChosenBeats() const { return chooser_.ChosenBeats(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddNodes(QTreeWidgetItem* parent, const std::vector<StyleNode>& nodes,
                  StyleNodePath& path);
    void FocusChanged(QTreeWidgetItem* item);

    StyleChooser chooser_;
    std::filesystem::path catalogueFile_;
    bool hasFolder_;
    bool built_ = false;
    QTreeWidget* vtStyles_;
    QPushButton* btnOK_;
};

struct StyleChoice {
    std::string StyleFile; // "NAME.STY"
    std::uint8_t BeatsPerBar = 4;
    std::string Category;
};

// The warning for an external style the style catalogue does not know (the song is still made
// with it: the catalogue may be older than the style); empty when the catalogue knows it, is
// empty or cannot be read.
QString UnknownStyleWarning(const std::filesystem::path& catalogueFile,
                            const std::string& styleFile);

// Runs the chooser for the main window's style button; nothing when cancelled.
std::optional<StyleChoice> ChooseStyle(QWidget* parent, const std::filesystem::path& biabFolder,
                                       const std::filesystem::path& catalogueFile,
                                       const std::string& category, const std::string& typedName);

} // namespace orvanel
