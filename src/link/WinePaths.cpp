/*
 * Translates paths in both directions between Windows drive letters and Linux folders. Both
 * directions start from Drives, which reads the prefix's dosdevices links afresh on each call, so
 * a changed drive counts from the next translation on. ToLinux picks the drive by letter and walks
 * down part by part, matching case on disk; ToWindows resolves the path and looks for the deepest
 * drive root that contains it.
 */
#include "link/WinePaths.h"

#include <algorithm>
#include <cctype>

namespace orvanel {

namespace fs = std::filesystem;

namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // Compares byte by byte, so in UTF-8 names accented letters must match exactly; the
    // four-iterator form also makes names of different length unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Upper(x) == Upper(y); });
}

// Either slash separates and empty parts vanish: "\Program Files\\bb/" gives "Program Files" and
// "bb".
std::vector<std::string> Parts(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

// The entry of folder named part, in the case it has on disk when only the case differs.
std::string OnDiskName(const fs::path& folder, const std::string& part) {
    std::error_code ec;
    // An exact match wins over one that differs in case. A part found nowhere is returned as
    // given, so the path of a file yet to be created still translates.
    if (part == "." || part == ".." || fs::exists(folder / part, ec))
        return part;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (SameIgnoringCase(name, part))
            return name;
    }
    return part;
}

// The path below root, when path lies inside it (whole folder names).
std::optional<fs::path> Below(const fs::path& path, const fs::path& root) {
    // Comparing whole parts keeps /a/drive_c2 out of the root /a/drive_c. A path equal to root
    // gives an empty rest, which is still a match.
    auto p = path.begin();
    for (const fs::path& r : root) {
        if (r.empty())
            continue; // the empty last part of a root with a trailing separator
        if (p == path.end() || *p != r)
            return std::nullopt;
        ++p;
    }
    fs::path rest;
    for (; p != path.end(); ++p)
        rest /= *p;
    return rest;
}

} // namespace

WinePaths::WinePaths(fs::path prefix) : prefix_(std::move(prefix)) {}

std::vector<WinePaths::Drive> WinePaths::Drives() const {
    std::vector<Drive> drives;
    std::error_code ec;
    for (fs::directory_iterator it(prefix_ / "dosdevices", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 2 || name[1] != ':' ||
            !std::isalpha(static_cast<unsigned char>(name[0])))
            continue;
        std::error_code resolveError;
        // Drive roots are stored with links resolved, the form ToWindows compares against; a link
        // whose target is missing gives no drive.
        const fs::path root = fs::canonical(it->path(), resolveError);
        if (!resolveError)
            drives.push_back({Upper(name[0]), root});
    }
    return drives;
}

std::optional<fs::path> WinePaths::ToLinux(std::string_view windowsPath) const {
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return fs::path(windowsPath);
    const char letter = Upper(windowsPath[0]);
    for (const Drive& drive : Drives()) {
        if (drive.letter != letter)
            continue;
        fs::path path = drive.root;
        for (const std::string& part : Parts(windowsPath.substr(2)))
            path /= OnDiskName(path, part);
        return path;
    }
    return std::nullopt;
}

std::optional<std::string> WinePaths::ToWindows(const fs::path& linuxPath) const {
    std::error_code ec;
    // The weak form resolves links in the part that exists and accepts a missing remainder.
    const fs::path path = fs::weakly_canonical(fs::absolute(linuxPath), ec);
    if (ec)
        return std::nullopt;
    std::optional<Drive> best;
    std::optional<fs::path> bestRest;
    for (const Drive& drive : Drives()) {
        auto rest = Below(path, drive.root);
        // For a file in /home/me/.wine/drive_c, both that root (22 characters) and / (1) match,
        // and the longer one wins whatever the listing order.
        if (rest && (!best || drive.root.string().size() > best->root.string().size())) {
            best = drive;
            bestRest = rest;
        }
    }
    if (!best)
        return std::nullopt;
    std::string windows = {best->letter, ':'};
    for (const fs::path& part : *bestRest) {
        windows += '\\';
        windows += part.string();
    }
    // A bare "C:" would mean the current folder of that drive, so the root itself gets its
    // backslash.
    return bestRest->empty() ? windows + "\\" : windows;
}

} // namespace orvanel
