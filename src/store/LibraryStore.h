#pragma once
// The library file "Orvanel.tdb": an SQLite database with the library tables and the
// settings table. Every change is its own transaction, durable when the call returns.

#include "names/ProgramFileNames.h"
#include "store/LibraryRows.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace orvanel {

// A library that cannot be opened or used; the message names the file and the fault.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TdmDB;
class SqliteStatement;

// A library file named outright, whatever its name (the usual one is kLibraryFileName).
struct LibraryFile {
    std::filesystem::path path;
};

// Typed access to one table with an ID. Rows come in table order (append order; modes by
// ascending Degree, then append order).
template <typename Row> class LibraryTable {
public:
    std::vector<Row> List() const;
    std::optional<Row> Find(std::int32_t id) const;
    std::int32_t Append(const Row& row); // returns the new ID (row.ID is ignored)
    void Update(const Row& row);         // the row whose ID is row.ID; no row: no change
    void Delete(std::int32_t id);
    void Empty();
    std::vector<std::int32_t> IDs() const; // IDs only, in table order

private:
    friend class TdmDB;
    explicit LibraryTable(TdmDB& db) : db_(db) {}
    TdmDB& db_;
};

class TdmDB {
public:
    // Opens folder/Orvanel.tdb. Creates tblPresets and tblPresetsOrder when missing (in one
    // transaction, so that two processes opening the library at once both succeed). A library
    // the user may not write opens read-only: missing presets tables then read as empty, and
    // every change throws LibraryError.
    // Throws LibraryError: missing file ("The file Orvanel.tdb was not found", nothing created),
    // not a database, or a required table or column missing (the file is left untouched).
    explicit TdmDB(const std::filesystem::path& folder);
    // Opens the file itself, as above; a missing one is "The file NAME was not found".
    explicit TdmDB(const LibraryFile& file);
    ~TdmDB();
    TdmDB(const TdmDB&) = delete;
    TdmDB& operator=(const TdmDB&) = delete;

    // Creates a new, empty library file (the program never does; the build and tests do).
    static void CreateEmpty(const std::filesystem::path& file);
    // The full path of the library in a folder.
    static std::filesystem::path PathIn(const std::filesystem::path& folder);

    const std::filesystem::path& Path() const { return path_; }

    // True when the library was opened read-only (the file or its folder is not writable).
    bool IsReadOnly() const;
    // Throws LibraryError ("... is read-only: changes cannot be saved") on a read-only library.
    void CheckWritable() const;

    LibraryTable<ModeCategRow>& ModeCategs() { return modeCategs_; }
    LibraryTable<ModeRow>& Modes() { return modes_; }
    LibraryTable<SchemaRow>& Schemas() { return schemas_; }
    LibraryTable<RhythmRow>& Rhythms() { return rhythms_; }
    LibraryTable<InstrumentRow>& Instruments() { return instruments_; }
    LibraryTable<PresetRow>& Presets() { return presets_; }

    // Modes of one category, in table order.
    std::vector<ModeRow> ModesOf(std::int32_t categoryId) const;

    // tblPresetsOrder: the presets' display order, rewritten whole in one transaction.
    std::vector<std::int32_t> ReadPresetsOrder() const;
    void WritePresetsOrder(const std::vector<std::int32_t>& order);
    // The presets as they are shown: in the stored order, those it does not list before them
    // in table order (an empty order keeps the table order). Complete: the order is at least
    // as long as the presets (else it is to be written again).
    struct OrderedPresets {
        std::vector<PresetRow> Rows;
        bool Complete = true;
    };
    OrderedPresets PresetsInOrder();

    // Settings (tblConfig). Names compare exactly. ReadConfigString gives "" for a missing
    // row; ReadConfigInt gives -1 for an empty value and for text that is not a decimal
    // integer. The writes keep one row per name.
    std::string ReadConfigString(const std::string& name) const;
    int ReadConfigInt(const std::string& name) const;
    void WriteConfigString(const std::string& name, const std::string& value);
    void WriteConfigInt(const std::string& name, int value);

    // Runs several changes as one transaction (used by tools that fill a library).
    void Transaction(const std::function<void()>& work);
    // Runs several lookups as one read: the file is locked and checked once, not per lookup.
    void Reading(const std::function<void()>& work) const;

    sqlite3* Handle() const { return db_; }

private:
    template <typename Row> friend class LibraryTable;
    // The statement of this SQL text, prepared at its first use and kept: a lookup then costs
    // no parsing. Reset when the caller's Use ends, so that no read stays open.
    SqliteStatement& Prepared(const std::string& sql) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    mutable std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> prepared_;
    LibraryTable<ModeCategRow> modeCategs_{*this};
    LibraryTable<ModeRow> modes_{*this};
    LibraryTable<SchemaRow> schemas_{*this};
    LibraryTable<RhythmRow> rhythms_{*this};
    LibraryTable<InstrumentRow> instruments_{*this};
    LibraryTable<PresetRow> presets_{*this};
};

// "%d.%d.%d" of the program's version.
std::string ProgramVersion();

// Backspace, carriage return and the digits 0..9: the keys a digits-only box lets through.
bool IsDigitKey(char32_t c);

} // namespace orvanel
