#pragma once
// What the style chooser window does, without the window: the chosen style and category, the
// preselection of the style typed in the main window, and the handling of a typed style name.

#include "styles/StyleCatalogue.h"
#include "styles/StyleTree.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// A node of a StyleTree: the child index at each level, from the top.
using StyleNodePath = std::vector<std::size_t>;

// The node at path; nullptr when the path leads nowhere.
const StyleNode* NodeAt(const StyleTree& tree, const StyleNodePath& path);

class StyleChooser {
public:
    explicit StyleChooser(std::filesystem::path biabFolder);

    // The group whose style is preselected (the category chosen last time).
    void SetCategory(std::string category) { category_ = std::move(category); }
    // The chosen style := text before the first ".sty" (any case); unchanged without one.
    void SetStyleName(std::string_view text);

    // Builds the tree (left empty when the folder is empty) and focuses the preselected style.
    const StyleTree& BuildTree(const TDividerList& catalogue, const StyleTreeTexts& texts = {});
    const StyleTree& Tree() const { return tree_; }

    // The style to select on showing: in the first group (depth first) captioned exactly as the
    // category, the direct child style named exactly as the chosen style.
    std::optional<StyleNodePath> Preselection() const;

    // Focus moved to path (or to no node). A style becomes the chosen one; anything else
    // clears the choice.
    void Focus(std::optional<StyleNodePath> path);
    const std::optional<StyleNodePath>& Focused() const { return focused_; }

    bool OkEnabled() const;
    // chosen style + ".STY", empty when none is chosen.
    std::string GetStyleFile() const;
    // The focused group's caption, or the caption of the focused style's group; empty when
    // nothing (or a style outside any group) is focused.
    std::string GetCategory() const;
    const std::string& ChosenStyleName() const { return chosenName_; }
    // Beats per bar of the chosen style; a style the catalogue does not know yet is read from
    // its file, so a chosen style never gives 0.
    std::uint8_t ChosenBeats() const { return chosenBeats_; }

private:
    std::filesystem::path folder_;
    std::string category_;
    std::string chosenName_;
    std::uint8_t chosenBeats_ = 0;
    StyleTree tree_;
    std::optional<StyleNodePath> focused_;
};

// The style catalogue of this program run: loaded at the first call, kept until the end.
// Later calls return the same list whatever file they name.
const TDividerList& RunStyleCatalogue(const std::filesystem::path& catalogueFile);

// Whether the catalogue knows the style of a style file name ("NAME.STY"), in any case. An
// empty catalogue (none beside the program) knows nothing and is not asked.
bool InStyleCatalogue(const TDividerList& catalogue, std::string_view styleFile);

// A style name typed into the main window, made a style file name: without a ".sty" (lower
// case) the text up to its first "." cut to 8 characters + ".sty"; with one, a text longer
// than 11 characters becomes its first 8 + ".sty".
std::string NormaliseTypedStyleName(std::string_view text);

// Beats per bar of a typed style file name in the folder; nothing when the name is not a
// plain file name or no such style file exists (case is ignored when the exact name is not
// there). A landmark saying 0 beats gives 4, as for a chosen style. Throws std::system_error
// when the file exists but cannot be opened.
std::optional<std::uint8_t> TypedStyleBeats(const std::filesystem::path& biabFolder,
                                            std::string_view fileName);

// The status bar text after choosing a style: "NAME.STY (4/4)".
std::string StyleStatusText(std::string_view styleFile, int beatsPerBar);

} // namespace orvanel
