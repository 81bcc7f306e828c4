#pragma once
// A recorded take, read by its kind: a MIDI file (.mid, .midi) or a sound file (.wav, .flac),
// and assessed against the exercise's performance.

#include "listening/HeardNote.h"
#include "listening/TakeReport.h"

#include <filesystem>
#include <vector>

namespace orvanel {

struct Take {
    std::vector<HeardNote> Notes;
    bool FromSound = false; // its levels are loudness, worth a spread
};

// Throws ListeningError for a file that is missing, unreadable or of another kind.
Take ReadTake(const std::filesystem::path& file, const ExpectedPlay& play);

// fromStart: the take's clock starts with the performance (recorded while the preview played
// from its start); otherwise the take is aligned by its first bars.
TakeReport AssessTake(const ExpectedPlay& play, const Take& take, bool fromStart);

} // namespace orvanel
