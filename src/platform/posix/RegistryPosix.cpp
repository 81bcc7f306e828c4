// The registry on this machine: a folder per key under DESKTOP/registry/<root>/, named by the
// lower-cased key name, with the key's values in a file ".values" (one line per value: type,
// name, data).

#include "platform/Registry.h"
#include "platform/posix/PosixSupport.h"

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace orvanel::platform {

namespace {

namespace fs = posix::fs;

constexpr char kString = 's';
constexpr char kNumber = 'n';

struct Value {
    char type = kString;
    std::string name; // as written; looked up by its lower-cased form
    std::string data;
};

using Values = std::map<std::string, Value>;

// Splits a key at its backslashes and turns each piece into a folder name. Empty pieces are
// dropped, so "\Software\\Acme\" gives "software" and "acme", and an empty key gives no names and
// so stands for the root folder itself. Lower-casing makes lookups ignore ASCII case. FileNameFor
// escapes dots, so a key's folder cannot clash with ".values" or ".lock" or climb with "..".
std::vector<std::string> KeyNames(std::string_view key) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos <= key.size()) {
        std::size_t end = key.find('\\', pos);
        if (end == std::string_view::npos)
            end = key.size();
        if (end > pos)
            names.push_back(posix::FileNameFor(posix::LowerAscii(key.substr(pos, end - pos))));
        pos = end + 1;
    }
    return names;
}

fs::path RootFolder(RegistryRoot root) {
    fs::path area = posix::DesktopArea("registry");
    fs::path folder = area / (root == RegistryRoot::CurrentUser ? "HKCU" : "HKLM");
    // EEXIST counts as success, since another process may have made the folder first.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw ERegistryException("cannot create the registry folder " + folder.string());
    return folder;
}

fs::path KeyFolder(RegistryRoot root, std::string_view key) {
    fs::path folder = RootFolder(root);
    for (const auto& name : KeyNames(key))
        folder /= name;
    return folder;
}

// A file that cannot be read gives an empty map, so a missing key and a key without values look
// alike here. Readers take no lock: they rely on the file being replaced atomically.
Values ReadValues(const fs::path& keyFolder) {
    Values values;
    auto text = posix::ReadFileText(keyFolder / ".values");
    if (!text)
        return values;
    for (const auto& [type, name, data] : posix::TabbedLines(*text)) {
        if (type.size() != 1)
            continue;
        Value value{type[0], posix::UnescapeLine(name), posix::UnescapeLine(data)};
        // The lower-cased name is the map key, so of two lines whose names differ only in case the
        // later one wins.
        values[posix::LowerAscii(value.name)] = value;
    }
    return values;
}

// Changes one value by rewriting the key's whole file, creating the key first. The number 5 named
// "Count" becomes the line n, tab, Count, tab, 5.
void WriteValue(RegistryRoot root, std::string_view key, std::string_view name, char type,
                std::string data) {
    RegistryCreateKey(root, key);
    fs::path folder = KeyFolder(root, key);
    // One lock serves the whole root. It must be held before the values are read: otherwise two
    // writers could start from the same old contents and the second would drop the first one's
    // value.
    posix::FileLock lock(RootFolder(root) / ".lock");
    Values values = ReadValues(folder);
    values[posix::LowerAscii(name)] = {type, std::string(name), std::move(data)};
    std::string text;
    for (const auto& [lower, value] : values)
        text += std::string(1, value.type) + "\t" + posix::EscapeLine(value.name) + "\t" +
                posix::EscapeLine(value.data) + "\n";
    posix::WriteFileAtomically(folder / ".values", text);
}

} // namespace

bool RegistryKeyExists(RegistryRoot root, std::string_view key) {
    std::error_code ec;
    return fs::is_directory(KeyFolder(root, key), ec);
}

void RegistryCreateKey(RegistryRoot root, std::string_view key) {
    fs::path folder = RootFolder(root);
    for (const auto& name : KeyNames(key)) {
        folder /= name;
        // mkdir makes one level at a time, so parents are created on the way down.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw ERegistryException("cannot create the registry key " + std::string(key));
    }
}

std::optional<std::string> RegistryReadString(RegistryRoot root, std::string_view key,
                                              std::string_view valueName) {
    Values values = ReadValues(KeyFolder(root, key));
    auto found = values.find(posix::LowerAscii(valueName));
    if (found == values.end())
        return std::nullopt;
    // A missing value is an empty result, but a number read as a string is an error.
    if (found->second.type != kString)
        throw ERegistryException("Invalid data type for '" + std::string(valueName) + "'");
    return found->second.data;
}

void RegistryWriteString(RegistryRoot root, std::string_view key, std::string_view valueName,
                         std::string_view value) {
    WriteValue(root, key, valueName, kString, std::string(value));
}

void RegistryWriteNumber(RegistryRoot root, std::string_view key, std::string_view valueName,
                         std::uint32_t value) {
    WriteValue(root, key, valueName, kNumber, std::to_string(value));
}

} // namespace orvanel::platform
