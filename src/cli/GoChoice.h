#pragma once
// The choices of one "Go !" read from orvanel-cli's options over the remembered settings,
// shared by the commands that build the song.

#include "biabfiles/MetronomeStyle.h"
#include "cli/CliSupport.h"
#include "generator/SongAssembly.h"


namespace orvanel {
class TdmDB;
}

namespace orvanel::cli {

struct GoChoice {
    GenerationParams params;
    bool useMetronome = true;
    MetronomeSettings metronome; // the remembered accents and timebase, and the metre
};

// needFolder: the Band-in-a-Box folder must be known and exist (it is where the song goes).
GoChoice GoChoiceFromOptions(const Options& options, TdmDB& db, bool needFolder = true);

} // namespace orvanel::cli
