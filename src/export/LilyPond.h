#pragma once
// The score as LilyPond input, for engraving to SVG pages or a PDF.

#include "notation/Score.h"

#include <string>

namespace orvanel {

// One staff of written pitches (the instrument's transposition already applied), with key
// changes, the keys' names as marks, tuplets, ties, slurs and staccatos.
std::string LilyPondText(const Score& score);

} // namespace orvanel
