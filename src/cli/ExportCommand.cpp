// orvanel-cli export: the sheet music and MIDI file of the chosen exercise.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/ExerciseReport.h"
#include "cli/GoChoice.h"
#include "cli/Selection.h"
#include "export/ExerciseExport.h"
#include "store/LibraryStore.h"


namespace orvanel::cli {

int RunExport(const Args& args) {
    const Options o(args, "export");
    if (!o.Words().empty())
        throw UsageError("export takes no words");
    ExportTargets targets;
    targets.MusicXml = o.Value("--musicxml").value_or("");
    targets.Midi = o.Value("--midi").value_or("");
    if (targets.MusicXml.empty() && targets.Midi.empty())
        throw UsageError("export needs --musicxml FILE, --midi FILE or both");
    TdmDB db(LibraryOption(o));
    GoChoice go = GoChoiceFromOptions(o, db, false);
    const std::optional<std::string> keys = ApplyKeyOrderOptions(o, db, go.params);
    const Exercise e = ExportExercise(db, go.params, targets);
    PrintWrittenExercise({targets.MusicXml, targets.Midi}, e, keys);
    return 0;
}

} // namespace orvanel::cli
