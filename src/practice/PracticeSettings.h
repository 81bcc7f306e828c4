#pragma once
// The practice choices remembered in the library's settings table. They are written when the
// user changes them (not at exit), and each value out of bounds reads as its default.

#include "practice/CleanChorusLadder.h"
#include "practice/MutedBars.h"
#include "practice/PracticeLog.h"
#include "practice/TempoLadder.h"

namespace orvanel {

class TdmDB;

struct PracticeSettings {
    bool WeakestFirst = false; // KeyWeakestFirst: the next "Go !" starts from the weakest key
    bool LadderOn = false;     // KeyLadder
    TempoLadder Ladder;        // KeyLadderStart, KeyLadderTarget, KeyLadderStep, KeyLadderChoruses
    MutedBarsRule Muted;       // KeyMutedBars (kind), KeyMutedEvery, KeyMutedShare
    bool LadderCleanOnly = false; // KeyLadderClean: listened to, the ladder steps up only after
                                  // a clean chorus
    CleanChorusRule Clean;        // KeyCleanPercent, KeyCleanMs
};

PracticeSettings ReadPracticeSettings(const TdmDB& db);

// What "weakest key first" compares in these entries: the clean tempi (by the remembered
// rule) of the keys listened to, the best tempi of the others.
KeyTempi WeakestFirstTempi(const TdmDB& db, const std::vector<PracticeEntry>& entries);
// Throws PracticeError (nothing written) for a ladder or muted-bars rule out of bounds.
void WritePracticeSettings(TdmDB& db, const PracticeSettings& s);

} // namespace orvanel
