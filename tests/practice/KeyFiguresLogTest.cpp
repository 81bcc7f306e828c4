// The practice log learns per key: figures of listened sessions, kept beside each entry; an
// older log opens and gains them; "weakest key first" compares clean tempi.

#include "practice/KeyOrder.h"
#include "practice/PracticeLog.h"
#include "store/SqliteStatement.h"
#include "support/PracticeEntries.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orvanel {
namespace {

KeyPlayFigures Figures(int key, int tempo, int right, double medianMs = 10,
                       std::optional<double> drift = std::nullopt) {
    return {key, 1, tempo, 40, right, medianMs, 12.5, drift};
}

// A log as the program wrote it before it listened: one table, no version.
void WriteOlderLog(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    SqliteExec(db, R"(CREATE TABLE tblPractice (
        ID INTEGER PRIMARY KEY AUTOINCREMENT, PlayedAt TEXT NOT NULL,
        ModeID INTEGER NOT NULL, SchemaID INTEGER NOT NULL,
        PatternID INTEGER NOT NULL, InstrumentID INTEGER NOT NULL,
        Scale TEXT NOT NULL, Mode TEXT NOT NULL, Schema TEXT NOT NULL, Instrument TEXT NOT NULL,
        Keys TEXT NOT NULL, Circle INTEGER NOT NULL, Tempo INTEGER NOT NULL))");
    SqliteExec(db, "INSERT INTO tblPractice VALUES (NULL, '2026-11-02 09:15', 1, 2, 3, 4, "
                   "'Major', 'Ionian', 'Plain', 'Flute', '0,7', 1, 88)");
    sqlite3_close(db);
}

int UserVersion(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    int v = -1;
    {
        SqliteStatement s(db, "PRAGMA user_version");
        if (s.Step())
            v = static_cast<int>(s.ColumnInt(0));
    }
    sqlite3_close(db);
    return v;
}

TEST(PracticeLogFigures, AnOlderLogOpensAndGainsFiguresOnItsNextWrite) {
    test::TempDir dir;
    const PracticeLog log = PracticeLog::In(dir.Path());
    WriteOlderLog(log.File());
    const std::vector<PracticeEntry> before = log.Entries();
    ASSERT_EQ(before.size(), 1U);
    EXPECT_EQ(before[0].Keys, (std::vector<int>{0, 7}));
    EXPECT_EQ(before[0].Tempo, 88);
    EXPECT_TRUE(before[0].Figures.empty());
    EXPECT_EQ(UserVersion(log.File()), 0); // reading changes nothing

    PracticeEntry listened = test::Session({1, 2, 3, 4}, {0, 7}, 96);
    listened.Figures = {Figures(0, 96, 39, -12.3, 21.7), Figures(7, 96, 30, 41.05)};
    log.Record(listened);
    log.Record(test::Session({1, 2, 3, 4}, {5}, 90)); // not listened: no figures
    EXPECT_EQ(UserVersion(log.File()), 1);
    const std::vector<PracticeEntry> after = log.Entries();
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0].Tempo, 88);
    EXPECT_TRUE(after[0].Figures.empty());
    // Kept to a tenth of a millisecond.
    std::vector<KeyPlayFigures> kept = listened.Figures;
    kept[1].MedianOffsetMs = 41.1;
    EXPECT_EQ(after[1].Figures, kept);
    EXPECT_TRUE(after[2].Figures.empty());
}

TEST(PracticeLogFigures, BestCleanTempoAndWeakestKey) {
    // C: clean at 100 (98 %), not at 110. G: never clean. D: clean at 90 only when on time.
    // F: played, never listened to, at 70.
    PracticeEntry a = test::Session({1, 2, 3, 4}, {0, 7, 2}, 100);
    a.Figures = {Figures(0, 100, 39), Figures(7, 100, 30), Figures(2, 90, 40, 35)};
    PracticeEntry b = test::Session({1, 2, 3, 4}, {0, 7, 2}, 110);
    b.Figures = {Figures(0, 110, 36), Figures(7, 80, 37), Figures(2, 90, 40, -20)};
    PracticeEntry c = test::Session({1, 2, 3, 4}, {5}, 70);
    const std::vector<PracticeEntry> log = {a, b, c};

    const CleanKeys clean = BestCleanTempi(log, 95, 30);
    const struct {
        int Key;
        std::optional<int> Tempo;
        double Right;
    } cases[] = {
        {0, 100, 97.5}, {7, 0, 0}, {2, 90, 100}, {5, std::nullopt, 0}, {9, std::nullopt, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Key);
        ASSERT_EQ(clean[k.Key].has_value(), k.Tempo.has_value());
        if (k.Tempo) {
            EXPECT_EQ(clean[k.Key]->Tempo, *k.Tempo);
            EXPECT_DOUBLE_EQ(clean[k.Key]->RightPercent, k.Right);
        }
    }
    // G, listened to and never clean, is the weakest although played at 100; without it, F
    // keeps today's rule (its tempo, 70) against D's clean 90.
    const KeyTempi weakest = WeakestKeyTempi(log, 95, 30);
    EXPECT_EQ(WeakestKey({0, 7, 2, 5}, weakest), 7);
    EXPECT_EQ(WeakestKey({0, 2, 5}, weakest), 5);
    EXPECT_EQ(WeakestKey({0, 2}, weakest), 2);
    // A more lenient rule makes G clean at 80 (92.5 %), not yet at 100 (75 %).
    EXPECT_EQ(BestCleanTempi(log, 90, 30)[7]->Tempo, 80);
}

TEST(PracticeLogFigures, NonsenseFiguresInAHandEditedLogAreLeftOut) {
    test::TempDir dir;
    const PracticeLog log = PracticeLog::In(dir.Path());
    PracticeEntry e = test::Session({1, 2, 3, 4}, {0}, 96);
    e.Figures = {Figures(0, 96, 40)};
    log.Record(e);
    sqlite3* db = nullptr;
    sqlite3_open(log.File().string().c_str(), &db);
    SqliteExec(db, "INSERT INTO tblKeyFigures VALUES (1, 12, 1, 96, 40, 40, 0, 0, 0, 0)");
    SqliteExec(db, "INSERT INTO tblKeyFigures VALUES (1, 3, 1, 96, 40, 41, 0, 0, 0, 0)");
    SqliteExec(db, "INSERT INTO tblKeyFigures VALUES (1, -1, 1, 96, 40, 4, 0, 0, 0, 0)");
    sqlite3_close(db);
    const std::vector<PracticeEntry> read = log.Entries();
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].Figures, e.Figures);
}

} // namespace
} // namespace orvanel
