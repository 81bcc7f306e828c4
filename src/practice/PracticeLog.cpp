/*
 * Keeps the practice log in an SQLite file and derives each key's best tempi from its entries.
 * Record opens a connection per call and puts table creation, migration, the entry row and its
 * figure rows into one transaction. Entries opens the file read-only, builds the entries first,
 * then lets ReadFigures attach figures to them by ID. The tempo functions work purely on entries
 * already in memory. A LibraryError caught in Record or Entries leaves as a PracticeError built by
 * Connection::Fail.
 */
#include "practice/PracticeLog.h"

#include "practice/CleanChorusLadder.h"
#include "practice/PracticeError.h"
#include "store/LibraryStore.h"
#include "store/SqliteStatement.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sqlite3.h>
#include <sstream>

namespace orvanel {
namespace {

constexpr const char* kCreateTable = R"(CREATE TABLE IF NOT EXISTS tblPractice (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlayedAt TEXT NOT NULL,
    ModeID INTEGER NOT NULL, SchemaID INTEGER NOT NULL,
    PatternID INTEGER NOT NULL, InstrumentID INTEGER NOT NULL,
    Scale TEXT NOT NULL, Mode TEXT NOT NULL, Schema TEXT NOT NULL, Instrument TEXT NOT NULL,
    Keys TEXT NOT NULL, Circle INTEGER NOT NULL, Tempo INTEGER NOT NULL))";

// Added with listening: a log without it (an older one) gains it on its next write, and the
// file's user_version says so.
constexpr int kLogVersion = 1;
// Times are stored as whole tenths of a millisecond. HasDrift tells a missing drift from a drift
// of 0, because DriftTenths cannot be null.
constexpr const char* kCreateFigures = R"(CREATE TABLE IF NOT EXISTS tblKeyFigures (
    PracticeID INTEGER NOT NULL REFERENCES tblPractice(ID),
    Key INTEGER NOT NULL, Chorus INTEGER NOT NULL, Tempo INTEGER NOT NULL,
    Notes INTEGER NOT NULL, RightNotes INTEGER NOT NULL,
    MedianOffsetTenths INTEGER NOT NULL, SpreadTenths INTEGER NOT NULL,
    HasDrift INTEGER NOT NULL, DriftTenths INTEGER NOT NULL))";
// This order fixes the parameter numbers in RecordFigures, counted from 1, and the column numbers
// in ReadFigures, counted from 0: Key is ?2 when written and column 1 when read.
constexpr const char* kFigureColumns = "PracticeID, Key, Chorus, Tempo, Notes, RightNotes, "
                                       "MedianOffsetTenths, SpreadTenths, HasDrift, DriftTenths";

// EntryFromRow reads its columns by position in this list. Record writes NULL for ID, so there ?1
// is PlayedAt, and parameter and column numbers happen to match.
constexpr const char* kColumns = "ID, PlayedAt, ModeID, SchemaID, PatternID, InstrumentID, "
                                 "Scale, Mode, Schema, Instrument, Keys, Circle, Tempo";

// One open connection to the practice file, closed on every path out.
class Connection {
public:
    Connection(const std::filesystem::path& file, bool write) : file_(file) {
        const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        const int rc = sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open still hands out a connection, which the destructor of an object
            // never made cannot close.
            try {
                // Fail takes its message from db_, so it has to run before the handler closes the
                // connection.
                Fail(write ? "made or opened" : "opened");
            } catch (...) {
                sqlite3_close(db_);
                throw;
            }
        }
        // Waits up to two seconds for a lock held by another connection before SQLite reports the
        // file as busy.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return db_; }

    // The argument completes the phrase "could not be", as in "opened" or "written". SQLite's
    // message describes the latest failed call on the connection, so call this before using the
    // connection again.
    [[noreturn]] void Fail(const char* what) const {
        throw PracticeError("The practice file " + file_.string() + " could not be " + what + ": " +
                            (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

    bool HasLogTable() const { return HasTable("tblPractice"); }
    bool HasTable(const std::string& name) const {
        SqliteStatement s(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                               "name = ?1");
        s.Text(1, name);
        return s.Step();
    }

    // Brings an older log up to this program's tables.
    void Migrate() const {
        // A file whose user_version was never set reports 0, so a newly made log passes through
        // here too and gets its figures table. Record calls this inside its transaction, so the
        // table and the version number are committed together.
        SqliteStatement version(db_, "PRAGMA user_version");
        const std::int64_t v = version.Step() ? version.ColumnInt(0) : 0;
        // Ends the read of the version before the same connection changes the schema and rewrites
        // that version.
        version.Reset();
        if (v >= kLogVersion)
            return;
        SqliteExec(db_, kCreateFigures);
        SqliteExec(db_, ("PRAGMA user_version = " + std::to_string(kLogVersion)).c_str());
    }

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

std::string KeysText(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys)
        text += (text.empty() ? "" : ",") + std::to_string(k);
    return text;
}

// Only pitch classes survive; anything else in a hand-edited file is left out.
std::vector<int> KeysFromText(const std::string& text) {
    std::vector<int> keys;
    std::stringstream in(text);
    std::string item;
    // The two-digit limit keeps stoi from overflowing, and the digit test drops signs and spaces.
    // The text "0,12,-1,7" gives keys 0 and 7.
    while (std::getline(in, item, ',')) {
        if (item.empty() || item.size() > 2 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int key = std::stoi(item);
        if (key < static_cast<int>(KeyTempi{}.size()))
            keys.push_back(key);
    }
    return keys;
}

// Figures stay empty here; ReadFigures fills them once all the entries exist.
PracticeEntry EntryFromRow(const SqliteStatement& s) {
    PracticeEntry e;
    e.ID = s.ColumnInt(0);
    e.PlayedAt = s.ColumnText(1);
    e.Exercise = {
        static_cast<std::int32_t>(s.ColumnInt(2)), static_cast<std::int32_t>(s.ColumnInt(3)),
        static_cast<std::int32_t>(s.ColumnInt(4)), static_cast<std::int32_t>(s.ColumnInt(5))};
    e.Scale = s.ColumnText(6);
    e.Mode = s.ColumnText(7);
    e.Schema = s.ColumnText(8);
    e.Instrument = s.ColumnText(9);
    e.Keys = KeysFromText(s.ColumnText(10));
    e.Circle = s.ColumnInt(11) != 0;
    e.Tempo = static_cast<int>(s.ColumnInt(12));
    return e;
}

// Halves round away from zero: -3.25 ms is stored as -33 and reads back as -3.3 ms.
std::int64_t Tenths(double ms) {
    return std::llround(ms * 10);
}

// The caller must have inserted the practice row already and hold the transaction open, so that an
// entry and its figures are stored together or not at all.
void RecordFigures(sqlite3* db, std::int64_t id, const std::vector<KeyPlayFigures>& figures) {
    SqliteStatement s(db, std::string("INSERT INTO tblKeyFigures (") + kFigureColumns +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const KeyPlayFigures& f : figures) {
        s.Int(1, id);
        s.Int(2, f.Key);
        s.Int(3, f.Chorus);
        s.Int(4, f.Tempo);
        s.Int(5, f.Notes);
        s.Int(6, f.Right);
        s.Int(7, Tenths(f.MedianOffsetMs));
        s.Int(8, Tenths(f.SpreadMs));
        s.Int(9, f.DriftMs ? 1 : 0);
        // Without a drift this 0 is just a filler, which ReadFigures ignores because HasDrift is
        // 0.
        s.Int(10, Tenths(f.DriftMs.value_or(0)));
        s.Run();
        // SQLite refuses new bindings on a statement that has run until it is reset, so the next
        // row depends on this.
        s.Reset();
    }
}

// Figures whose key is not a pitch class, or whose counts make no sense, are left out.
void ReadFigures(sqlite3* db, std::vector<PracticeEntry>& entries) {
    // Ordering by rowid hands each entry its figures in the order in which RecordFigures inserted
    // them.
    SqliteStatement s(db, std::string("SELECT ") + kFigureColumns +
                              " FROM tblKeyFigures ORDER BY rowid");
    while (s.Step()) {
        KeyPlayFigures f;
        f.Key = static_cast<int>(s.ColumnInt(1));
        f.Chorus = static_cast<int>(s.ColumnInt(2));
        f.Tempo = static_cast<int>(s.ColumnInt(3));
        f.Notes = static_cast<int>(s.ColumnInt(4));
        f.Right = static_cast<int>(s.ColumnInt(5));
        f.MedianOffsetMs = static_cast<double>(s.ColumnInt(6)) / 10;
        f.SpreadMs = static_cast<double>(s.ColumnInt(7)) / 10;
        if (s.ColumnInt(8) != 0)
            f.DriftMs = static_cast<double>(s.ColumnInt(9)) / 10;
        // BestCleanTempi uses Key directly as an index into twelve slots, so the range has to be
        // enforced before a figure joins an entry.
        if (f.Key < 0 || f.Key >= 12 || f.Notes < 0 || f.Right < 0 || f.Right > f.Notes)
            continue;
        const std::int64_t id = s.ColumnInt(0);
        // Every figure row searches the whole list of entries, so the work grows with rows times
        // entries. A row whose PracticeID matches no entry is dropped.
        for (PracticeEntry& e : entries)
            if (e.ID == id)
                e.Figures.push_back(f);
    }
}

} // namespace

PracticeLog PracticeLog::Beside(const std::filesystem::path& libraryFile) {
    return PracticeLog(libraryFile.parent_path() / (libraryFile.stem().string() + "-practice.db"));
}

PracticeLog PracticeLog::In(const std::filesystem::path& libraryFolder) {
    return Beside(TdmDB::PathIn(libraryFolder));
}

void PracticeLog::Record(const PracticeEntry& e) const {
    // Declared outside the try so that the handler still has an open connection to take the error
    // message from.
    Connection c(file_, true);
    try {
        // IMMEDIATE takes the write lock at the start, so the version read in Migrate cannot be
        // changed by another writer before the commit.
        SqliteExec(c.Handle(), "BEGIN IMMEDIATE");
        SqliteExec(c.Handle(), kCreateTable);
        c.Migrate();
        SqliteStatement s(c.Handle(), std::string("INSERT INTO tblPractice (") + kColumns +
                                          ") VALUES (NULL, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                                          "?10, ?11, ?12)");
        s.Text(1, e.PlayedAt);
        s.Int(2, e.Exercise.ModeID);
        s.Int(3, e.Exercise.SchemaID);
        s.Int(4, e.Exercise.PatternID);
        s.Int(5, e.Exercise.InstrumentID);
        s.Text(6, e.Scale);
        s.Text(7, e.Mode);
        s.Text(8, e.Schema);
        s.Text(9, e.Instrument);
        s.Text(10, KeysText(e.Keys));
        s.Int(11, e.Circle ? 1 : 0);
        s.Int(12, e.Tempo);
        s.Run();
        // The row id is fetched before RecordFigures runs, since each figure it inserts changes
        // the connection's last row id.
        RecordFigures(c.Handle(), sqlite3_last_insert_rowid(c.Handle()), e.Figures);
        SqliteExec(c.Handle(), "COMMIT");
    } catch (const LibraryError&) {
        // The connection's close rolls back an open transaction.
        c.Fail("written");
    }
}

std::vector<PracticeEntry> PracticeLog::Entries() const {
    std::error_code ec;
    // With an error code exists does not throw; a path that cannot be examined returns an empty
    // list, just as a missing file does.
    if (!std::filesystem::exists(file_, ec))
        return {};
    Connection c(file_, false);
    std::vector<PracticeEntry> entries;
    try {
        // A database without the log table counts as an empty log, not as an error.
        if (!c.HasLogTable())
            return {};
        SqliteStatement s(c.Handle(),
                          std::string("SELECT ") + kColumns + " FROM tblPractice ORDER BY ID");
        while (s.Step())
            entries.push_back(EntryFromRow(s));
        // Reading never migrates, so an older log may lack this table; its entries then come back
        // without figures.
        if (c.HasTable("tblKeyFigures"))
            ReadFigures(c.Handle(), entries);
    } catch (const LibraryError&) {
        c.Fail("read");
    }
    return entries;
}

std::vector<PracticeEntry> PracticeLog::EntriesOf(const PracticeExercise& exercise) const {
    std::vector<PracticeEntry> entries = Entries();
    // Filtering the full list keeps the order of Entries, at the cost of reading the whole log
    // each time.
    std::erase_if(entries, [&](const PracticeEntry& e) { return !(e.Exercise == exercise); });
    return entries;
}

KeyTempi BestTempi(const std::vector<PracticeEntry>& entries) {
    KeyTempi best;
    for (const PracticeEntry& e : entries)
        for (int key : e.Keys) {
            if (key < 0 || key >= static_cast<int>(best.size()))
                continue;
            std::optional<int>& b = best[static_cast<std::size_t>(key)];
            // The first tempo of a key is compared with itself and becomes its best; 80, 100, 90
            // in turn leave 100.
            b = std::max(b.value_or(e.Tempo), e.Tempo);
        }
    return best;
}

CleanKeys BestCleanTempi(const std::vector<PracticeEntry>& entries, double minRightPercent,
                         double maxMedianOffsetMs) {
    CleanKeys best;
    for (const PracticeEntry& e : entries)
        for (const KeyPlayFigures& f : e.Figures) {
            // The slot is filled as soon as the key has figures, clean or not, so that tempo 0 can
            // mean listened to but never clean.
            std::optional<CleanKey>& b = best[static_cast<std::size_t>(f.Key)];
            if (!b)
                b = CleanKey{};
            const bool clean = f.Notes > 0 && IsClean({minRightPercent, maxMedianOffsetMs},
                                                      f.RightPercent(), f.MedianOffsetMs);
            // Tempo counts first and the share of right notes settles ties: after 100 at 92
            // percent, 100 at 96 percent replaces it, but 90 at 100 percent does not.
            if (clean &&
                (f.Tempo > b->Tempo || (f.Tempo == b->Tempo && f.RightPercent() > b->RightPercent)))
                *b = {f.Tempo, f.RightPercent()};
        }
    return best;
}

KeyTempi WeakestKeyTempi(const std::vector<PracticeEntry>& entries, double minRightPercent,
                         double maxMedianOffsetMs) {
    KeyTempi tempi = BestTempi(entries);
    const CleanKeys clean = BestCleanTempi(entries, minRightPercent, maxMedianOffsetMs);
    // The clean tempo replaces the plain one even when it is lower: a key played at 120 but clean
    // at 90 counts as 90. A key listened to but never clean gets 0, which WeakestKey ranks level
    // with a key never played.
    for (std::size_t k = 0; k < tempi.size(); ++k)
        if (clean[k])
            tempi[k] = clean[k]->Tempo;
    return tempi;
}

std::string PracticeTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The Windows function takes the result first and the time second, the reverse of the POSIX
    // one.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace orvanel
