#pragma once
// Sheet music and MIDI of the current choices, written next to the song file's flow: the
// window and orvanel-cli both call this. Nothing here needs the Band-in-a-Box folder.

#include "generator/SongAssembly.h"
#include "notation/Score.h"
#include "performance/Performance.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvanel {

class TdmDB;

// The song of one choice, with what a reader needs to name it.
struct Exercise {
    SongInputs Inputs;
    GenerationParams Params;
    BuiltSong Song;
    std::string Title;    // "Dorian — Triads (1-3-5) — Eighths"
    std::string PartName; // the instrument's name
};

// Builds the song exactly as "Go !" would (same refusals, GenerationError).
Exercise BuildExercise(TdmDB& db, const GenerationParams& params);

// The sheet music of the exercise, as the MusicXML export and the Score window show it.
Score ScoreOf(const Exercise& e);

// The performance options of the practice settings: the tempo of each chorus (the ladder, or
// the exercise's tempo throughout) and the bars whose metronome is muted. seed draws the muted
// bars when they are drawn at random. Throws PracticeError for settings out of bounds.
PerformanceOptions PracticePerformance(const TdmDB& db, const Exercise& e, std::uint64_t seed);

// Files to write; an empty path is left out.
struct ExportTargets {
    std::filesystem::path MusicXml;
    std::filesystem::path Midi;
};

// Builds every file in memory first, then writes each whole (or throws before any is written
// when the song is refused).
Exercise ExportExercise(TdmDB& db, const GenerationParams& params, const ExportTargets& targets);

} // namespace orvanel
