#pragma once
// A tempo that climbs (or falls) as the choruses repeat: it starts at Start, moves by Step
// every ChorusesPerStep choruses and stays at Target once reached.

#include "music/TempoBounds.h"

#include <optional>
#include <vector>

namespace orvanel {

struct TempoLadder {
    int Start = 80;
    int Target = 120;
    int Step = 5;
    int ChorusesPerStep = 1;
};

// Throws PracticeError naming the first value out of bounds: Start and Target within the
// tempo box's bounds, Step 1 or more, ChorusesPerStep 1 or more.
void CheckTempoLadder(const TempoLadder& ladder);

// The tempo of one chorus, counted from 0. Chorus numbers below 0 give Start.
int LadderTempo(const TempoLadder& ladder, int chorus);

// The tempo of each chorus of a song with that many choruses.
std::vector<int> LadderTempi(const TempoLadder& ladder, int choruses);

// The last tempo of a song with that many choruses when the ladder has not reached its
// target by then; nothing when it has, or when there is no chorus to play.
std::optional<int> LadderStopsShortAt(const TempoLadder& ladder, int choruses);

} // namespace orvanel
