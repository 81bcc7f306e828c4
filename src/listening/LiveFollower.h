#pragma once
// Follows the exercise while it is played: each heard note is judged the moment it comes (the
// expected note it fits best within the window; the notes it passes by are missed), and a note
// nobody played is missed once its window has gone by. A note heard at another pitch may be
// an extra one before the right note: when the next note heard fits better, the verdict is
// given again (the later verdict of a note replaces the earlier one) and the first is extra; a
// note heard again better (HeardNote::Revises) gives its verdict again, with no extra. What
// the live view shows as it happens; the take's full assessment afterwards may differ in rare
// crowded places.

#include "listening/Assessment.h"

#include <vector>

namespace orvanel {

class LiveFollower {
public:
    // offsetSeconds: the heard notes' clock at the start of the performance.
    explicit LiveFollower(const ExpectedPlay& play, double offsetSeconds = 0);

    // The verdicts a heard note decides: those of notes passed by, then its own (an extra
    // note's when it fits none).
    std::vector<NoteVerdict> Hear(const HeardNote& note);
    // The clock has reached seconds (the heard notes' clock): notes whose window has gone by
    // unplayed are missed.
    std::vector<NoteVerdict> Advance(double seconds);

    // Expected notes judged so far.
    std::size_t Judged() const { return next_; }

private:
    void Miss(std::size_t upTo, std::vector<NoteVerdict>& out);

    bool Revise(const HeardNote& note, double at, std::vector<NoteVerdict>& out);

    const ExpectedPlay& play_;
    double offset_;
    std::size_t next_ = 0; // the first expected note not judged yet
    // The last verdict when it was another pitch than expected, open to revision.
    bool doubtful_ = false;
    NoteVerdict doubt_;
    double doubtCost_ = 0;
};

} // namespace orvanel
