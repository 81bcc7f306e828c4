#pragma once
// The exercise and keys chosen by the options shared by generate and practice.

#include "cli/CliSupport.h"
#include "generator/SongAssembly.h"

#include <optional>
#include <string>

namespace orvanel {
class TdmDB;
}

namespace orvanel::cli {

// The remembered choices, each missing one at its default, with --mode, --schema, --pattern
// and --instrument applied. Tonics: the remembered tonic.
GenerationParams ChosenRows(const Options& o, TdmDB& db);

// --tonic NAME, --tonics N1,N2,... or --circle (the stored circle, in stored order).
void ApplyTonicOptions(const Options& o, TdmDB& db, GenerationParams& p);

// --random-order (or the remembered "Random order each time"), --seed N and --weakest-first
// (or the remembered "Weakest key first"): the keys p plays and their order. Gives the line
// that tells the user which keys were chosen ("keys: Eb C G (seed 1234)"), when they were.
std::optional<std::string> ApplyKeyOrderOptions(const Options& o, TdmDB& db, GenerationParams& p);

} // namespace orvanel::cli
