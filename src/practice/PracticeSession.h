#pragma once
// What the window's "Played it" and Practice window and orvanel-cli's practice command share:
// the entry of the exercise just played, and the log of an exercise as text.

#include "practice/PracticeLog.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanel {

class TdmDB;

// The entry for the exercise played now, with the library's names of its rows (empty for a
// row that no longer exists) and the local time.
PracticeEntry PlayedEntry(TdmDB& db, const PracticeExercise& exercise, std::vector<int> keys,
                          bool circle, int tempo);

// The share of notes right over the keys listened to in the entry; nothing when not listened.
std::optional<double> RightPercentOf(const PracticeEntry& e);

// "C", or the keys of a circle one blank apart: "C F Bb".
std::string KeysLabel(const std::vector<int>& keys);

// The exercise in words: "Major Ionian - Plain - Flute".
std::string ExerciseTitle(const PracticeEntry& names);

// The best tempo in each key, the weakest key and the history of one exercise, as text.
std::string PracticeReport(const PracticeEntry& names, const std::vector<PracticeEntry>& history);

} // namespace orvanel
