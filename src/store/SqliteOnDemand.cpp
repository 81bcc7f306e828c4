// The SQLite functions the programs (and their tests) call, opened on the first call (see
// platform/LibraryOnDemand.h). SQLite's package binds all of the library's functions when it is
// loaded; opened by the dynamic loader, that came before the program's first line, while opened
// here it comes as the window program opens its library, when the other core is still reading
// the font configuration. Not built for Windows, which links its own SQLite.

#include "platform/LibraryOnDemand.h"
#include "store/LibraryStore.h"

#include <sqlite3.h>

namespace {

orvanel::platform::LibraryOnDemand& Sqlite() {
    static orvanel::platform::LibraryOnDemand library(
        ORVANEL_SQLITE_SONAME, "SQLite",
        [](const std::string& message) { throw orvanel::LibraryError(message); });
    return library;
}

} // namespace

extern "C" {

int sqlite3_open(const char* file, sqlite3** db) {
    ORVANEL_REAL(Sqlite(), sqlite3_open);
    return real(file, db);
}
int sqlite3_open_v2(const char* file, sqlite3** db, int flags, const char* vfs) {
    ORVANEL_REAL(Sqlite(), sqlite3_open_v2);
    return real(file, db, flags, vfs);
}
// Closing or freeing nothing is a no-op in SQLite; here it also needs no library, so clean-up
// after a library that could not be opened throws nothing.
int sqlite3_close(sqlite3* db) {
    if (!db)
        return SQLITE_OK;
    ORVANEL_REAL(Sqlite(), sqlite3_close);
    return real(db);
}
void sqlite3_free(void* memory) {
    if (!memory)
        return;
    ORVANEL_REAL(Sqlite(), sqlite3_free);
    real(memory);
}
int sqlite3_finalize(sqlite3_stmt* statement) {
    if (!statement)
        return SQLITE_OK;
    ORVANEL_REAL(Sqlite(), sqlite3_finalize);
    return real(statement);
}
int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                 void* argument, char** error) {
    ORVANEL_REAL(Sqlite(), sqlite3_exec);
    return real(db, sql, callback, argument, error);
}
int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement,
                       const char** tail) {
    ORVANEL_REAL(Sqlite(), sqlite3_prepare_v2);
    return real(db, sql, bytes, statement, tail);
}
int sqlite3_step(sqlite3_stmt* statement) {
    ORVANEL_REAL(Sqlite(), sqlite3_step);
    return real(statement);
}
int sqlite3_reset(sqlite3_stmt* statement) {
    ORVANEL_REAL(Sqlite(), sqlite3_reset);
    return real(statement);
}
int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes,
                      void (*destructor)(void*)) {
    ORVANEL_REAL(Sqlite(), sqlite3_bind_text);
    return real(statement, index, text, bytes, destructor);
}
int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value) {
    ORVANEL_REAL(Sqlite(), sqlite3_bind_int64);
    return real(statement, index, value);
}
int sqlite3_bind_blob(sqlite3_stmt* statement, int index, const void* data, int bytes,
                      void (*destructor)(void*)) {
    ORVANEL_REAL(Sqlite(), sqlite3_bind_blob);
    return real(statement, index, data, bytes, destructor);
}
const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column) {
    ORVANEL_REAL(Sqlite(), sqlite3_column_text);
    return real(statement, column);
}
const void* sqlite3_column_blob(sqlite3_stmt* statement, int column) {
    ORVANEL_REAL(Sqlite(), sqlite3_column_blob);
    return real(statement, column);
}
int sqlite3_column_bytes(sqlite3_stmt* statement, int column) {
    ORVANEL_REAL(Sqlite(), sqlite3_column_bytes);
    return real(statement, column);
}
int sqlite3_column_int(sqlite3_stmt* statement, int column) {
    ORVANEL_REAL(Sqlite(), sqlite3_column_int);
    return real(statement, column);
}
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column) {
    ORVANEL_REAL(Sqlite(), sqlite3_column_int64);
    return real(statement, column);
}
const char* sqlite3_errmsg(sqlite3* db) {
    ORVANEL_REAL(Sqlite(), sqlite3_errmsg);
    return real(db);
}
int sqlite3_errcode(sqlite3* db) {
    ORVANEL_REAL(Sqlite(), sqlite3_errcode);
    return real(db);
}
int sqlite3_busy_timeout(sqlite3* db, int milliseconds) {
    ORVANEL_REAL(Sqlite(), sqlite3_busy_timeout);
    return real(db, milliseconds);
}
int sqlite3_get_autocommit(sqlite3* db) {
    ORVANEL_REAL(Sqlite(), sqlite3_get_autocommit);
    return real(db);
}
int sqlite3_db_readonly(sqlite3* db, const char* schema) {
    ORVANEL_REAL(Sqlite(), sqlite3_db_readonly);
    return real(db, schema);
}
sqlite3_filename sqlite3_db_filename(sqlite3* db, const char* schema) {
    ORVANEL_REAL(Sqlite(), sqlite3_db_filename);
    return real(db, schema);
}
int sqlite3_changes(sqlite3* db) {
    ORVANEL_REAL(Sqlite(), sqlite3_changes);
    return real(db);
}
sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* db) {
    ORVANEL_REAL(Sqlite(), sqlite3_last_insert_rowid);
    return real(db);
}

} // extern "C"
