#pragma once
// Sheet music and MIDI of the current choices, written next to the song file's flow: the
// window and orvanel-cli both call this. Nothing here needs the Band-in-a-Box folder.

#include "generator/SongAssembly.h"
#include "notation/Score.h"
#include "performance/Performance.h"
#include "practice/PracticePlan.h"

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

// The sheet music of the exercise as a practice run plays it: with the tempo ladder or muted
// bars on, every chorus written out, tempo marks at the ladder's steps and the silent bars
// marked with mutedText. Settings out of bounds give ScoreOf's.
Score PracticeScoreOf(const PracticeRun& run, const Exercise& e, std::string mutedText);

// The performance options of a practice run: the tempo of each chorus (the ladder, or the
// exercise's tempo throughout) and the bars whose metronome is muted. Throws PracticeError for
// settings out of bounds.
PerformanceOptions PracticePerformance(const PracticeRun& run, const Exercise& e);

// Files to write; an empty path is left out.
struct ExportTargets {
    std::filesystem::path MusicXml;
    std::filesystem::path Midi;
};

// Builds every file in memory first, then writes each whole (or throws before any is written
// when the song is refused).
// The MIDI file plays the practice run.
Exercise ExportExercise(TdmDB& db, const GenerationParams& params, const PracticeRun& run,
                        const ExportTargets& targets);

} // namespace orvanel
