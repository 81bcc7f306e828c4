#pragma once
// The practice choices remembered in the library's settings table. They are written when the
// user changes them (not at exit), and each value out of bounds reads as its default.

#include "practice/MutedBars.h"
#include "practice/TempoLadder.h"

namespace orvanel {

class TdmDB;

struct PracticeSettings {
    bool WeakestFirst = false; // KeyWeakestFirst: the next "Go !" starts from the weakest key
    bool LadderOn = false;     // KeyLadder
    TempoLadder Ladder;        // KeyLadderStart, KeyLadderTarget, KeyLadderStep, KeyLadderChoruses
    MutedBarsRule Muted;       // KeyMutedBars (kind), KeyMutedEvery, KeyMutedShare
};

PracticeSettings ReadPracticeSettings(const TdmDB& db);
// Throws PracticeError (nothing written) for a ladder or muted-bars rule out of bounds.
void WritePracticeSettings(TdmDB& db, const PracticeSettings& s);

} // namespace orvanel
