/*
 * Moves the practice choices between PracticeSettings and the rows of the settings table, each
 * under its own key and stored as a whole number. Reading takes the values one by one and puts the
 * default where a number is out of range, so one bad row does not spoil the others. Writing checks
 * the three rules first and then stores every key in one transaction. A key name or range changed
 * on one side has to be changed on the other as well.
 */
#include "practice/PracticeSettings.h"

#include "store/LibraryStore.h"

#include <cmath>

namespace orvanel {
namespace {

// The stored value when it lies within low..high, else the fallback (a missing row reads -1).
int Within(const TdmDB& db, const char* name, int low, int high, int fallback) {
    // The fallback for a missing row works only while low is above -1.
    const int value = db.ReadConfigInt(name);
    return value >= low && value <= high ? value : fallback;
}

} // namespace

PracticeSettings ReadPracticeSettings(const TdmDB& db) {
    PracticeSettings s;
    const PracticeSettings d;
    // Only a stored 1 turns a switch on; a missing row reads -1 and leaves it off, as in the
    // struct's defaults.
    s.WeakestFirst = db.ReadConfigInt("KeyWeakestFirst") == 1;
    s.LadderOn = db.ReadConfigInt("KeyLadder") == 1;
    s.Ladder.Start = Within(db, "KeyLadderStart", kSlowestTempo, kFastestTempo, d.Ladder.Start);
    s.Ladder.Target = Within(db, "KeyLadderTarget", kSlowestTempo, kFastestTempo, d.Ladder.Target);
    s.Ladder.Step = Within(db, "KeyLadderStep", 1, kFastestTempo - kSlowestTempo, d.Ladder.Step);
    s.Ladder.ChorusesPerStep = Within(db, "KeyLadderChoruses", 1, 999, d.Ladder.ChorusesPerStep);
    // The range is checked before the cast, so a stored 7 becomes kind 0 and not a value outside
    // 0..2.
    s.Muted.Kind = static_cast<MutedBarsKind>(Within(db, "KeyMutedBars", 0, 2, 0));
    s.Muted.Every = Within(db, "KeyMutedEvery", 2, 64, d.Muted.Every);
    s.Muted.SharePercent = Within(db, "KeyMutedShare", 1, 100, d.Muted.SharePercent);
    s.LadderCleanOnly = db.ReadConfigInt("KeyLadderClean") == 1;
    s.Clean.MinRightPercent =
        Within(db, "KeyCleanPercent", 1, 100, static_cast<int>(d.Clean.MinRightPercent));
    s.Clean.MaxMedianOffsetMs =
        Within(db, "KeyCleanMs", 1, 1000, static_cast<int>(d.Clean.MaxMedianOffsetMs));
    return s;
}

KeyTempi WeakestFirstTempi(const TdmDB& db, const std::vector<PracticeEntry>& entries) {
    const CleanChorusRule rule = ReadPracticeSettings(db).Clean;
    return WeakestKeyTempi(entries, rule.MinRightPercent, rule.MaxMedianOffsetMs);
}

void WritePracticeSettings(TdmDB& db, const PracticeSettings& s) {
    CheckTempoLadder(s.Ladder);
    CheckMutedBars(s.Muted);
    CheckCleanChorusRule(s.Clean);
    // Each write would otherwise commit by itself; inside this transaction a failure at a late key
    // also undoes the earlier ones.
    db.Transaction([&] {
        db.WriteConfigInt("KeyWeakestFirst", s.WeakestFirst ? 1 : 0);
        db.WriteConfigInt("KeyLadder", s.LadderOn ? 1 : 0);
        db.WriteConfigInt("KeyLadderStart", s.Ladder.Start);
        db.WriteConfigInt("KeyLadderTarget", s.Ladder.Target);
        db.WriteConfigInt("KeyLadderStep", s.Ladder.Step);
        db.WriteConfigInt("KeyLadderChoruses", s.Ladder.ChorusesPerStep);
        db.WriteConfigInt("KeyMutedBars", static_cast<int>(s.Muted.Kind));
        db.WriteConfigInt("KeyMutedEvery", s.Muted.Every);
        db.WriteConfigInt("KeyMutedShare", s.Muted.SharePercent);
        db.WriteConfigInt("KeyLadderClean", s.LadderCleanOnly ? 1 : 0);
        // Rounded to the nearest whole number: 89.6 is stored as 90 and reads back as 90.
        db.WriteConfigInt("KeyCleanPercent",
                          static_cast<int>(std::lround(s.Clean.MinRightPercent)));
        db.WriteConfigInt("KeyCleanMs", static_cast<int>(std::lround(s.Clean.MaxMedianOffsetMs)));
    });
}

} // namespace orvanel
