#include "store/SqliteStatement.h"

#include "store/LibraryStore.h"

#include <sqlite3.h>

namespace orvanel {

namespace {
[[noreturn]] void Fail(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    throw LibraryError(std::string("The library ") + (file ? file : "") +
                       " could not be used: " + sqlite3_errmsg(db));
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        Fail(db);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK)
        Fail(db_);
}

void SqliteStatement::Int(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
}

void SqliteStatement::Text(int index, const std::string& utf8) {
    Check(sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
}

void SqliteStatement::Blob(int index, const Bytes& bytes) {
    // An empty blob is stored as a zero-length blob, not NULL.
    static const std::uint8_t kNothing = 0;
    Check(sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kNothing : bytes.data(),
                            static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail(db_);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() { sqlite3_reset(stmt_); }

std::int64_t SqliteStatement::ColumnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

std::string SqliteStatement::ColumnText(int index) const {
    const auto* text = sqlite3_column_text(stmt_, index);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

Bytes SqliteStatement::ColumnBlob(int index) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
    const int size = sqlite3_column_bytes(stmt_, index);
    if (!data || size <= 0)
        return {};
    return Bytes(data, data + size);
}

void SqliteExec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        const char* file = sqlite3_db_filename(db, "main");
        throw LibraryError(std::string("The library ") + (file ? file : "") +
                           " could not be used: " + text);
    }
}

} // namespace orvanel
