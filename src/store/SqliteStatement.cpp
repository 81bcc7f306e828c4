/*
 * Owns one prepared statement from constructor to destructor and turns failures to prepare, bind
 * or step into LibraryError. Callers bind values, step to a row and read its columns, then may
 * reset and run the statement again. The connection is only borrowed: it must outlive the
 * statement, and the error texts are built from its latest failure.
 */
#include "store/SqliteStatement.h"

#include "store/LibraryStore.h"

#include <filesystem>
#include <sqlite3.h>

namespace orvanel {

namespace {
[[noreturn]] void Fail(sqlite3* db) {
    throw LibraryError(LibraryFailureText(db, sqlite3_errcode(db)));
}
} // namespace

std::string LibraryFailureText(sqlite3* db, int rc) {
    const char* file = sqlite3_db_filename(db, "main");
    // SQLite gives a null or empty file name for an in-memory or temporary database, hence the
    // fallback.
    const std::string name =
        file && *file ? std::filesystem::path(file).filename().string() : "The library";
    // Extended codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is
    // 5, SQLITE_BUSY, so it gets the same words.
    switch (rc & 0xFF) {
    case SQLITE_READONLY:
        return name + " cannot be changed: the file is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return name + " cannot be used now: another program is using it. Try again once it is "
                      "done";
    case SQLITE_FULL:
        return name + " cannot be changed: the disk is full";
    default:
        return std::string("The library ") + (file ? file : "") +
               " could not be used: " + sqlite3_errmsg(db);
    }
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed because a string_view need not end in a zero byte. On failure SQLite
    // leaves stmt_ null, so nothing leaks although the destructor does not run.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        Fail(db);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK)
        Fail(db_);
}

void SqliteStatement::Int(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
}

void SqliteStatement::Text(int index, const std::string& utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may be gone
    // before Step.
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

void SqliteStatement::Reset() {
    // The result only repeats a failure of the last step, which Step has already thrown.
    sqlite3_reset(stmt_);
}

std::int64_t SqliteStatement::ColumnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

std::string SqliteStatement::ColumnText(int index) const {
    const auto* text = sqlite3_column_text(stmt_, index);
    if (!text)
        return {};
    // Asked after the text, the size counts its UTF-8 bytes, and zero bytes inside the text are
    // kept.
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
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message); rc != SQLITE_OK) {
        sqlite3_free(message); // the same text as the connection's own message
        throw LibraryError(LibraryFailureText(db, rc));
    }
}

} // namespace orvanel
