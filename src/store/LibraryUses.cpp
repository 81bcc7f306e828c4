#include "store/LibraryUses.h"

#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"
#include "store/SqliteStatement.h"

#include <algorithm>
#include <sqlite3.h>

namespace orvanel {
namespace {

bool Names(const PresetRow& p, LibraryEntry kind, std::int32_t id,
           const std::vector<std::int32_t>& modes) {
    switch (kind) {
    case LibraryEntry::Category:
        return p.Scale == id || std::find(modes.begin(), modes.end(), p.Mode) != modes.end();
    case LibraryEntry::Mode:
        return p.Mode == id;
    case LibraryEntry::Schema:
        return p.Schema == id;
    case LibraryEntry::Pattern:
        return p.Rhythm == id;
    case LibraryEntry::Instrument:
        return false; // presets do not hold an instrument
    }
    return false;
}

bool Remembers(const RememberedSettings& s, LibraryEntry kind, std::int32_t id,
               const std::vector<std::int32_t>& modes) {
    switch (kind) {
    case LibraryEntry::Category:
        return s.Scale == id || std::find(modes.begin(), modes.end(), s.Mode) != modes.end();
    case LibraryEntry::Mode:
        return s.Mode == id;
    case LibraryEntry::Schema:
        return s.Schema == id;
    case LibraryEntry::Pattern:
        return s.Pattern == id;
    case LibraryEntry::Instrument:
        return s.InstrumentID == id;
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
    for (const PresetRow& p : db.Presets().List())
        if (Names(p, kind, id, modes))
            uses.Presets.push_back(p.Caption);
    uses.Remembered = Remembers(ReadRememberedSettings(db), kind, id, modes);
    return uses;
}

std::string LibraryWriteProblem(TdmDB& db) {
    sqlite3* handle = db.Handle();
    bool queryOnly = false;
    {
        SqliteStatement pragma(handle, "PRAGMA query_only");
        queryOnly = pragma.Step() && pragma.ColumnInt(0) != 0;
    }
    if (sqlite3_db_readonly(handle, "main") == 1 || queryOnly)
        return LibraryFailureText(handle, SQLITE_READONLY);
    // Taking the write lock and letting it go at once tells whether another program holds it.
    if (!sqlite3_get_autocommit(handle))
        return {};
    const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return LibraryFailureText(handle, rc);
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return {};
}

} // namespace orvanel
