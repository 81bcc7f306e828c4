#pragma once

#include "store/LibraryStore.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>

namespace orvanel::test {

// Raw SQL on a library file, as another SQLite client would do it.
inline void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(message);
}

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder holding a new empty library.
struct LibraryFolder {
    TempDir dir;
    LibraryFolder() { TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path())); }
    std::filesystem::path File() const { return TdmDB::PathIn(dir.Path()); }
};

} // namespace orvanel::test
