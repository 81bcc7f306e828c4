#pragma once
// A listened take kept beside the practice log when the musician asks for it: the notes heard
// as a MIDI file, or the sound as a WAV file, in a folder beside the log's file. Both are timed
// from the performance's start, so that assessing them later aligns them by their clock.

#include "listening/HeardNote.h"
#include "performance/Performance.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvanel {

// The takes' folder beside the practice log's file: X-practice-takes beside X-practice.db.
std::filesystem::path TakesFolder(const std::filesystem::path& logFile);

// The file of a take played at that time ("YYYY-MM-DD HH:MM") in that folder, with that
// extension (".mid", ".wav"); a name already taken gets a number.
std::filesystem::path TakeFile(const std::filesystem::path& folder, const std::string& playedAt,
                               const std::string& extension);

// The notes as a performance of one melody track, fine enough in time for a take (below a
// millisecond); each note lasts until the next one, a quarter of a second at most.
Performance TakeAsPerformance(const std::vector<HeardNote>& notes);

// Write the file whole (making its folder) or throw ListeningError.
void WriteMidiTake(const std::filesystem::path& file, const std::vector<HeardNote>& notes);
void WriteSoundTake(const std::filesystem::path& file, const std::vector<float>& samples,
                    int sampleRate);

} // namespace orvanel
