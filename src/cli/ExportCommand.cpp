// orvanel-cli export: the sheet music and MIDI file of the chosen exercise.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GoChoice.h"
#include "export/ExerciseExport.h"
#include "store/LibraryStore.h"

#include <iostream>

namespace orvanel::cli {

int RunExport(const Args& args) {
    std::vector<std::string> valued = kGoValuedOptions;
    valued.insert(valued.end(), {"--musicxml", "--midi"});
    const Options o(args, valued, kGoFlagOptions);
    if (!o.Words().empty())
        throw UsageError("export takes no words");
    ExportTargets targets;
    targets.MusicXml = o.Value("--musicxml").value_or("");
    targets.Midi = o.Value("--midi").value_or("");
    if (targets.MusicXml.empty() && targets.Midi.empty())
        throw UsageError("export needs --musicxml FILE, --midi FILE or both");
    TdmDB db(LibraryFolderOption(o));
    const Exercise e = ExportExercise(db, GoChoiceFromOptions(o, db, false).params, targets);
    for (const auto& file : {targets.MusicXml, targets.Midi})
        if (!file.empty())
            std::cout << "wrote " << file.string() << "\n";
    std::cout << e.Title << ": " << e.Song.Bars << " bars, " << e.Song.Notes << " notes\n";
    return 0;
}

} // namespace orvanel::cli
