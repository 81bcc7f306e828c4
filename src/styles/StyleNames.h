#pragma once
// Style names compare without regard to ASCII case, as Band-in-a-Box's own folder does.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// The extension of a style file, in the case the program writes it.
inline constexpr std::string_view kStyleExtension = ".sty";
// Longest name a catalogue record holds.
inline constexpr std::size_t kCatalogueNameLength = 8;

// <0, 0, >0 like strcmp, ASCII letters folded to upper case.
int CompareStyleNames(std::string_view a, std::string_view b);
inline bool SameStyleName(std::string_view a, std::string_view b) {
    return CompareStyleNames(a, b) == 0;
}
struct StyleNameLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return CompareStyleNames(a, b) < 0;
    }
};

// Position of the first ".sty" in text, any case; npos when absent.
std::size_t FindStyleExtension(std::string_view text);

// Text without leading and trailing blanks (spaces and control characters).
std::string_view TrimBlanks(std::string_view text);

// Name of a "*.sty" directory entry without its extension; false for other names.
bool StyleNameOfEntry(std::string_view fileName, std::string& name);

struct StyleFileEntry {
    std::string Name; // file name without ".sty"
    std::filesystem::path File;
};

// The folder's "*.sty" files (any case of the extension; folders, pipes and other non-files
// left out) in the order the listing gives them. Throws std::system_error naming the folder
// when it cannot be listed.
std::vector<StyleFileEntry> ListStyleFiles(const std::filesystem::path& folder);

// The name as a catalogue record holds it: its first eight bytes.
inline std::string_view CatalogueName(std::string_view name) {
    return name.substr(0, kCatalogueNameLength);
}

// A bare file name: no folder part, no drive, not "." or "..". Only such names are ever
// joined to the Band-in-a-Box folder, so typed or listed text cannot reach outside it.
bool IsPlainFileName(std::string_view name);

} // namespace orvanel
