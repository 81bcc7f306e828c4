/*
 * Builds log entries for played exercises and turns entries into text. PlayedEntry looks up the
 * current names in the library, and the other functions need just the entry, so they work without
 * the database. PracticeReport joins the title, the best tempi, the weakest key and the history.
 */
#include "practice/PracticeSession.h"

#include "music/Pitch.h"
#include "practice/KeyOrder.h"
#include "store/LibraryStore.h"

#include <iomanip>
#include <numeric>
#include <sstream>

namespace orvanel {

PracticeEntry PlayedEntry(TdmDB& db, const PracticeExercise& exercise, std::vector<int> keys,
                          bool circle, int tempo) {
    PracticeEntry e;
    e.PlayedAt = PracticeTimeNow();
    e.Exercise = exercise;
    // A row that is not found leaves its name empty rather than failing, and the scale can be
    // found only through the mode's category. ExerciseTitle leaves out empty names.
    if (const auto mode = db.Modes().Find(exercise.ModeID)) {
        e.Mode = mode->Name;
        if (const auto scale = db.ModeCategs().Find(mode->Category))
            e.Scale = scale->Name;
    }
    if (const auto schema = db.Schemas().Find(exercise.SchemaID))
        e.Schema = schema->Name;
    if (const auto instrument = db.Instruments().Find(exercise.InstrumentID))
        e.Instrument = instrument->Name;
    e.Keys = std::move(keys);
    e.Circle = circle;
    e.Tempo = tempo;
    return e;
}

std::optional<double> RightPercentOf(const PracticeEntry& e) {
    int notes = 0, right = 0;
    // Summing first weights each figure by its notes: 8 of 10 and 45 of 90 give 53 percent, not
    // the 65 percent that averaging 80 and 50 would.
    for (const KeyPlayFigures& f : e.Figures) {
        notes += f.Notes;
        right += f.Right;
    }
    if (notes == 0)
        return std::nullopt;
    return 100.0 * right / notes;
}

std::string KeysLabel(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys)
        if (k >= 0 && k < kPitchClasses)
            text +=
                (text.empty() ? "" : " ") + std::string(TonicNames[static_cast<std::size_t>(k)]);
    return text;
}

std::string ExerciseTitle(const PracticeEntry& names) {
    std::string title;
    // The space joins scale and mode only when both exist, so a missing one leaves no stray blank
    // or separator.
    for (const std::string& part :
         {names.Scale + (names.Scale.empty() || names.Mode.empty() ? "" : " ") + names.Mode,
          names.Schema, names.Instrument})
        if (!part.empty())
            title += (title.empty() ? "" : " - ") + part;
    return title;
}

std::string PracticeReport(const PracticeEntry& names, const std::vector<PracticeEntry>& history) {
    std::ostringstream out;
    out << ExerciseTitle(names) << "\nBest tempo in each key:\n";
    const KeyTempi best = BestTempi(history);
    for (int key = 0; key < kPitchClasses; ++key) {
        const auto& tempo = best[static_cast<std::size_t>(key)];
        out << "  " << std::left << std::setw(3) << TonicNames[static_cast<std::size_t>(key)]
            << (tempo ? std::to_string(*tempo) : "never played") << "\n";
    }
    // The report ranks all the keys by plain best tempo, so the first key never played is named as
    // the weakest.
    std::vector<int> all(kPitchClasses);
    std::iota(all.begin(), all.end(), 0);
    if (const auto weakest = WeakestKey(all, best))
        out << "Weakest key: " << TonicNames[static_cast<std::size_t>(*weakest)] << "\n";
    out << "History (" << history.size() << "):\n";
    // The left alignment set for the key table stays in force on the stream, so the tempo column
    // needs std::right again; setw covers just the next item. The history keeps the order it was
    // passed in.
    for (const PracticeEntry& e : history)
        out << "  " << e.PlayedAt << "  " << std::setw(4) << std::right << e.Tempo << "  "
            << (e.Circle ? "circle " : "") << KeysLabel(e.Keys) << "\n";
    return out.str();
}

} // namespace orvanel
