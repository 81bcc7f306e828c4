#pragma once
// Who uses a library entry (the presets and the choices remembered for the next start), so an
// editor can say so before deleting it; and whether the library can take changes at all.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

class TdmDB;

enum class LibraryEntry { Category, Mode, Schema, Pattern, Instrument };

struct EntryUses {
    std::vector<std::string> Presets; // captions of the presets that name the entry
    bool Remembered = false;          // the remembered choices name it
    bool MainWindow = false;          // the main window has it chosen now (set by the caller)
    bool Empty() const { return Presets.empty() && !Remembered && !MainWindow; }
};

// A category is used by whatever uses one of its modes as well.
EntryUses FindEntryUses(TdmDB& db, LibraryEntry kind, std::int32_t id);

// Empty when changes can be saved; otherwise why not, in plain words (a read-only file, or
// another program holding the file).
std::string LibraryWriteProblem(TdmDB& db);

} // namespace orvanel
