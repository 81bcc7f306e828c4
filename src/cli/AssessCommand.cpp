// orvanel-cli assess: a recorded take of the exercise, note by note.

#include "cli/ChoiceOptions.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "export/ExerciseExport.h"
#include "listening/LogFigures.h"
#include "listening/Take.h"
#include "performance/Performance.h"
#include "practice/PracticeSession.h"
#include "store/LibraryStore.h"

#include <algorithm>
#include <iostream>

namespace orvanel::cli {

namespace {

// The session in the practice log with its figures, at the fastest tempo it was played.
void RecordListened(const Options& o, TdmDB& db, const Exercise& e, const TakeReport& report) {
    int tempo = 0;
    for (const KeyFigures& k : report.Keys)
        tempo = std::max(tempo, k.Tempo);
    const bool circle = o.Flag("--circle") || o.Value("--tonics").has_value();
    PracticeEntry entry = PlayedEntry(
        db, {e.Params.ModeID, e.Params.SchemaID, e.Params.PatternID, e.Params.InstrumentID},
        e.Params.Tonics, circle, tempo > 0 ? tempo : e.Params.Tempo);
    entry.Figures = LogFigures(report.Keys);
    PracticeLog::Beside(db.Path()).Record(entry);
    if (!o.Flag("--json"))
        std::cout << "recorded: " << KeysLabel(entry.Keys) << " at " << entry.Tempo << "\n";
}

} // namespace

int RunAssess(const Args& args) {
    const Options o(args, "assess");
    if (!o.Words().empty())
        throw UsageError("assess takes no words");
    const auto take = o.Value("--take");
    if (!take)
        throw UsageError("assess needs --take FILE.wav|FILE.mid");
    TdmDB db(LibraryOption(o));
    // Muted bars drawn at random are drawn again from the same seed (--seed).
    const GoChoice go = ChooseFromOptions(o, db, false);
    const Exercise e = BuildExercise(db, go.Params);
    const ExpectedPlay play(
        BuildPerformance(e.Inputs, e.Params, e.Song, PracticePerformance(go.Practice, e)));
    const TakeReport report = AssessTake(play, ReadTake(*take, play), o.Flag("--from-start"));
    std::cout << (o.Flag("--json") ? TakeReportJson(report) : TakeReportText(report));
    if (o.Flag("--played"))
        RecordListened(o, db, e, report);
    return 0;
}

} // namespace orvanel::cli
