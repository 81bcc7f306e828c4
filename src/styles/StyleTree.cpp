/*
 * Builds the style tree from the folder's files, the favourites file and the style list, and
 * renders it as text. The folder is listed first into a map that ignores case, and a listed name
 * gets a node only if that map has it. TreeBuilder collects groups and styles as flat items linked
 * by index, and Finish turns them into nested nodes once everything is added. The order in which
 * groups are added decides their order in the result.
 */
#include "styles/StyleTree.h"

#include "styles/StyleNames.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace orvanel {

namespace {

// name (without ".sty") -> file name, one entry per name whatever its case.
using StyleFiles = std::map<std::string, std::string, StyleNameLess>;

StyleFiles StyleFilesOf(const std::filesystem::path& folder) {
    StyleFiles files;
    std::error_code ec;
    // A missing folder gives an empty map, but an existing one that cannot be listed makes
    // ListStyleFiles throw.
    if (!std::filesystem::is_directory(folder, ec))
        return files;
    for (const StyleFileEntry& style : ListStyleFiles(folder))
        files.emplace(style.Name, style.File.filename().string());
    return files;
}

// The tree while it is built: nodes in creation order, children as indices.
class TreeBuilder {
public:
    TreeBuilder(const StyleFiles& files, const TDividerList& catalogue)
        : files_(files), catalogue_(catalogue) {
        // Counts how many styles share each 8-byte key, for CataloguedBeats. "BOSSANOVA1" and
        // "BOSSANOVA2" both count under "BOSSANOV", giving 2, so neither takes its beats from the
        // catalogue.
        for (const auto& entry : files)
            ++styleUsingKey_[std::string(CatalogueName(entry.first))];
    }

    // The returned index serves as parent for later calls; no parent puts the group at the top
    // level.
    int AddGroup(std::optional<int> parent, std::string caption) {
        StyleNode n;
        n.StyleName = std::move(caption);
        return Add(parent, std::move(n));
    }

    // name must be in the file map, or at() throws, so callers check first. The node keeps the
    // caller's spelling and takes the file name from the folder: "jazz" in a list can pair with
    // "JAZZ.STY".
    void AddStyle(std::optional<int> parent, const std::string& name, std::string description) {
        StyleNode n;
        n.Kind = StyleNodeKind::Style;
        n.StyleName = name;
        n.Description = std::move(description);
        n.StyleFile = files_.at(name);
        n.Beats = CataloguedBeats(name);
        Add(parent, std::move(n));
    }

    // Empty groups dropped (children before parents, so a group emptied that way goes too),
    // groups before styles at every level.
    std::vector<StyleNode> Finish() { return Materialise(roots_); }

private:
    // A record holds only the first 8 characters of a name. When several styles of the folder
    // share them, the record may be any one's, so none of them takes it (0: read when chosen).
    std::uint8_t CataloguedBeats(const std::string& name) const {
        const std::string key(CatalogueName(name));
        // at() finds the key because the constructor counted every name of the same map.
        return styleUsingKey_.at(key) == 1 ? BeatsOf(catalogue_, key) : 0;
    }

    // Children are indices, not pointers, because items_ may move its elements as it grows.
    struct Item {
        StyleNode node;
        std::vector<int> children;
    };

    int Add(std::optional<int> parent, StyleNode node) {
        const int index = static_cast<int>(items_.size());
        items_.push_back({std::move(node), {}});
        (parent ? items_[static_cast<std::size_t>(*parent)].children : roots_).push_back(index);
        return index;
    }

    // Moves the nodes out of items_, so it can run only once per builder.
    std::vector<StyleNode> Materialise(const std::vector<int>& indices) {
        std::vector<StyleNode> nodes;
        for (int i : indices) {
            Item& item = items_[static_cast<std::size_t>(i)];
            StyleNode n = std::move(item.node);
            n.Children = Materialise(item.children);
            // Tested after the children are built, since a group may hold nothing but empty
            // groups.
            if (n.IsGroup() && n.Children.empty())
                continue;
            nodes.push_back(std::move(n));
        }
        // Stable, so the order of adding survives within both parts: style A, group G, style B
        // becomes G, A, B.
        std::stable_partition(nodes.begin(), nodes.end(),
                              [](const StyleNode& n) { return n.IsGroup(); });
        return nodes;
    }

    // Held by reference: the map and the catalogue must outlive the builder.
    const StyleFiles& files_;
    const TDividerList& catalogue_;
    std::map<std::string, int, StyleNameLess> styleUsingKey_;
    std::vector<Item> items_;
    std::vector<int> roots_;
};

void AddFavorites(TreeBuilder& tree, const StyleFiles& files,
                  const std::filesystem::path& favoritesFile, const std::string& caption) {
    std::error_code ec;
    if (!std::filesystem::exists(favoritesFile, ec))
        return;
    const int group = tree.AddGroup(std::nullopt, caption);
    // Favourites are not reported as placed, so a favourite the style list lacks also appears
    // among the unreferenced styles. A name listed twice gives two nodes.
    for (const std::string& line : ReadTextLines(favoritesFile)) {
        const std::size_t ext = FindStyleExtension(line);
        if (ext == std::string::npos)
            continue;
        const std::string name = line.substr(0, ext);
        if (files.count(name))
            tree.AddStyle(group, name, "");
    }
}

// "@NAME.STY,\Description^more": the text between the character after ".sty" (and one
// optional backslash) and the first "^"; empty without a "^".
std::string DescriptionOf(std::string_view rest, std::size_t ext) {
    // ext counts from after the "@". In "JAZZ.STY,\Swing^x" it is 4, so from is 4 + 4 + 1 = 9,
    // past the comma; the backslash there is dropped and "Swing" remains.
    std::size_t from = ext + kStyleExtension.size() + 1;
    if (from >= rest.size())
        return "";
    rest.remove_prefix(from);
    if (!rest.empty() && rest.front() == '\\')
        rest.remove_prefix(1);
    const std::size_t caret = rest.find('^');
    return caret == std::string_view::npos ? "" : std::string(rest.substr(0, caret));
}

// Reads "bbw.lst": "~" lines open groups (a space after the "~" makes it a subgroup of the
// last top group), "@" lines name a style of the current group. Returns the names it placed.
std::set<std::string, StyleNameLess> AddStyleList(TreeBuilder& tree, const StyleFiles& files,
                                                  const std::filesystem::path& listFile) {
    std::set<std::string, StyleNameLess> referenced;
    // lastTop is where subgroups attach and current is where styles go. They differ once a
    // subgroup is open, and a second subgroup becomes a sibling of the first, not its child.
    std::optional<int> lastTop;
    std::optional<int> current;
    std::string caption;
    for (const std::string& line : ReadTextLines(listFile)) {
        const std::string_view t = TrimBlanks(line);
        if (t.empty())
            continue;
        if (t.front() == '~') {
            const std::string_view rest = t.substr(1);
            // Set before the check for an empty rest: a lone "~" clears the caption, and "@" lines
            // are then ignored until another group opens.
            caption = std::string(TrimBlanks(rest));
            if (rest.empty())
                continue;
            if (rest.front() == ' ') {
                // Before any top group lastTop is empty, and the subgroup lands at the top level.
                current = tree.AddGroup(lastTop, caption);
            } else {
                lastTop = tree.AddGroup(std::nullopt, caption);
                current = lastTop;
            }
        } else if (t.front() == '@' && !caption.empty()) {
            const std::string_view rest = t.substr(1);
            const std::size_t ext = FindStyleExtension(rest);
            if (ext == std::string_view::npos)
                continue;
            const std::string name(rest.substr(0, ext));
            if (!files.count(name))
                continue;
            referenced.insert(name);
            tree.AddStyle(current, name, DescriptionOf(rest, ext));
        }
    }
    return referenced;
}

} // namespace

std::vector<std::string> ReadTextLines(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {}; // a folder or a pipe in its place reads as nothing
    // Binary mode keeps the platform from translating line ends, so the split below sees the bytes
    // as stored.
    std::ifstream in(file, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text, start, i - start);
        // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb" gives
        // "a" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line without a line end; text that ends in one gets no extra empty line.
    if (start < text.size())
        lines.emplace_back(text, start);
    return lines;
}

StyleTree BuildTree(const std::filesystem::path& biabFolder, const TDividerList& catalogue,
                    const StyleTreeTexts& texts) {
    const StyleFiles files = StyleFilesOf(biabFolder);
    TreeBuilder tree(files, catalogue);
    AddFavorites(tree, files, biabFolder / kStyleFavoritesFileName, texts.Favorites);
    // Created before the list is read, so it stands ahead of the list's groups, but filled
    // afterwards, when the placed names are known.
    const int notReferenced = tree.AddGroup(std::nullopt, texts.NotReferenced);
    const auto referenced = AddStyleList(tree, files, biabFolder / kStyleListFileName);
    // The map's order makes these styles come out sorted by name, ignoring case.
    for (const auto& [name, file] : files) {
        if (!referenced.count(name))
            tree.AddStyle(notReferenced, name, "");
    }
    return StyleTree{tree.Finish(), files.size()};
}

std::string StyleCountSuffix(std::size_t count) {
    return " (" + std::to_string(count) + (count == 1 ? " style)" : " styles)");
}

namespace {
void AppendNodes(std::string& out, const std::vector<StyleNode>& nodes, std::size_t depth) {
    for (const StyleNode& n : nodes) {
        out.append(depth * 2, ' ');
        if (n.IsGroup()) {
            out += "[group] " + n.StyleName + "\n";
            AppendNodes(out, n.Children, depth + 1);
            continue;
        }
        out += n.StyleName;
        // to_string is needed because Beats is a byte, which += would append as a character.
        out += n.Beats == 0 ? " (beats unknown)" : " (" + std::to_string(n.Beats) + " beats)";
        if (!n.Description.empty())
            out += " " + n.Description;
        out += "\n";
    }
}
} // namespace

std::string StyleTreeText(const StyleTree& tree) {
    std::string out;
    AppendNodes(out, tree.Roots, 0);
    return out;
}

int StyleImageIndex(const StyleNode& node) {
    if (node.IsGroup())
        return 0;
    if (node.Beats == 3)
        return 3;
    // Unknown beats (0) and other counts such as 5 share picture 1.
    return node.Beats == 4 ? 2 : 1;
}

} // namespace orvanel
