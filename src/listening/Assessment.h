#pragma once
// Each expected note's verdict: the notes heard are aligned with the expected ones in time
// order (a note may be missed, a heard note may be extra), preferring the alignment whose
// pitches and times agree best. Pitches are compared at concert pitch.

#include "listening/ExpectedNotes.h"
#include "listening/HeardNote.h"

#include <string_view>
#include <vector>

namespace orvanel {

enum class Verdict { Right, Wrong, Octave, Missed, Early, Late, Extra };

std::string_view VerdictName(Verdict v); // "right", "wrong", "octave", "missed", ...

// A note played more than this off its time is early or late (the same at every tempo).
inline constexpr double kOnTimeMs = 50;
// Further off than this, a note is not the expected one: that one is missed, this one extra.
inline constexpr double kMatchWindowMs = 300;
// A heard pitch within this many semitones of a note is that note (sound is never exact).
inline constexpr double kPitchTolerance = 0.5;

struct NoteVerdict {
    Verdict Kind = Verdict::Missed;
    int Note = -1;          // index of the expected note; -1 for an extra note
    int Heard = -1;         // index of the heard note; -1 for a missed one
    double HeardPitch = -1; // -1 when nothing was heard
    double OffsetMs = 0;    // heard time minus expected time (0 when missed)
    long Tick = 0;          // where it lies in the performance
};

struct Assessment {
    std::vector<NoteVerdict> Notes;  // one per expected note, in order
    std::vector<NoteVerdict> Extras; // heard notes that match no expected note
};

// offsetSeconds: the take's clock at the start of the performance.
Assessment Assess(const ExpectedPlay& play, const std::vector<HeardNote>& heard,
                  double offsetSeconds = 0);

// How badly a heard note fits an expected one (0: its pitch, on time); a heard note further
// off than the window fits none.
double MatchCost(int expectedPitch, double heardPitch, double offsetMs);

// The verdict of one note heard at pitch heardPitch, offsetMs off the expected one.
Verdict JudgeNote(int expectedPitch, double heardPitch, double offsetMs);

} // namespace orvanel
