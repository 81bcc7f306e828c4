// orvanel-cli practice: the practice log of an exercise.

#include "cli/ChoiceOptions.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "practice/PracticeSession.h"
#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"

#include <iostream>

namespace orvanel::cli {
namespace {

// Key and tempo are left out on purpose of the identity: sessions in different keys and at
// different tempos belong to one exercise.
PracticeExercise ExerciseOf(const GenerationParams& p) {
    return {p.ModeID, p.SchemaID, p.PatternID, p.InstrumentID};
}

bool ManyKeys(const Options& o) {
    return o.Flag("--circle") || o.Value("--tonics").has_value();
}

} // namespace

int RunPractice(const Args& args) {
    const Options o(args, "practice");
    if (!o.Words().empty())
        throw UsageError("practice takes no words");
    const bool played = o.Flag("--played");
    // Without --played these options would have no effect, so they are refused rather than
    // silently ignored.
    if (!played && (o.Value("--tempo") || o.Value("--tonic") || ManyKeys(o)))
        throw UsageError("the keys and the tempo are what --played records; give --played");
    TdmDB db(LibraryOption(o));
    const GenerationParams p = ChooseExercise(db, ReadRememberedSettings(db), GoOptionsFrom(o));
    const PracticeLog log = PracticeLog::Beside(db.Path());
    // With no keys and tempo 0 this entry only names the exercise for the report; it is never
    // recorded.
    PracticeEntry names = PlayedEntry(db, ExerciseOf(p), {}, false, 0);
    if (played) {
        const std::optional<int> tempo = o.Int("--tempo");
        if (tempo && (*tempo < kSlowestTempo || *tempo > kFastestTempo))
            throw UsageError("option --tempo takes " + std::to_string(kSlowestTempo) + " to " +
                             std::to_string(kFastestTempo));
        // Without --tempo the tempo of the chosen parameters is recorded.
        names = PlayedEntry(db, ExerciseOf(p), p.Tonics, ManyKeys(o), tempo.value_or(p.Tempo));
        // Recorded before the report reads the log, so the new session can appear in it.
        log.Record(names);
        std::cout << "recorded: " << KeysLabel(names.Keys) << " at " << names.Tempo << "\n";
    }
    std::cout << PracticeReport(names, log.EntriesOf(names.Exercise));
    return 0;
}

} // namespace orvanel::cli
