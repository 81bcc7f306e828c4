/*
 * Builds the list of commands that the rest of orvanel-cli looks things up in: each entry pairs a
 * name and its Run function with the texts and options shown for it. MakeTable puts the list
 * together once, on the first call of CommandTable, and the same constant list is handed out from
 * then on. Commands that work on an exercise get their options from one shared list, to which
 * ExerciseOptionsAnd appends their own. FindCommand searches the finished table by name. The
 * entries hold string_views, so the texts behind them must live as long as the program, as string
 * literals do.
 */
#include "cli/CommandTable.h"

namespace orvanel::cli {

namespace {

// Kept as a constant because the exercise commands, library and practice all list it: one change
// of the wording reaches them all. The table holds copies made when it is first built.
const OptionInfo kLibrary{"--library", "FILE",
                          "The library file, of any name (default: the program's own)."};
// Shared by generate and biab, the commands here that deal with an installed Band-in-a-Box. The
// other exercise commands leave it out.
const OptionInfo kWinePrefix{"--wine-prefix", "DIR",
                             "On Linux: the Wine prefix Band-in-a-Box is installed in (default: "
                             "WINEPREFIX, else ~/.wine)."};

// The choices of the exercise: what generate, export and render take.
// folder: what the Band-in-a-Box folder is for.
std::vector<OptionInfo> ExerciseOptions(std::string_view folder) {
    // The order here is the order in which the options stand in the table. Fields go by position:
    // name, value, help, then the optional choices; an empty value marks a switch, such as
    // --circle. The choices are only what completion offers, not a full list of what is accepted:
    // --style offers the two metronomes but also takes a style file. --tonic names a key while
    // --tonics counts from 0, so Eb in the one is 3 in the other. The text in folder is kept as a
    // view, so pass a literal; a temporary string would leave the entry dangling.
    return {
        kLibrary,
        {"--biab-folder", "DIR", folder},
        {"--mode", "ID", "The mode to play (an ID that 'library' prints)."},
        {"--schema", "ID", "The schema that walks the scale."},
        {"--pattern", "ID", "The rhythm pattern."},
        {"--instrument", "ID", "The instrument: its range and tone."},
        {"--tonic",
         "NAME",
         "One scale on this tonic: C Db D Eb E F Gb G Ab A Bb B.",
         {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"}},
        {"--tonics", "N1,N2,...", "A circle of these tonics, 0 (C) to 11 (B), in order."},
        {"--circle", "", "The circle of tonics stored in the library."},
        {"--down-first", "", "Walk the scale down first, then up."},
        {"--chord-per-bar", "", "One chord on every bar."},
        {"--choruses", "N", "Choruses in Band-in-a-Box, 1 to 40."},
        {"--tempo", "N", "Tempo in beats per minute, 30 to 500."},
        {"--style",
         "metronome-3/4|metronome-4/4|FILE.STY",
         "A built-in metronome, or a style file of the Band-in-a-Box folder.",
         {"metronome-3/4", "metronome-4/4"}},
        {"--beats", "N", "Beats per bar of an external style (read from the style by default)."},
        {"--silence", "N", "Silent bars between two scales of a circle."},
        {"--accents", "A1,A2,A3,A4", "Velocities 1 to 127 of the metronome's four beats."},
        {"--timebase", "N", "Timebase of the metronome style."},
        {"--random-order", "", "Play the circle's keys in a new order, drawn now."},
        {"--seed", "N",
         "With --random-order or --mute-share: the draw to repeat (the command prints it)."},
        {"--weakest-first", "",
         "Start from the key with the lowest (clean) tempo in the practice log."},
        {"--ladder", "START:TARGET:STEP[:CHORUSES]",
         "This run only: climb from tempo START to TARGET by STEP every CHORUSES choruses "
         "(1 by default)."},
        {"--no-ladder", "",
         "This run only: one tempo throughout, whatever the practice "
         "settings say."},
        {"--mute-every", "N",
         "This run only: the metronome drops out in the last bar of every N bars (2 to 64)."},
        {"--mute-share", "PERCENT",
         "This run only: the metronome drops out in this share of the bars, drawn at random "
         "(1 to 100)."},
        {"--no-mute", "", "This run only: the metronome plays in every bar."}};
}

// The exercise's options followed by the command's own.
std::vector<OptionInfo> ExerciseOptionsAnd(std::string_view folder, std::vector<OptionInfo> own) {
    std::vector<OptionInfo> options = ExerciseOptions(folder);
    // Nothing is merged here: an own option with the name of a shared one would stand in the list
    // twice. That is why a command's additions must use names that ExerciseOptions does not have.
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

// For the files written without Band-in-a-Box: its folder only gives a style's beats per bar.
std::vector<OptionInfo> ExerciseOptionsAnd(std::vector<OptionInfo> own) {
    // Chosen when a call gives only the list of options, as export, render and assess do; generate
    // gives its own folder text because there the folder receives the song. The list was taken by
    // value, so it can be moved on without a copy.
    return ExerciseOptionsAnd("The Band-in-a-Box folder whose style file gives the beats per bar.",
                              std::move(own));
}

// Fields go by position: name, Run function, words, help, options, first words. To give first
// words, a command must also give its options, even when it has none, as completion does with an
// empty list. The commands between #ifdef and #endif exist only in builds that define the macro;
// elsewhere FindCommand gives nullptr for them, and their Run functions are not referred to, so
// such a build links without them.
std::vector<CommandInfo> MakeTable() {
    return {
        {"library",
         RunLibrary,
         "",
         "Print the library's categories, modes, schemas, patterns, instruments and settings.",
         {kLibrary}},
        {"generate", RunGenerate, "",
         "Write scales.sty (for a metronome) and Orvanel.mgu into the Band-in-a-Box folder (the "
         "remembered one, else the one Band-in-a-Box is found in); what is not given comes from "
         "the remembered settings.",
         ExerciseOptionsAnd("The Band-in-a-Box folder that receives the song.", {kWinePrefix})},
#ifdef ORVANEL_HAS_EXPORT
        {"export", RunExport, "",
         "Write the exercise's sheet music (MusicXML) and/or MIDI file; no Band-in-a-Box "
         "folder is needed.",
         ExerciseOptionsAnd({{"--musicxml", "FILE", "The MusicXML file to write."},
                             {"--midi", "FILE", "The MIDI file to write."}})},
        {"render", RunRender, "",
         "Play the exercise (count-in, melody, metronome, chords) through the synthesiser into "
         "a WAV or FLAC file, faster than real time.",
         ExerciseOptionsAnd(
             {{"--wav", "FILE", "The WAV file to write (or --flac)."},
              {"--flac", "FILE", "The FLAC file to write (or --wav)."},
              {"--sound-font", "FILE",
               "The General MIDI sound font (default: the SoundFont setting, or the system's)."}})},
#endif
#ifdef ORVANEL_HAS_LISTENING
        {"assess", RunAssess, "",
         "Assess a recorded take of the exercise note by note: a MIDI file or a sound file of "
         "one instrument. A note more than 50 ms off its time is early or late (at any tempo); "
         "more than 300 ms off, it is missed and the note heard is extra. Prints the figures "
         "of each key and chorus, then the mistakes.",
         ExerciseOptionsAnd(
             {{"--take", "FILE", "The take: FILE.mid, FILE.wav or FILE.flac (required)."},
              {"--from-start", "",
               "The take was recorded from the start of the preview: its clock is the "
               "exercise's (otherwise it is aligned by its first bars)."},
              {"--json", "", "Print the figures and the mistakes as JSON."},
              {"--played", "",
               "Also record the session and its figures per key in the practice log."}})},
#endif
        {"read-song", RunReadSong, "FILE", "Print the summary of a song file."},
        {"write-style",
         RunWriteStyle,
         "FILE",
         "Write a metronome style file.",
         {{"--accents", "A1,A2,A3,A4", "Velocities 1 to 127 of the four beats (required)."},
          {"--beats", "N", "Beats per bar (required)."},
          {"--timebase", "N", "Timebase of the style (required)."}}},
        {"style-beats", RunStyleBeats, "FILE", "Print the beats per bar of a style file."},
        {"scan-styles",
         RunScanStyles,
         "",
         "Add the styles of a Band-in-a-Box folder to a style catalogue.",
         {{"--biab-folder", "DIR", "The Band-in-a-Box folder to scan (required)."},
          {"--catalogue", "FILE", "The style catalogue to add to (required)."}}},
        {"styles",
         RunStyles,
         "",
         "Print the style tree of a Band-in-a-Box folder.",
         {{"--biab-folder", "DIR", "The Band-in-a-Box folder (required)."},
          {"--catalogue", "FILE",
           "The style catalogue (default: bb_styles.dat beside the library)."}}},
        {"biab",
         RunBiab,
         "locate | load FILE | play | stop | tempo [up|down]",
         "Drive Band-in-a-Box: find it, load a song, play, stop, or read or step the tempo (on "
         "Linux through Wine).",
         {kWinePrefix},
         {"locate", "load", "play", "stop", "tempo"}},
        {"practice",
         RunPractice,
         "",
         "Print the best tempo in each key and the history of the exercise, from "
         "NAME-practice.db beside the library NAME.tdb; what is not given comes from the "
         "remembered settings.",
         {kLibrary,
          {"--mode", "ID", "The mode played."},
          {"--schema", "ID", "The schema played."},
          {"--pattern", "ID", "The rhythm pattern played."},
          {"--instrument", "ID", "The instrument played."},
          {"--played", "", "First record that the exercise was played."},
          {"--tempo", "N", "With --played: the tempo reached, 30 to 500."},
          {"--tonic",
           "NAME",
           "With --played: the key played.",
           {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"}},
          {"--tonics", "N1,N2,...", "With --played: the keys of the circle played, in order."},
          {"--circle", "", "With --played: the stored circle was played."}}},
        {"completion",
         RunCompletion,
         "bash",
         "Print the bash completion script of orvanel-cli.",
         {},
         {"bash"}},
    };
}

} // namespace

// Callers may keep the reference, and pointers to its entries, until the program ends: the table
// is never changed or rebuilt after the first call.
const std::vector<CommandInfo>& CommandTable() {
    // A local static is initialised once, on the first call, even when several threads arrive
    // together. MakeTable copies kLibrary and kWinePrefix, so that first call belongs after the
    // start-up initialisation of this file's constants, not in the initialiser of a global
    // elsewhere.
    static const std::vector<CommandInfo> table = MakeTable();
    return table;
}

// The name must match exactly, including case: "Export" or "exp" does not find "export". The
// pointer leads into the static table, so the caller must not delete it.
const CommandInfo* FindCommand(std::string_view name) {
    for (const CommandInfo& c : CommandTable())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace orvanel::cli
