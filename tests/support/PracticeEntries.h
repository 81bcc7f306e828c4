#pragma once
// A practice-log entry of one session, as the tests fill logs with.

#include "practice/PracticeLog.h"

#include <string>
#include <vector>

namespace orvanel::test {

// Several keys make a circle. The names hold a character outside ASCII on purpose.
inline PracticeEntry Session(const PracticeExercise& exercise, std::vector<int> keys, int tempo,
                             std::string when = "2026-12-01 18:30") {
    PracticeEntry e;
    e.PlayedAt = std::move(when);
    e.Exercise = exercise;
    e.Scale = "Major";
    e.Mode = "Dorian";
    e.Schema = "Thirds";
    e.Instrument = "Flûte";
    e.Circle = keys.size() > 1;
    e.Keys = std::move(keys);
    e.Tempo = tempo;
    return e;
}

} // namespace orvanel::test
