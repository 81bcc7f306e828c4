/*
 * Checks the practice log, a database file beside the library: its name, writing and reading back,
 * and how it behaves when the file is absent, foreign, read-only or cut off by a killed process.
 * Entries are built by a helper and recorded through PracticeLog, then read back and compared
 * field by field, or the raw bytes of a file are compared to show that it was not touched. The
 * best tempi and the report are worked out from lists of entries in memory. Tests that need
 * another user or a killed writer fork a child, which answers through its exit code or a pipe.
 */
#include "practice/PracticeLog.h"

#include "practice/PracticeError.h"
#include "practice/PracticeSession.h"
#include "store/LibraryStore.h"
#include "support/PracticeEntries.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvanel {
namespace {

using test::TempDir;

PracticeEntry Entry(std::vector<int> keys, int tempo, PracticeExercise exercise = {1, 2, 3, 4}) {
    return test::Session(exercise, std::move(keys), tempo);
}

std::string Bytes(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

#ifndef _WIN32 // fork and user ids: POSIX only
// Runs work in a child process, as an ordinary user when the tests run as root (who may
// write any file), and gives its exit code.
int AsOrdinaryUser(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Code 99 stays apart from the codes the work itself returns.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        // _exit leaves without running exit handlers or flushing buffers copied from the parent,
        // so the child cannot repeat the test program's output or carry on with its tests.
        _exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code; -1 cannot be mistaken for one, since those run
    // from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// Each library has its own log: the library's name without its extension, then "-practice.db".
TEST(PracticeLog, NamedAfterItsLibrary) {
    const struct {
        const char* library;
        const char* log;
    } cases[] = {
        {"/home/p/Orvanel.tdb", "/home/p/Orvanel-practice.db"},
        {"/home/p/My scales.tdb", "/home/p/My scales-practice.db"},
        {"/home/p/lessons.v2.tdb", "/home/p/lessons.v2-practice.db"},
        {"/home/p/library", "/home/p/library-practice.db"},
        {"relative.tdb", "relative-practice.db"},
    };
    // Just the last extension is dropped, so lessons.v2.tdb keeps its ".v2", and a name without an
    // extension is used whole.
    for (const auto& c : cases)
        EXPECT_EQ(PracticeLog::Beside(c.library).File(), std::filesystem::path(c.log)) << c.library;
}

TEST(PracticeLog, WrittenBesideTheLibraryAndReadBack) {
    TempDir dir;
    TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path()));
    // The library's bytes are taken before the first record, to be compared once all the writing
    // is done.
    const std::string library = Bytes(TdmDB::PathIn(dir.Path()));
    const PracticeLog log = PracticeLog::In(dir.Path());
    EXPECT_EQ(log.File(), dir / "Orvanel-practice.db");

    const PracticeEntry single = Entry({7}, 96);
    const PracticeEntry circle = Entry({0, 5, 10}, 72);
    const PracticeEntry other = Entry({2}, 150, {9, 2, 3, 4});
    // Each entry is recorded through a new PracticeLog, while the reading below uses one made
    // before the file existed, so the entries can meet only in the file.
    for (const PracticeEntry& e : {single, circle, other})
        PracticeLog::In(dir.Path()).Record(e);

    const std::vector<PracticeEntry> all = log.Entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].PlayedAt, single.PlayedAt);
    EXPECT_EQ(all[0].Exercise, single.Exercise);
    EXPECT_EQ(all[0].Instrument, "Flûte");
    EXPECT_EQ(all[0].Keys, single.Keys);
    EXPECT_FALSE(all[0].Circle);
    EXPECT_EQ(all[1].Keys, circle.Keys);
    EXPECT_TRUE(all[1].Circle);
    EXPECT_EQ(all[1].Tempo, 72);
    // IDs rise in the order of recording.
    EXPECT_LT(all[0].ID, all[1].ID);

    // The third entry differs in the first number of its exercise, 9 instead of 1, and that is
    // enough to leave it out.
    const std::vector<PracticeEntry> mine = log.EntriesOf(single.Exercise);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[1].Tempo, 72);
    EXPECT_EQ(Bytes(TdmDB::PathIn(dir.Path())), library) << "the library must stay as it was";
}

TEST(PracticeLog, BestTempoOfEachKeyCountsEveryKeyOfACircle) {
    // Key 0 is played at 100, 80 and 90, so its best is 100. Key 5 gets 80 from the circle, which
    // beats its own 70, and key 10 rises from 80 to 120.
    const KeyTempi best = BestTempi({Entry({0}, 100), Entry({0, 5, 10}, 80), Entry({5}, 70),
                                     Entry({0}, 90), Entry({10, 3}, 120)});
    EXPECT_EQ(best[0], 100);
    EXPECT_EQ(best[5], 80);
    EXPECT_EQ(best[10], 120);
    EXPECT_EQ(best[3], 120);
    EXPECT_EQ(best[1], std::nullopt);
}

TEST(PracticeLog, MissingFileReadsEmptyAndIsNotMade) {
    TempDir dir;
    const PracticeLog log = PracticeLog::In(dir.Path());
    EXPECT_TRUE(log.Entries().empty());
    // Reading must not create the file as a side effect, as opening a database for writing could.
    EXPECT_FALSE(std::filesystem::exists(log.File()));
}

TEST(PracticeLog, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
    TempDir dir;
    const PracticeLog log = PracticeLog::In(dir.Path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the bytes are read.
    std::ofstream(log.File()) << "my notes, not a database, but long enough to be looked at.";
    const std::string before = Bytes(log.File());
    for (const auto& use : std::vector<std::function<void()>>{
             [&] { log.Entries(); }, [&] { PracticeLog(log.File()).Record(Entry({0}, 80)); }}) {
        try {
            use();
            ADD_FAILURE() << "no error";
        } catch (const PracticeError& e) {
            // The message has to name the file, so that the user knows which one is meant.
            EXPECT_NE(std::string(e.what()).find(log.File().string()), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(Bytes(log.File()), before);
}

#ifndef _WIN32 // a child process as another user, and one killed mid-write: fork and kill
TEST(PracticeLog, ReadOnlyFileOrFolderRefusesToRecordButStillReads) {
    TempDir dir;
    // The folder is open to everyone, so the child can reach the log after giving up root, and the
    // refusal comes from the mode of the file.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const PracticeLog log = PracticeLog::In(dir.Path());
    log.Record(Entry({4}, 88));
    std::filesystem::permissions(log.File(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
    // The child's code tells the outcomes apart: 0 for a refusal with the expected words, 1 for a
    // failed reading, 2 for a record that was accepted, 3 for another message.
    EXPECT_EQ(AsOrdinaryUser([&] {
                  try {
                      if (log.Entries().size() != 1)
                          return 1;
                      log.Record(Entry({4}, 120));
                      return 2;
                  } catch (const PracticeError& e) {
                      return std::string(e.what()).find("could not be") != std::string::npos ? 0
                                                                                             : 3;
                  }
              }),
              0);
    // Read again in the parent: the refused entry at 120 must not have been stored.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Tempo, 88);

    // A folder nobody may write in: no file can be made there.
    TempDir locked;
    std::filesystem::permissions(locked.Path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    EXPECT_EQ(AsOrdinaryUser([&] {
                  try {
                      PracticeLog::In(locked.Path()).Record(Entry({4}, 120));
                      return 2;
                  } catch (const PracticeError&) {
                      return PracticeLog::In(locked.Path()).Entries().empty() ? 0 : 1;
                  }
              }),
              0);
}

TEST(PracticeLog, AProcessKilledWhileRecordingLeavesWholeRecords) {
    TempDir dir;
    const PracticeLog log = PracticeLog::In(dir.Path());
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        close(report[0]);
        for (int n = 1;; ++n) {
            // Tempo and keys both follow from n, so a record can be checked by its position alone:
            // the eighth has tempo 38 and keys 8 and 1.
            log.Record(Entry({n % 12, (n + 5) % 12}, 30 + n));
            // The number is sent after Record has returned, so each number the parent reads stands
            // for a finished record.
            if (write(report[1], &n, sizeof n) != sizeof n)
                _exit(1);
        }
    }
    // With its own copy of the write end still open, the parent would wait in read for ever if the
    // child died early.
    close(report[1]);
    int recorded = 0;
    while (recorded < 40 && read(report[0], &recorded, sizeof recorded) == sizeof recorded) {
    }
    kill(writer, SIGKILL); // most likely in the middle of the next record
    int status = 0;
    waitpid(writer, &status, 0);
    close(report[0]);
    // The writer must have been ended by the signal; an ordinary exit would mean that it had
    // stopped before the kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(log.File().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    // SQLite answers this check with a single row "ok" when the structure of the file is sound.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    const std::vector<PracticeEntry> entries = log.Entries();
    // The child may finish more records between the last number read and the kill, so the count is
    // a lower bound.
    ASSERT_GE(entries.size(), static_cast<std::size_t>(recorded));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(entries[i].Tempo, 30 + n);
        EXPECT_EQ(entries[i].Keys, (std::vector<int>{n % 12, (n + 5) % 12}));
        EXPECT_EQ(entries[i].Instrument, "Flûte");
    }
    log.Record(Entry({0}, 200)); // and the log goes on
    EXPECT_EQ(log.Entries().back().Tempo, 200);
}

#endif

TEST(PracticeReport, ShowsEachKeysBestTempoTheNeverPlayedAndTheWeakest) {
    // C has 80 from the circle and 104 alone, so 104 is shown. Nine keys were never played, and of
    // these Db, key 1, is named as the weakest because it has the lowest number.
    const std::vector<PracticeEntry> history = {Entry({0, 5, 10}, 80), Entry({0}, 104)};
    const std::string text = PracticeReport(history.front(), history);
    EXPECT_NE(text.find("Major Dorian - Thirds - Flûte"), std::string::npos) << text;
    EXPECT_NE(text.find("  C  104\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  F  80\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Db never played\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Weakest key: Db\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-12-01 18:30    80  circle C F Bb\n"), std::string::npos) << text;
}

} // namespace
} // namespace orvanel
