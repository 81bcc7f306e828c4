#pragma once
// First stage of the generator: the scale's pitches inside an instrument's range, and the
// chord built on each degree of a mode.

#include <cstdint>
#include <vector>

namespace orvanel {

// The element of every generator stage: a pitch of the scale, later timed.
struct ScaleNote {
    std::uint8_t Pitch = 0;    // MIDI note number
    std::int8_t Degree = 0;    // 0 = tonic
    std::int32_t Duration = 0; // ticks sounding
    std::int32_t Advance = 0;  // ticks to the next element's start
    bool IsRest = false;
};

using NoteList = std::vector<ScaleNote>;
using StepList = std::vector<int>; // signed semitones between consecutive degrees

// A mode's step list blob read as signed bytes.
StepList StepsFromBlob(const std::vector<std::uint8_t>& blob);

// Every pitch of the scale from minRange up to min(maxRange, 127), ascending, with its degree.
// steps must be non-empty and add up to a positive number (so the walk up the keyboard ends).
NoteList BuildScalePitches(const StepList& steps, int tonicPitchClass, int minRange, int maxRange);

// Band-in-a-Box chord type code of a triad or seventh chord given as semitone distances.
std::uint8_t ChordTypeFor(int third, int fifth, int seventh);

// Chord type of one degree; doubledSteps is the step list written twice in a row.
std::uint8_t DegreeChord(const StepList& doubledSteps, int degree);

// The chord type of every degree of the mode, index = degree.
std::vector<std::uint8_t> DegreeChords(const StepList& steps);

// A pitch class brought into 0..11.
int WrapPitchClass(int value);

} // namespace orvanel
