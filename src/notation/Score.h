#pragma once
// The exercise as sheet music: one part, bars of written notes and rests with their note
// values, tuplets, ties, articulations, accidentals, chord symbols and key changes.

#include "music/ChordShapes.h"
#include "notation/Spelling.h"
#include "notation/WrittenPart.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// Note value types, whole = 0 down to the thirty-second = 5.
enum class NoteType { Whole, Half, Quarter, Eighth, Sixteenth, ThirtySecond };

// Notes played `Actual` in the time of `Normal` (3 in the time of 2 for triplets).
struct Tuplet {
    int Actual = 1;
    int Normal = 1;
    bool operator==(const Tuplet&) const = default;
};

enum class TupletMark { None, Start, Stop, StartStop };

struct ScoreNote {
    bool IsRest = false;
    bool WholeBarRest = false;
    int Ticks = 0; // time taken, in song ticks
    NoteType Type = NoteType::Quarter;
    int Dots = 0;
    Tuplet Time; // {1, 1} outside tuplets
    TupletMark Bracket = TupletMark::None;
    // Sounding and written pitch (notes only).
    int Pitch = 0;
    int WrittenMidi = 0;
    WrittenPitch Written;
    std::optional<int> Accidental; // alteration shown, natural = 0
    bool TieStart = false;
    bool TieStop = false;
    bool Staccato = false;
    bool SlurStart = false;
    bool SlurStop = false;
    std::optional<ClefKind> Clef; // the clef changes before this note
};

struct ScoreChord {
    int Offset = 0; // ticks from the bar's start
    NoteName Root;  // as the player reads it
    ChordShape Shape;
};

struct ScoreBar {
    std::optional<int> KeyFifths; // a key signature begins here
    std::string Rehearsal;        // the key's name at the start of a key
    std::optional<int> Tempo;     // a new tempo from here (a step of a tempo ladder)
    bool Muted = false;           // the metronome is silent in this bar
    std::vector<ScoreChord> Chords;
    std::vector<ScoreNote> Notes;
};

struct Score {
    std::string Title;
    std::string PartName;
    int BeatsPerBar = 4;
    int Tempo = 80;
    std::string MutedText; // the mark of a bar whose metronome is silent
    WrittenPart Part;
    std::vector<ScoreBar> Bars;
};

} // namespace orvanel
