#pragma once
// The largest song the program makes: a 12-key circle of the chromatic scale over the whole
// MIDI range in sixteenth notes, chords per bar, filling 240 of the 250 bars, with as many
// choruses (up to 40) as the song file holds.

#include "biabfiles/BiabEncoder.h"
#include "generator/SongAssembly.h"

#include <algorithm>

namespace orvanel::bench {

inline constexpr std::uint8_t kSixteenth = 4;

inline SongInputs LargestInputs() {
    SongInputs in;
    in.Steps = StepList(12, 1);
    in.Schema.StepUp = 1;
    in.Schema.StepDown = 1;
    in.Rhythm = PatternFromBlob({kSixteenth});
    in.MinRange = 0;
    in.MaxRange = 127;
    return in;
}

// As many choruses as fit, at most 40.
inline void FitChoruses(const SongInputs& in, GenerationParams& p) {
    p.Choruses = 1;
    const long events = static_cast<long>(BuildSong(in, p).Events.size());
    p.Choruses = static_cast<int>(std::min<long>(kMaxChoruses, 65534 / events));
}

inline GenerationParams LargestParams(const std::filesystem::path& folder) {
    GenerationParams p;
    p.Tonics = {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7};
    p.ChordPerBar = true;
    p.Tempo = 120;
    p.BeatsPerBar = 4;
    p.SilenceBars = 4;
    p.BiabFolder = folder;
    FitChoruses(LargestInputs(), p);
    return p;
}

} // namespace orvanel::bench
