#pragma once
// The score as LilyPond input, for engraving to SVG pages or a PDF.

#include "notation/Score.h"

#include <string>

namespace orvanel {

// One staff of written pitches (the instrument's transposition already applied), with key
// changes, the keys' names as marks, tuplets, ties, slurs and staccatos.
std::string LilyPondText(const Score& score);

// The input for the whole score, and for its opening alone (its first keys, same paper and
// layout), which LilyPond engraves much sooner: a first page to show while the whole is
// engraved. The opening is empty when the score is no longer than it.
struct LilyPondStages {
    std::string Opening;
    std::string Whole;
};
LilyPondStages LilyPondStagesOf(const Score& score);

} // namespace orvanel
