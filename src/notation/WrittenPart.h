#pragma once
// What the player of an instrument reads: the distance from the sounding pitches to the
// written ones, and the clef of the written range.

namespace orvanel {

// Treble8va reads an octave higher than the treble clef: only for the high bars of a part.
enum class ClefKind { Treble, Treble8vb, Bass, Bass8vb, Treble8va };

struct WrittenPart {
    int Offset = 0;                   // semitones added to a sounding pitch to give the written one
    int Diatonic = 0;                 // letters between them (within the octave)
    ClefKind Clef = ClefKind::Treble; // in a score: the clef it begins with
};

// An instrument in C reads what sounds, under the clef its range fits (an octave clef for the
// ranges between the treble and bass staves, such as the guitar's or a tenor voice). An
// instrument of another tone reads treble clef, its pitches raised by the interval it sounds
// below its written notes, and by octaves until its written range sits in the treble staff.
WrittenPart WrittenPartFor(int tone, int minRange, int maxRange);

// Ledger lines a written note (its letter 0..6 from C, and octave) needs under a clef: 0 on the
// staff, counted above or below it.
int LedgerLines(ClefKind clef, int letter, int octave);

// The most ledger lines a part is written with; a bar that would need more takes another clef.
inline constexpr int kMostLedgerLines = 3;

// The clef for a written note, reading on from the clef of the note before: that clef while the
// note fits it, else the part's own clef when the note fits that, else the treble, bass, low
// bass or high treble clef that needs fewest ledger lines.
ClefKind ClefForNote(ClefKind partClef, ClefKind current, int letter, int octave);

} // namespace orvanel
