#pragma once
// The practice log: what was played, in which keys and how fast, kept in a file of its own
// beside the library (X-practice.db beside X.tdb, so Orvanel-practice.db beside the usual
// library; SQLite) so that the library stays as it is.
// Each record is one transaction: a process killed while writing leaves the earlier records
// whole and no half record.

#include "practice/KeyTempi.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// What makes two sessions the same exercise: the library rows played.
struct PracticeExercise {
    std::int32_t ModeID = -1;
    std::int32_t SchemaID = -1;
    std::int32_t PatternID = -1;
    std::int32_t InstrumentID = -1;
    bool operator==(const PracticeExercise&) const = default;
};

// How one key went in one chorus of a listened session.
struct KeyPlayFigures {
    int Key = 0; // pitch class of the key as read
    int Chorus = 1;
    int Tempo = 0;
    int Notes = 0;
    int Right = 0;
    double MedianOffsetMs = 0;
    double SpreadMs = 0;
    std::optional<double> DriftMs;
    double RightPercent() const { return Notes > 0 ? 100.0 * Right / Notes : 0; }
    bool operator==(const KeyPlayFigures&) const = default;
};

struct PracticeEntry {
    std::int64_t ID = 0;  // given by the log
    std::string PlayedAt; // local time, "YYYY-MM-DD HH:MM"
    PracticeExercise Exercise;
    // The names at the time of playing, so the history reads well after a rename.
    std::string Scale, Mode, Schema, Instrument;
    std::vector<int> Keys; // the single key, or the circle's keys as played
    bool Circle = false;
    int Tempo = 0;
    std::vector<KeyPlayFigures> Figures; // when the session was listened to
};

class PracticeLog {
public:
    explicit PracticeLog(std::filesystem::path file) : file_(std::move(file)) {}
    // The practice file beside a library file of any name: X-practice.db beside X.tdb.
    static PracticeLog Beside(const std::filesystem::path& libraryFile);
    // The practice file beside the usual library in that folder.
    static PracticeLog In(const std::filesystem::path& libraryFolder);

    const std::filesystem::path& File() const { return file_; }

    // Appends one entry (its ID is ignored); makes the file when missing. Throws PracticeError
    // when the file cannot be made or written (read-only, not a database, ...).
    void Record(const PracticeEntry& entry) const;

    // Every entry, oldest first. A missing file holds none and is not made. Throws
    // PracticeError when the file cannot be read.
    std::vector<PracticeEntry> Entries() const;
    // The entries of one exercise, oldest first.
    std::vector<PracticeEntry> EntriesOf(const PracticeExercise& exercise) const;

private:
    std::filesystem::path file_;
};

// The best tempo reached in each key over these entries (a circle counts for all its keys).
KeyTempi BestTempi(const std::vector<PracticeEntry>& entries);

// The best tempo at which each key was played cleanly (notes right and timing within the
// rule), and the share of notes right there; keys never listened to hold nothing, keys
// listened to but never clean hold tempo 0.
struct CleanKey {
    int Tempo = 0;
    double RightPercent = 0;
};
using CleanKeys = std::array<std::optional<CleanKey>, 12>;
CleanKeys BestCleanTempi(const std::vector<PracticeEntry>& entries, double minRightPercent,
                         double maxMedianOffsetMs);

// What "weakest key first" compares: the best clean tempo of the keys listened to, the best
// tempo of the others.
KeyTempi WeakestKeyTempi(const std::vector<PracticeEntry>& entries, double minRightPercent,
                         double maxMedianOffsetMs);

// The local time now as the log writes it.
std::string PracticeTimeNow();

} // namespace orvanel
