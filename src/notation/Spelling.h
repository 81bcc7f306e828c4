#pragma once
// Note names as a musician writes them: the key signature of a scale and the letter and
// accidental of each of its pitches.

#include "generator/ScaleBuild.h"

#include <array>
#include <string>

namespace orvanel {

// A letter (0..6 for C D E F G A B) and its alteration in semitones (-2..2).
struct NoteName {
    int Letter = 0;
    int Alter = 0;
    bool operator==(const NoteName&) const = default;
};

// A written pitch: its name and octave (octave 4 starts at middle C).
struct WrittenPitch {
    NoteName Name;
    int Octave = 4;
    bool operator==(const WrittenPitch&) const = default;
};

// How the notes of one scale on one tonic are written.
struct ScaleSpelling {
    int Fifths = 0; // key signature: sharps above 0, flats below
    NoteName Tonic;
    std::array<NoteName, 12> ByPitchClass; // the scale's pitch classes as the scale names them
};

// Semitones above C of a letter without accidental.
int LetterPitchClass(int letter);

// "C", "F#", "Bb", "Ebb"...
std::string NoteNameText(const NoteName& name);

// Position on the circle of fifths of a name (C 0, G 1, F -1, Bb -2, ...).
int FifthsOf(const NoteName& name);

// The spelling of a scale given by its steps on a tonic pitch class. A mode of the major scale
// takes its parent major key's signature; another scale has no signature. A seven-note scale
// uses each letter once; the tonic's name from TonicNames is kept unless the enharmonic name
// gives a more readable key (no key beyond six sharps or flats, fewer double accidentals).
ScaleSpelling SpellScale(const StepList& steps, int tonicPitchClass);

// The written pitch of a MIDI pitch in a spelled scale.
WrittenPitch Spell(const ScaleSpelling& spelling, int pitch);

// The alteration the key signature gives a letter.
int SignatureAlter(int fifths, int letter);

} // namespace orvanel
