// orvanel-cli export: the sheet music and MIDI file of the chosen exercise.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GoChoice.h"
#include "cli/Selection.h"
#include "export/ExerciseExport.h"
#include "store/LibraryStore.h"

#include <iostream>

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
    TdmDB db(LibraryFolderOption(o));
    GoChoice go = GoChoiceFromOptions(o, db, false);
    const std::optional<std::string> keys = ApplyKeyOrderOptions(o, db, go.params);
    const Exercise e = ExportExercise(db, go.params, targets);
    for (const auto& file : {targets.MusicXml, targets.Midi})
        if (!file.empty())
            std::cout << "wrote " << file.string() << "\n";
    std::cout << e.Title << ": " << e.Song.Bars << " bars, " << e.Song.Notes << " notes\n";
    if (keys)
        std::cout << *keys << "\n";
    return 0;
}

} // namespace orvanel::cli
