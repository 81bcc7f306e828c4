#pragma once
// The tree of Band-in-a-Box styles the style chooser shows, as plain data any view can draw:
// the user's favourites, the groups of Band-in-a-Box's own style list "bbw.lst", and the
// styles that list does not mention. Built from the folder's "*.sty" files, "bbw.lst",
// "StyleFavorites.txt" and the style catalogue.

#include "styles/StyleCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

inline constexpr const char* kStyleListFileName = "bbw.lst";
inline constexpr const char* kStyleFavoritesFileName = "StyleFavorites.txt";

enum class StyleNodeKind { Group, Style };

struct StyleNode {
    StyleNodeKind Kind = StyleNodeKind::Group;
    std::string StyleName;   // group caption, or the style's name without ".sty"
    std::string Description; // from the style list; empty for groups
    std::string StyleFile;   // the style's file name in the folder; empty for groups
    std::uint8_t Beats = 0;  // from the catalogue, 0 when it has no record; 0 for groups
    std::vector<StyleNode> Children;

    bool IsGroup() const { return Kind == StyleNodeKind::Group; }
};

// Captions of the two groups the program makes itself; the windows pass translated ones.
struct StyleTreeTexts {
    std::string Favorites = "Favorites";
    std::string NotReferenced = "Not referenced Styles";
};

struct StyleTree {
    std::vector<StyleNode> Roots;
    std::size_t StyleCount = 0; // "*.sty" files in the folder
};

// Groups come first at every level, each level otherwise in the order of the files; groups
// without any style are left out. A missing folder or file only leaves groups empty. Names in
// the lists are only matched against the folder's own style files, never opened.
StyleTree BuildTree(const std::filesystem::path& biabFolder, const TDividerList& catalogue,
                    const StyleTreeTexts& texts = {});

// " (N styles)", the chooser caption's suffix.
std::string StyleCountSuffix(std::size_t count);

// The chooser's picture for a node: 0 group, 3 three beats, 2 four beats, 1 anything else.
int StyleImageIndex(const StyleNode& node);

// The tree as text, one node a line, two spaces of indent per level: groups as
// "[group] Caption", styles as "Name (B beats) Description" ("(beats unknown)" for 0).
std::string StyleTreeText(const StyleTree& tree);

// The file's lines, split at CR LF, LF or CR; empty when the file cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);

} // namespace orvanel
