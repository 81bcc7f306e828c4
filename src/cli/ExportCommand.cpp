// orvanel-cli export: the sheet music and MIDI file of the chosen exercise.

#include "cli/ChoiceOptions.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/ExerciseReport.h"
#include "export/ExerciseExport.h"
#include "store/LibraryStore.h"

namespace orvanel::cli {

int RunExport(const Args& args) {
    const Options o(args, "export");
    if (!o.Words().empty())
        throw UsageError("export takes no words");
    ExportTargets targets;
    // An option that is not given becomes an empty path, the mark for "do not write this one" that
    // the check below and PrintWrittenExercise both go by.
    targets.MusicXml = o.Value("--musicxml").value_or("");
    targets.Midi = o.Value("--midi").value_or("");
    // Checked before the library is opened, so a call with no output fails early.
    if (targets.MusicXml.empty() && targets.Midi.empty())
        throw UsageError("export needs --musicxml FILE, --midi FILE or both");
    TdmDB db(LibraryOption(o));
    // False where generate passes true: export writes to its own targets, not into the
    // Band-in-a-Box folder.
    const GoChoice go = ChooseFromOptions(o, db, false);
    const Exercise e = ExportExercise(db, go.Params, go.Practice, targets);
    PrintWrittenExercise({targets.MusicXml, targets.Midi}, e, KeysLine(go));
    return 0;
}

} // namespace orvanel::cli
