#pragma once
// From the built song (one chorus) to the sheet music the player reads.

#include "generator/SongAssembly.h"
#include "notation/Score.h"

#include <string>

namespace orvanel {

// inputs and params are the ones the song was built from.
Score BuildScore(const SongInputs& inputs, const GenerationParams& params, const BuiltSong& song,
                 std::string title, std::string partName);

} // namespace orvanel
