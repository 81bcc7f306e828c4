// orvanel-cli render: the exercise played by the synthesiser into a sound file.

#include "audio/AudioRender.h"
#include "audio/SoundFont.h"
#include "cli/ChoiceOptions.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/ExerciseReport.h"
#include "export/ExerciseExport.h"
#include "performance/Performance.h"
#include "store/LibraryStore.h"

namespace orvanel::cli {

int RunRender(const Args& args) {
    const Options o(args, "render");
    // Comes before the checks of words and options, so if it throws, its error is the one the user
    // sees.
    CheckRenderAvailable();
    if (!o.Words().empty())
        throw UsageError("render takes no words");
    const auto wav = o.Value("--wav"), flac = o.Value("--flac");
    // Equal means both given or neither, so exactly one passes; the choice of file and format
    // below relies on that.
    if (wav.has_value() == flac.has_value())
        throw UsageError("render needs either --wav FILE or --flac FILE");
    TdmDB db(LibraryOption(o));
    // The option wins over the setting, though value_or's argument is evaluated either way, so the
    // setting is read even when --sound-font is given. The font is checked before the exercise is
    // built.
    const std::filesystem::path soundFont =
        CheckedSoundFont(o.Value("--sound-font").value_or(SoundFontSetting(db).string()));
    const GoChoice go = ChooseFromOptions(o, db, false);
    const Exercise e = BuildExercise(db, go.Params);
    const std::filesystem::path file = wav ? *wav : *flac;
    RenderPerformance(
        BuildPerformance(e.Inputs, e.Params, e.Song, PracticePerformance(go.Practice, e)),
        soundFont, file, wav ? AudioFileFormat::Wav : AudioFileFormat::Flac);
    PrintWrittenExercise({file}, e, KeysLine(go));
    return 0;
}

} // namespace orvanel::cli
