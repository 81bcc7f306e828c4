#pragma once
// Rhythm application: a pattern of note values laid over the walk, repeated as needed.

#include "generator/ScaleBuild.h"
#include "music/NoteValues.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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
NoteList ApplyPattern(const NoteList& walk, const Pattern& pattern);

// As ApplyPattern, but nothing once the timed list would pass maxElements elements: a pattern
// of many rests cannot grow it past the limit.
std::optional<NoteList> ApplyPatternWithin(const NoteList& walk, const Pattern& pattern,
                                           std::size_t maxElements);

} // namespace orvanel
