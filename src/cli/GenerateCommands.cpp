// orvanel-cli generate, read-song, write-style and style-beats: the song and style files.

#include "biabfiles/BiabFile.h"
#include "biabfiles/MetronomeStyle.h"
#include "cli/ChoiceOptions.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "generator/SongAssembly.h"
#include "store/LibraryStore.h"
#include "styles/StyleBeats.h"

#include <iostream>

namespace orvanel::cli {

namespace {

// Only 1 takes the bare word: 1 gives "1 bar", 0 gives "0 bars". It just adds an "s", so it suits
// only words with a regular plural.
std::string Plural(long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

int RunGenerate(const Args& args) {
    const Options o(args, "generate");
    if (!o.Words().empty())
        throw UsageError("generate takes no words");
    TdmDB db(LibraryOption(o));
    // True because the song is written into the Band-in-a-Box folder; export and render pass
    // false.
    const GoChoice go = ChooseFromOptions(o, db, true);
    const GenerationResult song = GenerateSong(db, go.Params);
    std::cout << "wrote " << song.File.string() << ": " << Plural(song.Bars, "bar") << ", "
              << Plural(song.Scales, "scale") << ", " << Plural(song.Notes, "note") << "\n";
    if (const std::string keys = KeysLine(go); !keys.empty())
        std::cout << keys << "\n";
    return 0;
}

// A wrong number of words is a UsageError, but a path that is missing or is a directory is a
// runtime_error: the command was well formed and the failure lies in the file.
int RunReadSong(const Args& args) {
    const Options o(args, "read-song");
    if (o.Words().size() != 1)
        throw UsageError("read-song takes one song file");
    const std::filesystem::path file = o.Words()[0];
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("no song file " + file.string());
    TBiabFile song;
    song.ReadSong(file);
    // The int{} makes the format byte print as a number; a stream would write an 8-bit value as a
    // character. A song with Valid false is still summarised and the command still returns 0, so
    // scripts must read the "valid" line.
    std::cout << "format: " << int{song.FormatByte} << "\n"
              << "title: " << song.Title << "\n"
              << "key: " << song.KeyName << "\n"
              << "tempo: " << song.Tempo << "\n"
              << "style: " << song.StyleFile << "\n"
              << "valid: " << (song.Valid ? "yes" : "no") << "\n"
              << "our layout: " << (song.OwnLayout ? "yes" : "no") << "\n";
    return 0;
}

int RunWriteStyle(const Args& args) {
    const Options o(args, "write-style");
    if (o.Words().size() != 1)
        throw UsageError("write-style takes one style file");
    // These options are optional elsewhere but required here. The check must stay ahead of the
    // dereferences of Accents, Timebase and the beats below, which need a value to be present.
    for (const char* name : {"--accents", "--beats", "--timebase"})
        if (!o.Value(name))
            throw UsageError(std::string("write-style needs ") + name);
    const GoOptions style = GoOptionsFrom(o);
    MetronomeSettings m;
    m.Accents = *style.Accents;
    m.Timebase = *style.Timebase;
    // The upper limit of 254 keeps the number within a std::uint8_t, so the cast loses nothing.
    m.BeatsPerBar = static_cast<std::uint8_t>(*IntInRange(o, "--beats", 1, 254));
    WriteMetronomeStyle(o.Words()[0], m);
    std::cout << "wrote " << o.Words()[0] << "\n";
    return 0;
}

int RunStyleBeats(const Args& args) {
    const Options o(args, "style-beats");
    if (o.Words().size() != 1)
        throw UsageError("style-beats takes one style file");
    // The int{} gets the count printed as digits even when it comes in a byte-sized type.
    std::cout << int{ReadStyleBeats(o.Words()[0])} << "\n";
    return 0;
}

} // namespace orvanel::cli
