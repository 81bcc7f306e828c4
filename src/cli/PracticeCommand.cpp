// orvanel-cli practice, and the order of the keys that generate plays.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Selection.h"
#include "practice/KeyOrder.h"
#include "practice/PracticeSession.h"
#include "practice/PracticeSettings.h"
#include "practice/SeededDraw.h"
#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"

#include <iostream>

namespace orvanel::cli {
namespace {

PracticeExercise ExerciseOf(const GenerationParams& p) {
    return {p.ModeID, p.SchemaID, p.PatternID, p.InstrumentID};
}

bool ManyKeys(const Options& o) {
    return o.Flag("--circle") || o.Value("--tonics").has_value();
}

} // namespace

std::optional<std::string> ApplyKeyOrderOptions(const Options& o, TdmDB& db, GenerationParams& p) {
    const bool circle = ManyKeys(o);
    KeyOrderChoice choice;
    choice.RandomOrder =
        circle && (o.Flag("--random-order") || (o.Flag("--circle") && LoadCircle(db).RandomOrder));
    const std::optional<int> seed = o.Int("--seed");
    if (seed && !choice.RandomOrder)
        throw UsageError("option --seed repeats a random order of keys: give it with --circle "
                         "(or --tonics) and --random-order");
    if (seed && *seed < 0)
        throw UsageError("option --seed takes a number 0 or more");
    // A drawn seed is kept short, so that it can be typed back with --seed.
    choice.Seed = seed ? static_cast<std::uint64_t>(*seed) : FreshSeed() % 1000000;
    const bool weakestFirst = o.Flag("--weakest-first") || ReadPracticeSettings(db).WeakestFirst;
    if (weakestFirst)
        choice.Weakest = BestTempi(PracticeLog::Beside(db.Path()).EntriesOf(ExerciseOf(p)));
    if (!choice.RandomOrder && !weakestFirst)
        return std::nullopt;
    p.Tonics = KeysToPlay(p.Tonics, circle, choice);
    std::string line = "keys: " + KeysLabel(p.Tonics);
    if (choice.RandomOrder)
        line += " (seed " + std::to_string(choice.Seed) + ")";
    return line;
}

int RunPractice(const Args& args) {
    const Options o(args, "practice");
    if (!o.Words().empty())
        throw UsageError("practice takes no words");
    const bool played = o.Flag("--played");
    if (!played && (o.Value("--tempo") || o.Value("--tonic") || ManyKeys(o)))
        throw UsageError("the keys and the tempo are what --played records; give --played");
    TdmDB db(LibraryOption(o));
    GenerationParams p = ChosenRows(o, db);
    const PracticeLog log = PracticeLog::Beside(db.Path());
    PracticeEntry names = PlayedEntry(db, ExerciseOf(p), {}, false, 0);
    if (played) {
        ApplyTonicOptions(o, db, p);
        const std::optional<int> tempo = o.Int("--tempo");
        if (tempo && (*tempo < kSlowestTempo || *tempo > kFastestTempo))
            throw UsageError("option --tempo takes " + std::to_string(kSlowestTempo) + " to " +
                             std::to_string(kFastestTempo));
        names = PlayedEntry(db, ExerciseOf(p), p.Tonics, ManyKeys(o), tempo.value_or(p.Tempo));
        log.Record(names);
        std::cout << "recorded: " << KeysLabel(names.Keys) << " at " << names.Tempo << "\n";
    }
    std::cout << PracticeReport(names, log.EntriesOf(names.Exercise));
    return 0;
}

} // namespace orvanel::cli
