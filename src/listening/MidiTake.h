#pragma once
// A take played on a MIDI instrument and saved as a Standard MIDI File: its notes in seconds.
// Drum notes (channel 10) are left out; when notes come on several channels, the player's
// part is the busiest one.

#include "listening/HeardNote.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvanel {

// Throws ListeningError when the bytes are not a MIDI file this can read.
std::vector<HeardNote> MidiTakeNotes(const std::string& bytes);
std::vector<HeardNote> ReadMidiTake(const std::filesystem::path& file);

} // namespace orvanel
