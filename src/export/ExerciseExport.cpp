/*
 * Turns the generator's choices into an exercise and from there into MusicXML and MIDI files.
 * BuildExercise loads the inputs, builds the song and names it; ScoreOf and PracticeScoreOf derive
 * the sheet music from that Exercise, and PracticePerformance derives the options for playing it.
 * ExportExercise joins these steps and writes files only after all the requested contents exist in
 * memory. The exported sheet music is the plain score, while the MIDI follows the practice run.
 */
#include "export/ExerciseExport.h"

#include "biabfiles/FileBytes.h"
#include "export/MidiFile.h"
#include "export/MusicXml.h"
#include "music/NoteValues.h"
#include "notation/ScoreBuild.h"
#include "performance/Performance.h"
#include "practice/PracticeError.h"
#include "practice/PracticePlan.h"
#include "practice/PracticeSettings.h"
#include "store/LibraryStore.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace orvanel {

namespace {

constexpr const char* kDash = " \xE2\x80\x94 "; // em dash between the parts of the title

// "Eighths", "Staccato quarters" for a pattern of one repeated value, else its values in
// order ("Dotted Eighth, Sixteenth").
std::string PatternName(const Bytes& values) {
    static constexpr const char* kPlurals[] = {"whole notes", "half notes", "quarters",
                                               "eighths",     "sixteenths", "triplets"};
    static constexpr const char* kKinds[] = {"", "Dotted ", "Staccato ", "Slurred "};
    // Values below 24 form four groups of six: the quotient by 6 picks the kind and the remainder
    // the length. A pattern of only 13s gives 13 / 6 = 2 and 13 % 6 = 1, hence "Staccato half
    // notes". Empty patterns and values from 24 up take the list below.
    const bool repeated = !values.empty() && values.front() < 24 &&
                          std::all_of(values.begin(), values.end(),
                                      [&](std::uint8_t v) { return v == values.front(); });
    if (repeated) {
        std::string name = std::string(kKinds[values.front() / 6]) + kPlurals[values.front() % 6];
        // Plain values have an empty kind, so the name would otherwise start in lower case:
        // "eighths" becomes "Eighths".
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    }
    std::string name;
    for (std::uint8_t v : values) {
        // The bound is checked before the cast, so InPalette sees only values below
        // kNoteTypeCount. Skipped values leave no stray comma, because the separator depends on
        // the name built so far.
        if (v >= kNoteTypeCount || !InPalette(static_cast<TNoteType>(v)))
            continue;
        name += (name.empty() ? "" : ", ") + std::string(PaletteHint(static_cast<TNoteType>(v)));
    }
    return name;
}

std::string ExerciseTitle(TdmDB& db, const GenerationParams& p) {
    std::string title = db.Modes().Find(p.ModeID)->Name;
    title += kDash + db.Schemas().Find(p.SchemaID)->Name;
    title += kDash + PatternName(db.Rhythms().Find(p.PatternID)->Data);
    return title;
}

} // namespace

Exercise BuildExercise(TdmDB& db, const GenerationParams& params) {
    Exercise e;
    e.Params = params;
    e.Inputs = LoadSongInputs(db, params);
    e.Song = BuildSong(e.Inputs, params);
    e.Title = ExerciseTitle(db, params);
    // A negative InstrumentID means that no instrument was chosen; an id that is not found falls
    // back to "Melody" in the same way.
    auto instrument =
        params.InstrumentID >= 0 ? db.Instruments().Find(params.InstrumentID) : std::nullopt;
    e.PartName = instrument ? instrument->Name : "Melody";
    return e;
}

Exercise ExportExercise(TdmDB& db, const GenerationParams& params, const PracticeRun& run,
                        const ExportTargets& targets) {
    Exercise e = BuildExercise(db, params);
    std::string xml, midi;
    if (!targets.MusicXml.empty())
        xml = MusicXmlText(ScoreOf(e));
    // PracticePerformance may throw PracticeError for bad settings. As this happens before the
    // first ReplaceFileBytes, no target is changed then, and without a MIDI target the settings
    // are not examined at all.
    if (!targets.Midi.empty())
        midi = MidiFileBytes(
            BuildPerformance(e.Inputs, e.Params, e.Song, PracticePerformance(run, e)), e.Title);
    if (!targets.MusicXml.empty())
        ReplaceFileBytes(targets.MusicXml, xml);
    if (!targets.Midi.empty())
        ReplaceFileBytes(targets.Midi, midi);
    return e;
}

Score ScoreOf(const Exercise& e) {
    return BuildScore(e.Inputs, e.Params, e.Song, e.Title, e.PartName);
}

Score PracticeScoreOf(const PracticeRun& run, const Exercise& e, std::string mutedText) {
    Score score = ScoreOf(e);
    try {
        // PlanPractice runs before the score is moved from, so when it refuses the settings the
        // catch still has the complete plain score to return.
        const PracticePlan plan =
            PlanPractice(run.Settings, e.Params.Tempo, e.Params.Choruses, e.Song.Bars, run.Seed);
        return PracticeScore(std::move(score), plan.ChorusTempi, plan.MutedBars,
                             std::move(mutedText));
    } catch (const PracticeError&) {
        return score; // the practice options say what is wrong where they are set
    }
}

PerformanceOptions PracticePerformance(const PracticeRun& run, const Exercise& e) {
    PerformanceOptions o;
    // The plan is requested with the same arguments as in PracticeScoreOf, the seed included, so
    // that the sheet and the sound describe the same run.
    const PracticePlan plan =
        PlanPractice(run.Settings, e.Params.Tempo, e.Params.Choruses, e.Song.Bars, run.Seed);
    o.ChorusTempos = plan.ChorusTempi;
    // The count-in length is the default one of PerformanceOptions, as nothing has changed it
    // here; the muted bar numbers are worked out with it in view.
    o.MutedMetronomeBars = MutedBarNumbers(plan, o.CountInBars);
    return o;
}

} // namespace orvanel
