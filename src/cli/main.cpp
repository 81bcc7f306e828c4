// orvanel-cli: the program's operations without a window.

#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include <cstring>
#include <iostream>

namespace {

using namespace orvanel::cli;

struct Command {
    const char* name;
    int (*run)(const Args&);
};

constexpr Command kCommands[] = {
    {"library", RunLibrary},         {"generate", RunGenerate},   {"export", RunExport},
    {"render", RunRender},           {"read-song", RunReadSong},
    {"write-style", RunWriteStyle},  {"style-beats", RunStyleBeats},
    {"scan-styles", RunScanStyles},  {"styles", RunStyles},       {"biab", RunBiab},
};

const char* kUsage =
    R"(usage: orvanel-cli COMMAND [OPTIONS]

Commands:
  library [--library FILE]
      Print the library's categories, modes, schemas, patterns, instruments and settings.
  generate [--library FILE] [--biab-folder DIR] [--mode ID] [--schema ID] [--pattern ID]
           [--instrument ID] [--tonic NAME | --tonics N1,N2,... | --circle] [--down-first]
           [--chord-per-bar] [--choruses N] [--tempo N]
           [--style metronome-3/4|metronome-4/4|FILE.STY] [--beats N] [--silence N]
           [--accents A1,A2,A3,A4] [--timebase N]
      Write scales.sty (for a metronome) and Orvanel.mgu into the Band-in-a-Box folder.
  export [the options of generate] [--musicxml FILE] [--midi FILE]
      Write the exercise's sheet music (MusicXML) and/or MIDI file; no Band-in-a-Box
      folder is needed.
  render [the options of generate] (--wav FILE | --flac FILE) [--sound-font FILE]
      Play the exercise (count-in, melody, metronome, chords) through the synthesiser into
      a sound file, faster than real time.
  read-song FILE
      Print the summary of a song file.
  write-style FILE --accents A1,A2,A3,A4 --beats N --timebase N
      Write a metronome style file.
  style-beats FILE
      Print the beats per bar of a style file.
  scan-styles --biab-folder DIR --catalogue FILE
      Add the styles of a Band-in-a-Box folder to a style catalogue.
  styles --biab-folder DIR [--catalogue FILE]
      Print the style tree of a Band-in-a-Box folder.
  biab locate | load FILE | play | stop | tempo [up|down]
      Drive Band-in-a-Box.
  --help
      Show this text.
)";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kUsage;
        return 0;
    }
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (name != c.name)
            continue;
        try {
            return c.run(args);
        } catch (const UsageError& e) {
            std::cerr << "orvanel-cli: " << e.what() << "\n" << kUsage;
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "orvanel-cli: " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "orvanel-cli: unknown command '" << name << "'\n" << kUsage;
    return 2;
}
