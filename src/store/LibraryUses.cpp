/*
 * Finds which presets and remembered choices name a library entry, and tests whether the library
 * can be written now. FindEntryUses reduces each preset and the remembered settings to the same
 * Choice, so that Picks holds the matching rule once. The write test probes the open connection
 * and leaves the data unchanged.
 */
#include "store/LibraryUses.h"

#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"
#include "store/SqliteStatement.h"

#include <algorithm>
#include <sqlite3.h>

namespace orvanel {
namespace {

// The library entries one preset, or the remembered choices, name.
struct Choice {
    std::int32_t Scale, Mode, Schema, Pattern, Instrument;
};

// categoryModes holds the IDs of the category's modes and is read only for that kind; the caller
// leaves it empty for the others.
bool Picks(const Choice& c, LibraryEntry kind, std::int32_t id,
           const std::vector<std::int32_t>& categoryModes) {
    switch (kind) {
    case LibraryEntry::Category:
        return c.Scale == id ||
               std::find(categoryModes.begin(), categoryModes.end(), c.Mode) != categoryModes.end();
    case LibraryEntry::Mode:
        return c.Mode == id;
    case LibraryEntry::Schema:
        return c.Schema == id;
    case LibraryEntry::Pattern:
        return c.Pattern == id;
    case LibraryEntry::Instrument:
        return c.Instrument == id;
    }
    return false;
}

} // namespace

EntryUses FindEntryUses(TdmDB& db, LibraryEntry kind, std::int32_t id) {
    std::vector<std::int32_t> modes;
    if (kind == LibraryEntry::Category)
        for (const ModeRow& m : db.ModesOf(id))
            modes.push_back(m.ID);
    EntryUses uses;
    // A preset names no instrument, so -1 fills that place and a lookup with a real, non-negative
    // instrument ID matches no preset.
    for (const PresetRow& p : db.Presets().List())
        if (Picks({p.Scale, p.Mode, p.Schema, p.Rhythm, -1}, kind, id, modes))
            uses.Presets.push_back(p.Caption);
    const RememberedSettings s = ReadRememberedSettings(db);
    uses.Remembered =
        Picks({s.Scale, s.Mode, s.Schema, s.Pattern, s.InstrumentID}, kind, id, modes);
    return uses;
}

std::string LibraryWriteProblem(TdmDB& db) {
    sqlite3* handle = db.Handle();
    bool queryOnly = false;
    {
        // query_only can block writes on a connection even when the file itself is writable, so it
        // is checked apart from sqlite3_db_readonly.
        SqliteStatement pragma(handle, "PRAGMA query_only");
        queryOnly = pragma.Step() && pragma.ColumnInt(0) != 0;
    }
    if (sqlite3_db_readonly(handle, "main") == 1 || queryOnly)
        return LibraryFailureText(handle, SQLITE_READONLY);
    // Taking the write lock and letting it go at once tells whether another program holds it.
    if (!sqlite3_get_autocommit(handle))
        return {};
    // SQLite refuses BEGIN inside an open transaction, which is why this point is reached only in
    // autocommit mode.
    const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return LibraryFailureText(handle, rc);
    // Without this the probe would keep the write lock and block other programs.
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return {};
}

} // namespace orvanel
