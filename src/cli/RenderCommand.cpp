// orvanel-cli render: the exercise played by the synthesiser into a sound file.

#include "audio/AudioRender.h"
#include "audio/SoundFont.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/ExerciseReport.h"
#include "cli/GoChoice.h"
#include "cli/Selection.h"
#include "export/ExerciseExport.h"
#include "performance/Performance.h"
#include "store/LibraryStore.h"

#include <random>

namespace orvanel::cli {

int RunRender(const Args& args) {
    const Options o(args, "render");
    if (!o.Words().empty())
        throw UsageError("render takes no words");
    const auto wav = o.Value("--wav"), flac = o.Value("--flac");
    if (wav.has_value() == flac.has_value())
        throw UsageError("render needs either --wav FILE or --flac FILE");
    TdmDB db(LibraryOption(o));
    const std::filesystem::path soundFont =
        CheckedSoundFont(o.Value("--sound-font").value_or(SoundFontSetting(db).string()));
    GoChoice go = GoChoiceFromOptions(o, db, false);
    const std::optional<std::string> keys = ApplyKeyOrderOptions(o, db, go.params);
    const Exercise e = BuildExercise(db, go.params);
    const std::filesystem::path file = wav ? *wav : *flac;
    RenderPerformance(BuildPerformance(e.Inputs, e.Params, e.Song,
                                       PracticePerformance(db, e, std::random_device{}())),
                      soundFont, file,
                      wav ? AudioFileFormat::Wav : AudioFileFormat::Flac);
    PrintWrittenExercise({file}, e, keys);
    return 0;
}

} // namespace orvanel::cli
