#pragma once
// From the built song (one chorus) to the sheet music the player reads.

#include "generator/SongAssembly.h"
#include "notation/Score.h"

#include <string>

namespace orvanel {

// inputs and params are the ones the song was built from.
Score BuildScore(const SongInputs& inputs, const GenerationParams& params, const BuiltSong& song,
                 std::string title, std::string partName);

// The score of one chorus written out for every chorus as practice plays it: each chorus at its
// tempo (a tempo mark where the tempo ladder steps), and the bars whose metronome is silent
// (one flag per bar of all the choruses) marked with mutedText. Unchanged when every chorus
// keeps the score's tempo and no bar is silent.
Score PracticeScore(Score chorus, const std::vector<int>& chorusTempi,
                    const std::vector<bool>& mutedBars, std::string mutedText);

} // namespace orvanel
