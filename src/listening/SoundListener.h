#pragma once
// Hears the notes of one instrument in sound, block by block as it comes (a live input) or
// all at once (a take): aubio's yin follows the pitch, and a note is told as soon as its pitch
// has held for a few analysis frames (a change of pitch without an attack, legato, starts a
// note too). Its start is then looked for back in the sound, where the energy at that pitch's
// own harmonics rose: slow attacks (flute, reeds, bowed strings) hold their pitch only long
// after they begin. Tuned for the exercise: only pitches within the range of its notes (and an
// octave around) count; a harmonic sounded first at an attack, or a reed's upper partial
// swaying within a note, is not a note of its own. Live, where the exercise's notes are known
// on the sound's clock, notes are told sooner (a verdict within 100 ms of the onset): the pitch
// expected, also when yin first hears it an octave or more low at a bowed or blown attack; and
// a wrong pitch held steadily well away from the one expected.

#include "listening/HeardNote.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace orvanel {

// A note the player is expected to play: when, on the sound's clock, and its concert pitch.
struct ExpectedPitch {
    double Time = 0;
    int Pitch = 0;
};

struct SoundListenerRange {
    int LowPitch = 36;  // lowest expected note
    int HighPitch = 96; // highest expected note
};

class SoundListener {
public:
    SoundListener(int sampleRate, SoundListenerRange range);
    ~SoundListener();
    SoundListener(const SoundListener&) = delete;
    SoundListener& operator=(const SoundListener&) = delete;

    // The notes the player is expected to play: the expected pitch, heard
    // near its time, is told sooner, its tuning taken for granted.
    void Expect(std::vector<ExpectedPitch> notes);

    // Mono samples in; the notes decided by them out (their times on the sound's clock, from
    // its first sample).
    std::vector<HeardNote> Feed(const float* samples, std::size_t count);
    // The sound's end: a note still being heard is decided.
    std::vector<HeardNote> Finish();

    // Seconds of sound fed so far.
    double Seconds() const;

private:
    struct Analysis;
    std::unique_ptr<Analysis> a_;
};

// Every note of a whole sound (expected: as SoundListener::Expect).
std::vector<HeardNote> HearNotes(const std::vector<float>& samples, int sampleRate,
                                 SoundListenerRange range,
                                 std::vector<ExpectedPitch> expected = {});

} // namespace orvanel
