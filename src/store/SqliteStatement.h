#pragma once
// A thin owner of one prepared SQLite statement; every failure becomes a LibraryError.

#include "store/LibraryRows.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orvanel {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binding, 1-based like SQLite.
    void Int(int index, std::int64_t value);
    void Text(int index, const std::string& utf8);
    void Blob(int index, const Bytes& bytes);

    // Steps once: true while a row is available, false when done.
    bool Step();
    // Steps to the end, for statements that return no rows.
    void Run();
    // Makes the statement ready to run again (bindings stay).
    void Reset();

    // Columns, 0-based; NULL reads as 0, "" or an empty blob.
    std::int64_t ColumnInt(int index) const;
    std::string ColumnText(int index) const;
    Bytes ColumnBlob(int index) const;

private:
    void Check(int rc) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// What a failed library call means to the user, in plain words: the file's name and why
// (read-only, in use by another program, disk full), SQLite's own message only for the rest.
std::string LibraryFailureText(sqlite3* db, int rc);

// Runs SQL text that returns no rows (may hold several statements).
void SqliteExec(sqlite3* db, const char* sql);

} // namespace orvanel
