#pragma once
// What the player of an instrument reads: the distance from the sounding pitches to the
// written ones, and the clef of the written range.

namespace orvanel {

enum class ClefKind { Treble, Treble8vb, Bass, Bass8vb };

struct WrittenPart {
    int Offset = 0;   // semitones added to a sounding pitch to give the written one
    int Diatonic = 0; // letters between them (within the octave)
    ClefKind Clef = ClefKind::Treble;
};

// An instrument in C reads what sounds, under the clef its range fits (an octave clef for the
// ranges between the treble and bass staves, such as the guitar's or a tenor voice). An
// instrument of another tone reads treble clef, its pitches raised by the interval it sounds
// below its written notes, and by octaves until its written range sits in the treble staff.
WrittenPart WrittenPartFor(int tone, int minRange, int maxRange);

} // namespace orvanel
