// Global atoms on this machine: one table file in the desktop folder, changed under a lock.
// Each line: atom, reference count, name.

#include "platform/Atoms.h"
#include "platform/posix/PosixSupport.h"

#include <charconv>
#include <map>

namespace orvanel::platform {

namespace {

// Atom numbers run from here to 0xFFFF, 16384 in all. ReadTable drops rows outside that range, and
// AddGlobalAtom hands out the lowest free number in it.
constexpr Atom kFirstAtom = 0xC000;
constexpr std::size_t kMaxName = 255;

struct Entry {
    unsigned references = 0;
    std::string name;
};

using Table = std::map<Atom, Entry>;

posix::fs::path TableFile() {
    return posix::DesktopArea("atoms") / "table";
}

// A missing file counts as an empty table. A number that does not parse stays 0, so the range and
// count test drops its row and keeps the rest.
Table ReadTable() {
    Table table;
    auto text = posix::ReadFileText(TableFile());
    if (!text)
        return table;
    for (const auto& [atomText, referencesText, name] : posix::TabbedLines(*text)) {
        unsigned atom = 0;
        unsigned references = 0;
        std::from_chars(atomText.data(), atomText.data() + atomText.size(), atom);
        std::from_chars(referencesText.data(), referencesText.data() + referencesText.size(),
                        references);
        if (atom >= kFirstAtom && atom <= 0xFFFF && references > 0)
            table[static_cast<Atom>(atom)] = {references, posix::UnescapeLine(name)};
    }
    return table;
}

void WriteTable(const Table& table) {
    std::string text;
    for (const auto& [atom, entry] : table)
        text += std::to_string(atom) + "\t" + std::to_string(entry.references) + "\t" +
                posix::EscapeLine(entry.name) + "\n";
    posix::WriteFileAtomically(TableFile(), text);
}

// The lock is a file of its own because each write replaces the table file by a rename: a lock on
// the old table would not hold off a process that opens the new one.
posix::fs::path LockFile() {
    return posix::DesktopArea("atoms") / ".lock";
}

} // namespace

Atom AddGlobalAtom(std::string_view name) {
    if (name.empty() || name.size() > kMaxName)
        return kNoAtom;
    posix::FileLock lock(LockFile());
    Table table = ReadTable();
    std::string key = posix::LowerAscii(name);
    // Names match without regard to ASCII case, and the first spelling stays: adding "Abc" and
    // then "ABC" gives the same atom twice, with count 2 and the name "Abc".
    for (auto& [atom, entry] : table) {
        if (posix::LowerAscii(entry.name) == key) {
            ++entry.references;
            WriteTable(table);
            return atom;
        }
    }
    for (unsigned atom = kFirstAtom; atom <= 0xFFFF; ++atom) {
        if (!table.contains(static_cast<Atom>(atom))) {
            table[static_cast<Atom>(atom)] = {1, std::string(name)};
            WriteTable(table);
            return static_cast<Atom>(atom);
        }
    }
    return kNoAtom;
}

std::string GlobalAtomName(Atom atom, std::size_t maxLength) {
    // Reads without the lock: WriteTable swaps in a finished file, so this sees the table before
    // or after a change.
    Table table = ReadTable();
    auto found = table.find(atom);
    if (found == table.end())
        return {};
    return found->second.name.substr(0, maxLength);
}

bool DeleteGlobalAtom(Atom atom) {
    posix::FileLock lock(LockFile());
    Table table = ReadTable();
    auto found = table.find(atom);
    if (found == table.end())
        return false;
    // Each AddGlobalAtom needs its own delete; the name goes with the last reference, and its
    // number may then be given to another name.
    if (--found->second.references == 0)
        table.erase(found);
    WriteTable(table);
    return true;
}

} // namespace orvanel::platform
