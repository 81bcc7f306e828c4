// orvanel-mklib: makes a library file from SQL statements and draws the picture of every
// rhythm pattern. The build uses it for the starter library beside the program.
//
//   orvanel-mklib [--if-missing] SQL_FILE LIBRARY_FILE
//
// The library is built under a temporary name in the target's folder and renamed into place
// only when complete, so a failure never leaves a half-made library behind. With
// --if-missing an existing LIBRARY_FILE is left alone (it may hold the user's changes).

#include "artwork/NoteArt.h"
#include "store/LibraryStore.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace orvanel {
namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunSql(TdmDB& db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("SQL failed: " + why);
    }
}

void DrawPatternPictures(TdmDB& db) {
    for (RhythmRow row : db.Rhythms().List()) {
        if (row.Data.empty())
            throw std::runtime_error("rhythm pattern " + std::to_string(row.ID) +
                                     " has no note values");
        row.Graphic = PatternGraphic(row.Data);
        db.Rhythms().Update(row);
    }
}

void MakeLibrary(const fs::path& sqlFile, const fs::path& target) {
    const std::string sql = ReadText(sqlFile);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::create_directories(folder);
    // TdmDB opens a library by its folder, so the temporary library gets a folder of its own.
    const fs::path work = folder / (".orvanel-mklib-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directory(work);
    try {
        TdmDB::CreateEmpty(TdmDB::PathIn(work));
        {
            TdmDB db(work);
            db.Transaction([&] {
                RunSql(db, sql);
                DrawPatternPictures(db);
            });
        }
        fs::rename(TdmDB::PathIn(work), target);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(work, ignored);
        throw;
    }
    fs::remove_all(work);
}

int Run(int argc, char** argv) {
    bool ifMissing = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--if-missing")
            ifMissing = true;
        else
            files.push_back(arg);
    }
    if (files.size() != 2) {
        std::cerr << "usage: orvanel-mklib [--if-missing] SQL_FILE LIBRARY_FILE\n";
        return 2;
    }
    const fs::path target = files[1];
    if (ifMissing && fs::exists(target)) {
        std::cout << target.string() << " exists and is left as it is\n";
        return 0;
    }
    MakeLibrary(files[0], target);
    std::cout << "made " << target.string() << "\n";
    return 0;
}

} // namespace
} // namespace orvanel

int main(int argc, char** argv) {
    try {
        return orvanel::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "orvanel-mklib: " << e.what() << "\n";
        return 1;
    }
}
