/*
 * Keeps the state behind the style chooser: a tree, the focused path in it, and the chosen name
 * and beats that follow from that focus. SetCategory and SetStyleName have to come before
 * BuildTree, which looks the pair up in the new tree and hands the result to Focus. Focus then
 * overwrites the chosen name and beats, and the getters report what it left. The free functions
 * below the class turn typed text into a file name and look up its beats without touching that
 * state.
 */
#include "styles/StyleChooser.h"

#include "styles/StyleBeats.h"
#include "styles/StyleNames.h"

#include <memory>

namespace orvanel {

namespace {

constexpr std::size_t kTypedNameLength = 8;
constexpr std::size_t kLongestTypedFileName = 11; // 8.3

// The first n characters of UTF-8 text (a character is never cut in two).
std::string_view FirstCharacters(std::string_view text, std::size_t n) {
    // The cut falls on the lead byte of character n + 1. With n = 2, "aéb" (4 bytes) passes "a"
    // and "é" and stops at "b", index 3, so both bytes of "é" stay.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && count++ == n)
            return text.substr(0, i);
    }
    return text;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Continuation bytes (10xxxxxx) are left out, so "é.sty" is 6 bytes but counts as 5.
    return count;
}

// Depth first, groups inside groups included.
const StyleNode* FindGroup(const std::vector<StyleNode>& nodes, const std::string& caption,
                           StyleNodePath& path) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].IsGroup())
            continue;
        // path grows on the way down and shrinks again at the pop below. On success it holds the
        // indices from the root to the group; on failure it is as the caller passed it.
        path.push_back(i);
        if (nodes[i].StyleName == caption)
            return &nodes[i];
        if (const StyleNode* inner = FindGroup(nodes[i].Children, caption, path))
            return inner;
        path.pop_back();
    }
    return nullptr;
}

// A song needs at least one beat per bar; a style whose landmark says 0 counts as 4/4.
std::uint8_t UsableBeats(std::uint8_t beats) {
    return beats != 0 ? beats : 4;
}

std::uint8_t BeatsFromFile(const std::filesystem::path& file) {
    try {
        return UsableBeats(ReadStyleBeats(file));
    } catch (const std::exception&) {
        return 4; // what a style without a readable landmark counts as
    }
}

} // namespace

const StyleNode* NodeAt(const StyleTree& tree, const StyleNodePath& path) {
    const std::vector<StyleNode>* level = &tree.Roots;
    const StyleNode* node = nullptr;
    for (std::size_t i : path) {
        // Also ends a path that runs on below a style, since a style has no children. An empty
        // path skips the loop and gives nullptr.
        if (i >= level->size())
            return nullptr;
        node = &(*level)[i];
        level = &node->Children;
    }
    return node;
}

StyleChooser::StyleChooser(std::filesystem::path biabFolder) : folder_(std::move(biabFolder)) {}

void StyleChooser::SetStyleName(std::string_view text) {
    // Text after the extension is dropped, so a status text such as "JAZZ.STY (4/4)" gives "JAZZ".
    // The beats and the focus are not updated here; that is left to Focus.
    const std::size_t ext = FindStyleExtension(text);
    if (ext != std::string_view::npos)
        chosenName_ = std::string(text.substr(0, ext));
}

const StyleTree& StyleChooser::BuildTree(const TDividerList& catalogue,
                                         const StyleTreeTexts& texts) {
    // The qualified name is needed because the member BuildTree hides the free function. If
    // building throws, the old tree, focus and choice all stay.
    tree_ = folder_.empty() ? StyleTree{} : orvanel::BuildTree(folder_, catalogue, texts);
    // Preselection must read the chosen name before Focus replaces it. Without a match Focus gets
    // no path and clears the name, so a later BuildTree needs SetStyleName again to preselect
    // anything.
    Focus(Preselection());
    return tree_;
}

std::optional<StyleNodePath> StyleChooser::Preselection() const {
    if (category_.empty() || chosenName_.empty())
        return std::nullopt;
    StyleNodePath path;
    const StyleNode* group = FindGroup(tree_.Roots, category_, path);
    if (!group)
        return std::nullopt;
    // Only this first matching group is searched; a later group with the same caption is not
    // tried.
    for (std::size_t i = 0; i < group->Children.size(); ++i) {
        const StyleNode& child = group->Children[i];
        if (!child.IsGroup() && child.StyleName == chosenName_) {
            path.push_back(i);
            return path;
        }
    }
    return std::nullopt;
}

void StyleChooser::Focus(std::optional<StyleNodePath> path) {
    focused_ = std::move(path);
    const StyleNode* node = focused_ ? NodeAt(tree_, *focused_) : nullptr;
    // A path that leads nowhere is forgotten, so a stored path always resolves in the current
    // tree. GetCategory relies on this.
    if (!node)
        focused_.reset();
    if (node && !node->IsGroup()) {
        chosenName_ = node->StyleName;
        // 0 means the tree has no usable record, so the file is read now. A failed read gives 4
        // rather than an exception.
        chosenBeats_ = node->Beats != 0 ? node->Beats : BeatsFromFile(folder_ / node->StyleFile);
    } else {
        chosenName_.clear();
        chosenBeats_ = 0;
    }
}

bool StyleChooser::OkEnabled() const {
    const StyleNode* node = focused_ ? NodeAt(tree_, *focused_) : nullptr;
    return node && !node->IsGroup();
}

std::string StyleChooser::GetStyleFile() const {
    return chosenName_.empty() ? std::string() : chosenName_ + ".STY";
}

std::string StyleChooser::GetCategory() const {
    if (!focused_)
        return "";
    const StyleNode* node = NodeAt(tree_, *focused_);
    if (node && node->IsGroup())
        return node->StyleName;
    // A style at the top level has no group above it.
    if (focused_->size() < 2)
        return "";
    // For a style at {2, 1, 4} the group is at {2, 1}. As the start of a path that resolves, it
    // resolves too, so the result needs no null check.
    const StyleNodePath parent(focused_->begin(), focused_->end() - 1);
    return NodeAt(tree_, parent)->StyleName;
}

const TDividerList& RunStyleCatalogue(const std::filesystem::path& catalogueFile) {
    // Initialisation of a local static is thread-safe, and if loading throws, the next call tries
    // again.
    static const TDividerList list = LoadStyleCatalogue(catalogueFile);
    return list;
}

bool InStyleCatalogue(const TDividerList& catalogue, std::string_view styleFile) {
    // Without a "." the whole text is the stem. Only its first 8 bytes are looked up, so
    // "VERYLONGNAME.STY" counts as known when "VERYLONG" is.
    const std::string_view stem = styleFile.substr(0, styleFile.find('.'));
    return catalogue.Find(CatalogueName(stem)).has_value();
}

std::string NormaliseTypedStyleName(std::string_view text) {
    // This search is case-sensitive: "JAZZ.STY" takes this branch and becomes "JAZZ.sty", and
    // "Bossa Nova 2" becomes "Bossa No.sty".
    if (text.find(kStyleExtension) == std::string_view::npos) {
        const std::string_view stem = text.substr(0, text.find('.'));
        return std::string(FirstCharacters(stem, kTypedNameLength)) + std::string(kStyleExtension);
    }
    // A full "ABCDEFGH.sty" has 12 characters and goes through the cut too, but comes out the
    // same.
    if (CharacterCount(text) > kLongestTypedFileName)
        return std::string(FirstCharacters(text, kTypedNameLength)) + std::string(kStyleExtension);
    return std::string(text);
}

std::optional<std::uint8_t> TypedStyleBeats(const std::filesystem::path& biabFolder,
                                            std::string_view fileName) {
    // Must come before the join below, because a name with folder parts could lead out of the
    // folder.
    if (!IsPlainFileName(fileName))
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path file = biabFolder / std::string(fileName);
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Band-in-a-Box's folder ignores case; look for the name in any case.
        file.clear();
        std::filesystem::directory_iterator it(biabFolder, ec);
        // A listing error ends the search and counts as not found; it does not throw.
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (SameStyleName(it->path().filename().string(), fileName)) {
                file = it->path();
                break;
            }
        }
        // The name may have matched a folder, so the type is checked again.
        if (file.empty() || !std::filesystem::is_regular_file(file, ec))
            return std::nullopt;
    }
    return UsableBeats(ReadStyleBeats(file));
}

std::string StyleStatusText(std::string_view styleFile, int beatsPerBar) {
    return std::string(styleFile) + " (" + std::to_string(beatsPerBar) + "/4)";
}

} // namespace orvanel
