#pragma once
// Pitch classes: 0..11 semitones above C. Pitches are MIDI note numbers (60 is middle C).

#include <array>
#include <optional>
#include <string_view>

namespace orvanel {

inline constexpr int kPitchClasses = 12;

// Names of tonics, instrument tones and chord roots, indexed by pitch class.
inline constexpr std::array<std::string_view, kPitchClasses> TonicNames = {
    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

// A pitch class named as a part in that key signature writes it (fifths: sharps above 0, flats
// below): the black keys are sharps in a sharp key, flats otherwise ("F#" in G, "Gb" in Db).
std::string_view PitchClassName(int pitchClass, int fifths);

// Pitch class of a tonic name ("C", "Db", ... "B"), exact match; nothing for other texts.
std::optional<int> TonicFromName(std::string_view name);

// Song time: 120 ticks to the quarter note.
inline constexpr int kTicksPerBeat = 120;

} // namespace orvanel
