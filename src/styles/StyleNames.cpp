/*
 * Compares, searches and filters style names, and lists the style files of a folder. The extension
 * checks go through CompareStyleNames, so ".sty" and ".STY" are treated alike. The functions share
 * no state.
 */
#include "styles/StyleNames.h"

#include <algorithm>
#include <system_error>

namespace orvanel {

namespace {
unsigned char Fold(char c) {
    // Bytes outside a-z pass unchanged whatever the locale, so "é" and "É" stay different names.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
bool IsBlank(char c) {
    // The cast keeps UTF-8 bytes from turning negative and counting as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

int CompareStyleNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal starts the shorter name sorts first: "jazz" before "JAZZ2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::size_t FindStyleExtension(std::string_view text) {
    if (text.size() < kStyleExtension.size())
        return std::string_view::npos;
    for (std::size_t i = 0; i + kStyleExtension.size() <= text.size(); ++i) {
        if (SameStyleName(text.substr(i, kStyleExtension.size()), kStyleExtension))
            return i;
    }
    return std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool StyleNameOfEntry(std::string_view fileName, std::string& name) {
    const std::size_t ext = kStyleExtension.size();
    // Looks at the end of the name, unlike FindStyleExtension: "a.sty.sty" gives "a.sty" here, not
    // "a". On false, name is left untouched.
    if (fileName.size() < ext ||
        !SameStyleName(fileName.substr(fileName.size() - ext), kStyleExtension))
        return false;
    name.assign(fileName.substr(0, fileName.size() - ext));
    return true;
}

std::vector<StyleFileEntry> ListStyleFiles(const std::filesystem::path& folder) {
    std::vector<StyleFileEntry> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    std::string name;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // A separate error code, so an entry whose type cannot be read is skipped, while a failure
        // of the listing itself ends the loop and throws below.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        if (StyleNameOfEntry(it->path().filename().string(), name))
            files.push_back({name, it->path()});
    }
    if (ec)
        throw std::system_error(ec, "cannot list '" + folder.string() + "'");
    return files;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // Both slashes and the colon are refused on every platform. A NUL would end the name early in
    // calls that take C strings.
    return name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace orvanel
