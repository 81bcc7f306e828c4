#pragma once
// Rhythm application: a pattern of note values laid over the walk, repeated as needed.

#include "generator/ScaleBuild.h"
#include "music/NoteValues.h"

#include <cstdint>
#include <vector>

namespace orvanel {

using Pattern = std::vector<NoteLengths>;

// The lengths of a pattern blob's values; values without lengths are left out.
Pattern PatternFromBlob(const std::vector<std::uint8_t>& blob);

// True when the pattern holds a value that is not a rest.
bool HasSoundingValue(const Pattern& pattern);

// The timed list: the walk's notes with their lengths, rests inserted before the note that
// follows them (carrying its pitch and degree). The pattern starts over for every walk and
// must hold a sounding value (throws std::invalid_argument otherwise).
NoteList ApplyPattern(NoteList walk, const Pattern& pattern);

} // namespace orvanel
