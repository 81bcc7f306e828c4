/*
 * Opens, checks and creates the SQLite library file and gives typed access to its rows, presets
 * order and settings. A TdmDB owns one connection; its constructor accepts the file only after
 * checking header, tables and columns, and adds the presets tables when they are absent. The table
 * classes build their SQL from TableTraits and run it on that connection. Writers call
 * CheckWritable first, and changes of several statements go through Transaction, which can be
 * nested. Frequent reads use statements kept by the TdmDB, which must be reset after each use.
 */
#include "store/LibraryStore.h"

#include "store/LibraryTables.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string_view>

namespace orvanel {
namespace {

// Run only on a newly created file, so a table that already exists is an error here.
constexpr const char* kRequiredTablesSql = R"(
CREATE TABLE tblModeCategs (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, NumNotes INTEGER, Data BLOB);
CREATE TABLE tblModes (ID INTEGER PRIMARY KEY AUTOINCREMENT, Category INTEGER, Degree INTEGER, Name TEXT, Data BLOB);
CREATE INDEX idxDegree ON tblModes(Degree);
CREATE TABLE tblSchemas (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, StepUp INTEGER, StepDown INTEGER, SemiTonesUp BLOB, SemiTonesDown BLOB);
CREATE TABLE tblRhythms (ID INTEGER PRIMARY KEY AUTOINCREMENT, Data BLOB, Graphic BLOB);
CREATE TABLE tblInstruments (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Transpose INTEGER, MinRange INTEGER, MaxRange INTEGER, BiabTranspose TEXT);
CREATE TABLE tblConfig (Name TEXT, DataValue TEXT);
CREATE INDEX idxName ON tblConfig(Name);
)";
// IF NOT EXISTS: another process opening the same library may have made them first.
constexpr const char* kPresetsSql =
    "CREATE TABLE IF NOT EXISTS tblPresets (ID INTEGER PRIMARY KEY AUTOINCREMENT, Scale "
    "INTEGER, Mode INTEGER, Schema INTEGER, Rhythm INTEGER, Caption TEXT);"
    "CREATE TABLE IF NOT EXISTS tblPresetsOrder (\"Order\" INTEGER);";
// A read-only library without them shows no presets: empty tables of this connection only.
constexpr const char* kTemporaryPresetsSql =
    "CREATE TEMP TABLE IF NOT EXISTS tblPresets (ID INTEGER PRIMARY KEY AUTOINCREMENT, Scale "
    "INTEGER, Mode INTEGER, Schema INTEGER, Rhythm INTEGER, Caption TEXT);"
    "CREATE TEMP TABLE IF NOT EXISTS tblPresetsOrder (\"Order\" INTEGER);";

// Another process (a second program, orvanel-cli, orvanel-mklib) may hold the library for a
// moment; every connection waits this long for it rather than failing at once.
constexpr int kBusyTimeoutMs = 2000;

// Both reading and writing a setting pass this size to LibraryText, so a name is treated alike on
// both sides and finds its row again.
constexpr std::size_t kConfigNameSize = 32;
constexpr std::size_t kConfigValueSize = 200;

// A table name with the columns it must have. Further columns in the file are accepted.
struct RequiredTable {
    const char* name;
    std::vector<const char*> columns;
};

const std::vector<RequiredTable>& RequiredTables() {
    static const std::vector<RequiredTable> tables = {
        {"tblModeCategs", {"ID", "Name", "NumNotes", "Data"}},
        {"tblModes", {"ID", "Category", "Degree", "Name", "Data"}},
        {"tblSchemas", {"ID", "Name", "StepUp", "StepDown", "SemiTonesUp", "SemiTonesDown"}},
        {"tblRhythms", {"ID", "Data", "Graphic"}},
        {"tblInstruments", {"ID", "Name", "Transpose", "MinRange", "MaxRange", "BiabTranspose"}},
        {"tblConfig", {"Name", "DataValue"}},
    };
    return tables;
}

const RequiredTable kPresetsTable = {"tblPresets",
                                     {"ID", "Scale", "Mode", "Schema", "Rhythm", "Caption"}};
const RequiredTable kPresetsOrderTable = {"tblPresetsOrder", {"Order"}};

// The 15 characters and the zero byte after them make up the 16 bytes compared. A shorter or empty
// file fails on the count.
bool HasSqliteHeader(const std::filesystem::path& file) {
    char header[16] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Column 1 of table_info is the column's name. For an unknown table SQLite returns no rows instead
// of an error, which gives an empty list.
std::vector<std::string> ColumnsOf(sqlite3* db, const char* table) {
    SqliteStatement s(db, std::string("PRAGMA table_info(\"") + table + "\")");
    std::vector<std::string> columns;
    while (s.Step())
        columns.push_back(s.ColumnText(1));
    return columns;
}

// The columns of the tables a library is checked for, each read once; no columns: no table.
using TableColumns = std::map<std::string_view, std::vector<std::string>>;

// The keys are views of the string literals in the table descriptions, which live as long as the
// program.
TableColumns ReadTableColumns(sqlite3* db) {
    TableColumns tables;
    for (const RequiredTable& t : RequiredTables())
        tables[t.name] = ColumnsOf(db, t.name);
    for (const RequiredTable* t : {&kPresetsTable, &kPresetsOrderTable})
        tables[t->name] = ColumnsOf(db, t->name);
    return tables;
}

// The table must be one that ReadTableColumns looked up; at() throws for any other name.
bool TableExists(const TableColumns& tables, const char* table) {
    return !tables.at(table).empty();
}

// Empty when the table has every column; otherwise what is wrong with it.
std::string CheckTable(const TableColumns& tables, const RequiredTable& t) {
    const std::vector<std::string>& columns = tables.at(t.name);
    if (columns.empty())
        return std::string("the table ") + t.name + " is missing";
    for (const char* c : t.columns)
        if (std::find(columns.begin(), columns.end(), c) == columns.end())
            return std::string("the table ") + t.name + " has no column " + c;
    return {};
}

// Puts each name in double quotes, so that a column called like an SQL keyword still works. Name
// and Data with ", " and no suffix give "Name", "Data".
std::string Joined(const auto& columns, const char* separator, const char* suffix) {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i)
        out += std::string(i ? separator : "") + "\"" + columns[i] + "\"" + suffix;
    return out;
}

// ID comes first and the traits' columns follow in their order, which the traits' Read has to
// match. The where text is pasted in as it is and so needs its leading space.
template <typename Row> std::string SelectSql(const char* where) {
    using T = TableTraits<Row>;
    return std::string("SELECT ID, ") + Joined(T::kColumns, ", ", "") + " FROM " + T::kTable +
           where + " ORDER BY " + T::kOrder;
}

// Opens a connection with the busy time-out set; throws LibraryError with what went wrong.
sqlite3* OpenConnection(const std::filesystem::path& file, int flags, const char* failure) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. The message belongs to
        // it, so it is copied before the connection is closed.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw LibraryError("The file " + file.string() + " " + failure + ": " + why);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// A kept statement ends its read when its caller is done with it, even on failure.
class ResetAfterUse {
public:
    explicit ResetAfterUse(SqliteStatement& s) : s_(s) {}
    ~ResetAfterUse() { s_.Reset(); }
    ResetAfterUse(const ResetAfterUse&) = delete;
    ResetAfterUse& operator=(const ResetAfterUse&) = delete;

private:
    SqliteStatement& s_;
};

} // namespace

// ---- Tables -------------------------------------------------------------------------------

template <typename Row> std::vector<Row> LibraryTable<Row>::List() const {
    // Compiles a statement of its own, so a List may run while another read is in progress.
    SqliteStatement s(db_.Handle(), SelectSql<Row>(""));
    std::vector<Row> rows;
    while (s.Step())
        rows.push_back(TableTraits<Row>::Read(s));
    return rows;
}

template <typename Row> std::optional<Row> LibraryTable<Row>::Find(std::int32_t id) const {
    // One text for each row type, shared by all connections; the compiled statement belongs to the
    // connection and is kept under this text.
    static const std::string sql = SelectSql<Row>(" WHERE ID = ?1");
    SqliteStatement& s = db_.Prepared(sql);
    // A SELECT left unfinished would hold its read lock on the library and could keep another
    // process from writing.
    const ResetAfterUse reset(s);
    s.Int(1, id);
    if (!s.Step())
        return std::nullopt;
    // The row is built before reset runs, while the statement still holds its values.
    return TableTraits<Row>::Read(s);
}

template <typename Row> std::int32_t LibraryTable<Row>::Append(const Row& row) {
    // Needed for presets too: the temporary tables of a read-only library would accept the row and
    // lose it when the connection closes.
    db_.CheckWritable();
    using T = TableTraits<Row>;
    std::string values;
    // Three columns give "?1, ?2, ?3". ID is not among them, so SQLite assigns it.
    for (std::size_t i = 1; i <= T::kColumns.size(); ++i)
        values += (i > 1 ? ", ?" : "?") + std::to_string(i);
    SqliteStatement s(db_.Handle(), std::string("INSERT INTO ") + T::kTable + " (" +
                                        Joined(T::kColumns, ", ", "") + ") VALUES (" + values +
                                        ")");
    T::Bind(s, row);
    s.Run();
    // ID is the table's INTEGER PRIMARY KEY and therefore the same number as the rowid.
    return static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_.Handle()));
}

template <typename Row> void LibraryTable<Row>::Update(const Row& row) {
    db_.CheckWritable();
    using T = TableTraits<Row>;
    std::string sets;
    // The columns take the parameters from ?1 on and the ID the one after the last: with three
    // columns it is ?4.
    for (std::size_t i = 0; i < T::kColumns.size(); ++i)
        sets +=
            std::string(i ? ", " : "") + "\"" + T::kColumns[i] + "\" = ?" + std::to_string(i + 1);
    const std::string idIndex = std::to_string(T::kColumns.size() + 1);
    SqliteStatement s(db_.Handle(), std::string("UPDATE ") + T::kTable + " SET " + sets +
                                        " WHERE ID = ?" + idIndex);
    T::Bind(s, row);
    s.Int(static_cast<int>(T::kColumns.size()) + 1, row.ID);
    // A WHERE clause that matches no row is not an SQL error, so an unknown ID changes nothing.
    s.Run();
}

template <typename Row> void LibraryTable<Row>::Delete(std::int32_t id) {
    db_.CheckWritable();
    SqliteStatement s(db_.Handle(),
                      std::string("DELETE FROM ") + TableTraits<Row>::kTable + " WHERE ID = ?1");
    s.Int(1, id);
    s.Run();
}

// Removes the rows but not the table. With AUTOINCREMENT, as in the table definitions above, later
// rows do not get the old IDs again.
template <typename Row> void LibraryTable<Row>::Empty() {
    db_.CheckWritable();
    SqliteExec(db_.Handle(), (std::string("DELETE FROM ") + TableTraits<Row>::kTable).c_str());
}

// Uses the same ordering as List, without loading the blobs.
template <typename Row> std::vector<std::int32_t> LibraryTable<Row>::IDs() const {
    using T = TableTraits<Row>;
    SqliteStatement s(db_.Handle(),
                      std::string("SELECT ID FROM ") + T::kTable + " ORDER BY " + T::kOrder);
    std::vector<std::int32_t> ids;
    while (s.Step())
        ids.push_back(static_cast<std::int32_t>(s.ColumnInt(0)));
    return ids;
}

// The member functions are defined in this source file, so other files can link only to the row
// types named here. A new row type needs its own line.
template class LibraryTable<ModeCategRow>;
template class LibraryTable<ModeRow>;
template class LibraryTable<SchemaRow>;
template class LibraryTable<RhythmRow>;
template class LibraryTable<InstrumentRow>;
template class LibraryTable<PresetRow>;

// ---- Opening ------------------------------------------------------------------------------

std::filesystem::path TdmDB::PathIn(const std::filesystem::path& folder) {
    return folder / kLibraryFileName;
}

TdmDB::TdmDB(const std::filesystem::path& folder) : TdmDB(LibraryFile{PathIn(folder)}) {}

// Goes from the cheap checks on the file to those that need a connection, so each kind of wrong
// file gets its own message. Nothing is written to the library before all checks have passed.
TdmDB::TdmDB(const LibraryFile& file) : path_(file.path) {
    // With an error code the file checks do not throw; a path that cannot be examined counts as
    // not found.
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec))
        throw LibraryError("The file " + path_.filename().string() + " was not found");
    const std::string name = path_.string();
    // Checked before opening because SQLite reads the file only at the first query, and would take
    // an empty file for a new database.
    if (!std::filesystem::is_regular_file(path_, ec) || !HasSqliteHeader(path_))
        throw LibraryError("The file " + name +
                           " is not an Orvanel library: it is not an SQLite database");
    // A file the user may not write is opened read-only by SQLite.
    db_ = OpenConnection(path_, SQLITE_OPEN_READWRITE, "could not be opened");
    // The destructor does not run for an object whose constructor throws, so the connection has to
    // be closed here.
    try {
        const TableColumns tables = ReadTableColumns(db_);
        for (const RequiredTable& t : RequiredTables())
            if (auto fault = CheckTable(tables, t); !fault.empty())
                throw LibraryError("The file " + name + " is not an Orvanel library: " + fault);
        // These two tables may be missing, but one that is present must have all its columns.
        for (const RequiredTable* t : {&kPresetsTable, &kPresetsOrderTable})
            if (TableExists(tables, t->name))
                if (auto fault = CheckTable(tables, *t); !fault.empty())
                    throw LibraryError("The file " + name + " is not an Orvanel library: " + fault);
        if (!TableExists(tables, kPresetsTable.name) ||
            !TableExists(tables, kPresetsOrderTable.name)) {
            if (IsReadOnly())
                SqliteExec(db_, kTemporaryPresetsSql);
            else
                Transaction([this] { SqliteExec(db_, kPresetsSql); });
        }
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

bool TdmDB::IsReadOnly() const {
    // Asks about the library file itself; the connection's temporary tables stay writable either
    // way.
    return sqlite3_db_readonly(db_, "main") == 1;
}

void TdmDB::CheckWritable() const {
    if (IsReadOnly())
        throw LibraryError("The file " + path_.string() + " is read-only: changes cannot be saved");
}

TdmDB::~TdmDB() {
    prepared_.clear(); // finalized before the connection closes
    sqlite3_close(db_);
}

// Compiles each SQL text once and returns the same statement from then on. The reference stays
// valid while the connection is open, but two uses of one text must not overlap, since they would
// share bindings and position.
SqliteStatement& TdmDB::Prepared(const std::string& sql) const {
    std::unique_ptr<SqliteStatement>& s = prepared_[sql];
    // Also true after an earlier attempt to compile the text threw, so the next call tries again.
    if (!s)
        s = std::make_unique<SqliteStatement>(db_, sql);
    return *s;
}

void TdmDB::CreateEmpty(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        throw LibraryError("The file " + file.string() + " already exists");
    sqlite3* db =
        OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "could not be created");
    try {
        // All tables are made in one transaction, so another process sees either none of them or
        // the complete set.
        SqliteExec(db, "BEGIN");
        SqliteExec(db, kRequiredTablesSql);
        SqliteExec(db, kPresetsSql);
        SqliteExec(db, "COMMIT");
    } catch (...) {
        // Closed first, as Windows does not delete an open file. Removing the file lets a later
        // attempt pass the check for an existing one.
        sqlite3_close(db);
        std::filesystem::remove(file, ec);
        throw;
    }
    sqlite3_close(db);
}

// Runs the work so that all its changes are kept or none. A nested call simply joins the outer
// transaction, whose end decides for both; that lets WriteConfigString be used alone or as part of
// a larger change.
void TdmDB::Transaction(const std::function<void()>& work) {
    if (!sqlite3_get_autocommit(db_)) { // already inside one
        work();
        return;
    }
    // IMMEDIATE takes the write lock now. Waiting for another process then happens before any work
    // is done, not at the first write in the middle of it.
    SqliteExec(db_, "BEGIN IMMEDIATE");
    try {
        work();
        SqliteExec(db_, "COMMIT");
    } catch (...) {
        // SQLite ends the transaction by itself on some errors, and then there is nothing to roll
        // back. The result is ignored so that the caller gets the original exception.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Keeps several reads on one state of the library, even if another process writes between them.
// The plain BEGIN takes no lock until the first read, and it works on a read-only library.
void TdmDB::Reading(const std::function<void()>& work) const {
    if (!sqlite3_get_autocommit(db_)) { // already inside a transaction
        work();
        return;
    }
    {
        // The inner block resets the statement before the work starts.
        SqliteStatement& begin = Prepared("BEGIN");
        const ResetAfterUse reset(begin);
        begin.Run();
    }
    try {
        work();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    SqliteStatement& commit = Prepared("COMMIT");
    const ResetAfterUse reset(commit);
    commit.Run();
}

// ---- Queries beyond the generic tables ----------------------------------------------------

std::vector<ModeRow> TdmDB::ModesOf(std::int32_t categoryId) const {
    // A category without modes, or an unknown one, gives an empty list.
    SqliteStatement s(db_, SelectSql<ModeRow>(" WHERE Category = ?1"));
    s.Int(1, categoryId);
    std::vector<ModeRow> rows;
    while (s.Step())
        rows.push_back(TableTraits<ModeRow>::Read(s));
    return rows;
}

std::vector<std::int32_t> TdmDB::ReadPresetsOrder() const {
    // The rowid order is the order in which WritePresetsOrder inserted the entries.
    SqliteStatement s(db_, "SELECT \"Order\" FROM tblPresetsOrder ORDER BY rowid");
    std::vector<std::int32_t> order;
    while (s.Step())
        order.push_back(static_cast<std::int32_t>(s.ColumnInt(0)));
    return order;
}

TdmDB::OrderedPresets TdmDB::PresetsInOrder() {
    // With the order 7, 3 and presets 3, 5 and 7, the result is 5, 7, 3: the unlisted 5 gets
    // position -1. An ID in the order that has no preset is never looked up and adds no row.
    const std::vector<std::int32_t> order = ReadPresetsOrder();
    OrderedPresets presets{Presets().List(), true};
    // A preset the order does not list comes first (it was added in a run that did not end
    // normally).
    const auto position = [&order](std::int32_t id) {
        const auto at = std::find(order.begin(), order.end(), id);
        return at == order.end() ? -1L : static_cast<long>(at - order.begin());
    };
    // Stable, so that several unlisted presets, all at -1, keep the order List gave them.
    std::stable_sort(
        presets.Rows.begin(), presets.Rows.end(),
        [&](const PresetRow& a, const PresetRow& b) { return position(a.ID) < position(b.ID); });
    // Compares the counts only: three presets against two order entries give false.
    presets.Complete = presets.Rows.size() <= order.size();
    return presets;
}

void TdmDB::WritePresetsOrder(const std::vector<std::int32_t>& order) {
    CheckWritable();
    Transaction([&] {
        // The whole order is replaced. Within the transaction no other connection sees the table
        // empty, and a failed insert brings the old order back.
        SqliteExec(db_, "DELETE FROM tblPresetsOrder");
        SqliteStatement s(db_, "INSERT INTO tblPresetsOrder (\"Order\") VALUES (?1)");
        for (std::int32_t id : order) {
            s.Int(1, id);
            s.Run();
            // SQLite accepts new bindings only after a reset.
            s.Reset();
        }
    });
}

// ---- Settings -----------------------------------------------------------------------------

std::string TdmDB::ReadConfigString(const std::string& name) const {
    // The index on Name is not unique, so a name may occur twice; the oldest row by rowid counts.
    SqliteStatement& s =
        Prepared("SELECT DataValue FROM tblConfig WHERE Name = ?1 ORDER BY rowid LIMIT 1");
    const ResetAfterUse reset(s);
    s.Text(1, LibraryText(name, kConfigNameSize));
    // A missing row and a stored empty text give the same result.
    return s.Step() ? s.ColumnText(0) : std::string();
}

int TdmDB::ReadConfigInt(const std::string& name) const {
    // -1 stands for a missing row or a text that is not a number, so a stored -1 cannot be told
    // from either.
    return ParseDecimal(ReadConfigString(name)).value_or(-1);
}

void TdmDB::WriteConfigString(const std::string& name, const std::string& value) {
    const std::string key = LibraryText(name, kConfigNameSize);
    const std::string text = LibraryText(value, kConfigValueSize);
    CheckWritable();
    Transaction([&] {
        // Changes only the first row of that name, the one ReadConfigString returns.
        SqliteStatement update(
            db_, "UPDATE tblConfig SET DataValue = ?1 WHERE rowid = "
                 "(SELECT rowid FROM tblConfig WHERE Name = ?2 ORDER BY rowid LIMIT 1)");
        update.Text(1, text);
        update.Text(2, key);
        update.Run();
        // SQLite counts a matched row even when its value stays the same, so 0 means that the name
        // has no row yet. The return leaves only the lambda; the transaction still commits.
        if (sqlite3_changes(db_) > 0)
            return;
        SqliteStatement insert(db_, "INSERT INTO tblConfig (Name, DataValue) VALUES (?1, ?2)");
        insert.Text(1, key);
        insert.Text(2, text);
        insert.Run();
    });
}

void TdmDB::WriteConfigInt(const std::string& name, int value) {
    WriteConfigString(name, std::to_string(value));
}

} // namespace orvanel
