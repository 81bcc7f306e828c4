// The library file shared with other processes, and a library the user may not write.

#include "StoreFixture.h"

#include <functional>
#include <gtest/gtest.h>

// Other processes made with fork, pipes and user ids: POSIX only.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanel {
namespace {

using test::LibraryFolder;
using test::RawSql;

// A library as an older program left it: without the presets tables.
struct LibraryWithoutPresets : LibraryFolder {
    LibraryWithoutPresets() {
        RawSql(File(), "DROP TABLE tblPresets; DROP TABLE tblPresetsOrder;");
    }
};

bool HasTable(const std::filesystem::path& file, const std::string& table) {
    try {
        RawSql(file, "SELECT 1 FROM " + table);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Runs work in a child process; Finish gives what it reported: "" when all went well. With a
// go pipe, the child waits until the pipe's write end is closed, so several children can start
// at the same moment.
pid_t InChild(const int* go, std::function<std::string()> work, int& report) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        char byte;
        if (go) {
            ::close(go[1]);
            while (::read(go[0], &byte, 1) > 0) {
            }
        }
        std::string failure;
        try {
            failure = work();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        [[maybe_unused]] auto n = ::write(fds[1], failure.data(), failure.size());
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    report = fds[0];
    return child;
}

std::string Finish(pid_t child, int report) {
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = ::read(report, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(report);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the process ended abnormally: " + text;
    return text;
}

TEST(LibrarySharing, TwoProcessesOpeningALibraryWithoutPresetsBothSucceed) {
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        LibraryWithoutPresets library;
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        auto open = [&] {
            TdmDB db(library.dir.Path());
            return db.Presets().List().empty() ? std::string() : "presets where none were";
        };
        int reports[2];
        const pid_t first = InChild(go, open, reports[0]);
        const pid_t second = InChild(go, open, reports[1]);
        ::close(go[0]);
        ::close(go[1]);
        EXPECT_EQ(Finish(first, reports[0]), "");
        EXPECT_EQ(Finish(second, reports[1]), "");
        EXPECT_TRUE(HasTable(library.File(), "tblPresets"));
        EXPECT_TRUE(HasTable(library.File(), "tblPresetsOrder"));
    }
}

TEST(LibrarySharing, ALibraryHeldByAnotherConnectionIsWaitedFor) {
    LibraryWithoutPresets library;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    int report = -1;
    // The child is made before this process opens the library: a connection must not cross
    // a fork.
    const pid_t child = InChild(
        go,
        [&] {
            TdmDB db(library.dir.Path());
            db.WriteConfigInt("KeyTempo", 90);
            return db.ReadConfigInt("KeyTempo") == 90 ? std::string() : "the setting was lost";
        },
        report);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(library.File().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::close(go[0]);
    ::close(go[1]);
    // Well within the wait: the child meets the lock and waits, it does not fail.
    ::usleep(300 * 1000);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(Finish(child, report), "");
}

// Root writes every file, so the reader gives up root in its own process when it has it.
std::string AsReader(const std::filesystem::path& folder, std::function<std::string()> work) {
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::filesystem::permissions(TdmDB::PathIn(folder), std::filesystem::perms(0444));
    int report = -1;
    const pid_t child = InChild(
        nullptr,
        [&] {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                return std::string("cannot give up root");
            return work();
        },
        report);
    return Finish(child, report);
}

TEST(LibrarySharing, AReadOnlyLibraryOpensWithoutCreatingAnything) {
    for (bool withPresets : {false, true}) {
        SCOPED_TRACE(withPresets);
        LibraryWithoutPresets library;
        if (withPresets)
            RawSql(library.File(),
                   "CREATE TABLE tblPresets (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "Scale INTEGER, Mode INTEGER, Schema INTEGER, Rhythm INTEGER, "
                   "Caption TEXT); CREATE TABLE tblPresetsOrder (\"Order\" INTEGER);"
                   "INSERT INTO tblPresets (Caption) VALUES ('Kept');");
        RawSql(library.File(), "INSERT INTO tblConfig VALUES ('KeyTempo', '90')");
        const std::string before = test::FileBytes(library.File());
        EXPECT_EQ(AsReader(library.dir.Path(),
                           [&]() -> std::string {
                               TdmDB db(library.dir.Path());
                               if (!db.IsReadOnly())
                                   return "not read-only";
                               if (db.ReadConfigInt("KeyTempo") != 90)
                                   return "settings not read";
                               if (db.Presets().List().size() != (withPresets ? 1u : 0u) ||
                                   !db.ReadPresetsOrder().empty())
                                   return "presets not as stored";
                               const std::function<void()> changes[] = {
                                   [&] {
                                       db.Presets().Append({0, 1, 2, 3, 4, "New"});
                                   },
                                   [&] { db.WritePresetsOrder({1}); },
                                   [&] { db.WriteConfigInt("KeyTempo", 100); },
                                   [&] { db.Modes().Empty(); },
                               };
                               for (const auto& change : changes) {
                                   try {
                                       change();
                                       return "a change was accepted";
                                   } catch (const LibraryError& e) {
                                       if (std::string(e.what()).find("read-only") ==
                                           std::string::npos)
                                           return e.what();
                                   }
                               }
                               return {};
                           }),
                  "");
        EXPECT_EQ(test::FileBytes(library.File()), before);
    }
}

} // namespace
} // namespace orvanel
#endif
