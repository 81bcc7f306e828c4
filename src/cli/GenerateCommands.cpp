// orvanel-cli generate, read-song, write-style and style-beats: the song and style files.

#include "biabfiles/BiabFile.h"
#include "biabfiles/MetronomeStyle.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GoChoice.h"
#include "cli/Selection.h"
#include "generator/SongAssembly.h"
#include "link/LinkChoice.h"
#include "music/Pitch.h"
#include "music/TempoBounds.h"
#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"
#include "styles/StyleBeats.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <sstream>

namespace orvanel::cli {

namespace {

constexpr int kMinChoruses = 1, kMaxChorusBox = 40;

std::string Plural(long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

int InRange(const std::string& name, int value, int low, int high) {
    if (value < low || value > high)
        throw UsageError("option " + name + " takes " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not " + std::to_string(value));
    return value;
}

std::optional<int> IntInRange(const Options& o, const std::string& name, int low, int high) {
    if (auto v = o.Int(name))
        return InRange(name, *v, low, high);
    return std::nullopt;
}

// "a,b,c" as whole numbers, each within low..high.
std::vector<int> IntList(const Options& o, const std::string& name, int low, int high) {
    std::vector<int> values;
    std::stringstream in(*o.Value(name));
    std::string item;
    while (std::getline(in, item, ',')) {
        auto v = ParseInt(item);
        if (!v)
            throw UsageError("option " + name + " takes whole numbers separated by commas");
        values.push_back(InRange(name, *v, low, high));
    }
    if (values.empty())
        throw UsageError("option " + name + " needs at least one number");
    return values;
}

MetronomeSettings MetronomeOptions(const Options& o, MetronomeSettings m) {
    if (o.Value("--accents")) {
        const std::vector<int> a = IntList(o, "--accents", 1, 127);
        if (a.size() != 4)
            throw UsageError("option --accents takes four velocities");
        std::copy(a.begin(), a.end(), m.Accents.begin());
    }
    if (auto t = IntInRange(o, "--timebase", 1, 255))
        m.Timebase = static_cast<std::uint8_t>(*t);
    return m;
}

// The chosen ID when its row exists, else the first row's; -1 for an empty table.
std::int32_t ChosenOrFirst(const std::vector<std::int32_t>& ids, std::int32_t chosen) {
    if (std::find(ids.begin(), ids.end(), chosen) != ids.end())
        return chosen;
    return ids.empty() ? -1 : ids.front();
}

std::vector<std::int32_t> ModeIDs(const TdmDB& db, std::int32_t category) {
    std::vector<std::int32_t> ids;
    for (const ModeRow& m : db.ModesOf(category))
        ids.push_back(m.ID);
    return ids;
}

// The chorus and tempo boxes leave an empty or out-of-range text at their bounds.
int BoxValue(const std::string& text, int low, int high) {
    return std::clamp(ParseInt(text).value_or(low), low, high);
}

// A Band-in-a-Box style file name: a plain 8.3 name ending in ".sty".
std::string StyleFileName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool plain = name.find_first_of("/\\:") == std::string::npos;
    if (!plain || name.size() < 5 || name.size() > 12 || lower.substr(lower.size() - 4) != ".sty")
        throw UsageError("a style is metronome-3/4, metronome-4/4 or a style file name such as "
                         "JAZZ.STY (at most 8 characters before .sty), not '" +
                         name + "'");
    return name;
}

// What the main window starts with: remembered settings, each missing one at its default.
GoChoice StartingChoice(TdmDB& db, const RememberedSettings& s) {
    GoChoice go;
    GenerationParams& p = go.params;
    const std::int32_t scale = ChosenOrFirst(db.ModeCategs().IDs(), s.Scale);
    p.ModeID = ChosenOrFirst(ModeIDs(db, scale), s.Mode);
    p.SchemaID = ChosenOrFirst(db.Schemas().IDs(), s.Schema);
    p.PatternID = ChosenOrFirst(db.Rhythms().IDs(), s.Pattern);
    p.InstrumentID = s.InstrumentID;
    p.Tonics = {s.Tonic};
    p.ChordPerBar = s.AddChord;
    p.Choruses = BoxValue(s.Chorus, kMinChoruses, kMaxChorusBox);
    p.Tempo = BoxValue(s.Tempo, kSlowestTempo, kFastestTempo);
    p.SilenceBars = s.SilenceBars;
    p.BiabFolder = s.BiabFolder;
    // No choice works as "Metronome 3/4".
    go.useMetronome = s.UseMetro != 2;
    go.metronome = {s.MetroAccents, s.UseMetro == 1 ? std::uint8_t{4} : std::uint8_t{3},
                    s.Timebase};
    if (!go.useMetronome) {
        p.StyleFile = s.FileSty;
        p.BeatsPerBar = s.BeatsPerBar;
    }
    return go;
}

void ApplyStyleOptions(const Options& o, GoChoice& go) {
    GenerationParams& p = go.params;
    if (auto style = o.Value("--style")) {
        go.useMetronome = *style == "metronome-3/4" || *style == "metronome-4/4";
        if (go.useMetronome) {
            go.metronome.BeatsPerBar = *style == "metronome-3/4" ? 3 : 4;
        } else {
            p.StyleFile = StyleFileName(*style);
            const std::filesystem::path file = p.BiabFolder / p.StyleFile;
            p.BeatsPerBar = std::filesystem::is_regular_file(file) ? ReadStyleBeats(file) : 4;
        }
    }
    if (auto beats = IntInRange(o, "--beats", 1, 255)) {
        if (go.useMetronome)
            throw UsageError("option --beats is for an external style; a metronome sets its own");
        p.BeatsPerBar = *beats;
    }
    if (go.useMetronome) {
        go.metronome = MetronomeOptions(o, go.metronome);
        p.StyleFile = kMetronomeStyleName;
        p.BeatsPerBar = go.metronome.BeatsPerBar;
    } else if (p.StyleFile.empty()) {
        throw std::runtime_error("the remembered external style has no file name; choose one "
                                 "with --style");
    }
}

} // namespace

GoChoice GoChoiceFromOptions(const Options& o, TdmDB& db, bool needFolder) {
    GoChoice go = StartingChoice(db, ReadRememberedSettings(db));
    GenerationParams& p = go.params;
    if (auto folder = o.Value("--biab-folder"))
        p.BiabFolder = *folder;
    if (needFolder && p.BiabFolder.empty())
        p.BiabFolder = MakeChosenLink(LinkSettingsOption(o))->BiabPath();
    if (needFolder && p.BiabFolder.empty())
        throw std::runtime_error("no Band-in-a-Box folder is remembered or found; give one "
                                 "with --biab-folder");
    if (needFolder && !std::filesystem::is_directory(p.BiabFolder))
        throw std::runtime_error("the Band-in-a-Box folder " + p.BiabFolder.string() +
                                 " does not exist");
    const GenerationParams rows = ChosenRows(o, db);
    p.ModeID = rows.ModeID;
    p.SchemaID = rows.SchemaID;
    p.PatternID = rows.PatternID;
    p.InstrumentID = rows.InstrumentID;
    ApplyTonicOptions(o, db, p);
    p.DownFirst = p.DownFirst || o.Flag("--down-first");
    p.ChordPerBar = p.ChordPerBar || o.Flag("--chord-per-bar");
    p.Choruses = IntInRange(o, "--choruses", kMinChoruses, kMaxChorusBox).value_or(p.Choruses);
    p.Tempo = IntInRange(o, "--tempo", kSlowestTempo, kFastestTempo).value_or(p.Tempo);
    p.SilenceBars = IntInRange(o, "--silence", 0, kMaxSongBars).value_or(p.SilenceBars);
    ApplyStyleOptions(o, go);
    return go;
}

GenerationParams ChosenRows(const Options& o, TdmDB& db) {
    GenerationParams p = StartingChoice(db, ReadRememberedSettings(db)).params;
    p.ModeID = o.Int("--mode").value_or(p.ModeID);
    p.SchemaID = o.Int("--schema").value_or(p.SchemaID);
    p.PatternID = o.Int("--pattern").value_or(p.PatternID);
    p.InstrumentID = o.Int("--instrument").value_or(p.InstrumentID);
    return p;
}

void ApplyTonicOptions(const Options& o, TdmDB& db, GenerationParams& p) {
    const int given =
        (o.Value("--tonic") ? 1 : 0) + (o.Value("--tonics") ? 1 : 0) + (o.Flag("--circle") ? 1 : 0);
    if (given > 1)
        throw UsageError("choose one of --tonic, --tonics and --circle");
    if (auto name = o.Value("--tonic")) {
        auto tonic = TonicFromName(*name);
        if (!tonic)
            throw UsageError("a tonic is one of C Db D Eb E F Gb G Ab A Bb B, not '" + *name + "'");
        p.Tonics = {*tonic};
    } else if (o.Value("--tonics")) {
        p.Tonics = IntList(o, "--tonics", 0, kPitchClasses - 1);
    } else if (o.Flag("--circle")) {
        p.Tonics = LoadCircle(db).Tonics;
        if (p.Tonics.empty())
            throw std::runtime_error("the stored circle plays no tonic");
    }
}

int RunGenerate(const Args& args) {
    const Options o(args, "generate");
    if (!o.Words().empty())
        throw UsageError("generate takes no words");
    TdmDB db(LibraryOption(o));
    GoChoice go = GoChoiceFromOptions(o, db);
    const std::optional<std::string> keys = ApplyKeyOrderOptions(o, db, go.params);
    if (go.useMetronome)
        go.params.MetronomeStyle = go.metronome;
    const GenerationResult song = GenerateSong(db, go.params);
    std::cout << "wrote " << song.File.string() << ": " << Plural(song.Bars, "bar") << ", "
              << Plural(song.Scales, "scale") << ", " << Plural(song.Notes, "note") << "\n";
    if (keys)
        std::cout << *keys << "\n";
    return 0;
}

int RunReadSong(const Args& args) {
    const Options o(args, "read-song");
    if (o.Words().size() != 1)
        throw UsageError("read-song takes one song file");
    const std::filesystem::path file = o.Words()[0];
    if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("no song file " + file.string());
    TBiabFile song;
    song.ReadSong(file);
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
    for (const char* name : {"--accents", "--beats", "--timebase"})
        if (!o.Value(name))
            throw UsageError(std::string("write-style needs ") + name);
    MetronomeSettings m = MetronomeOptions(o, {});
    m.BeatsPerBar = static_cast<std::uint8_t>(*IntInRange(o, "--beats", 1, 254));
    WriteMetronomeStyle(o.Words()[0], m);
    std::cout << "wrote " << o.Words()[0] << "\n";
    return 0;
}

int RunStyleBeats(const Args& args) {
    const Options o(args, "style-beats");
    if (o.Words().size() != 1)
        throw UsageError("style-beats takes one style file");
    std::cout << int{ReadStyleBeats(o.Words()[0])} << "\n";
    return 0;
}

} // namespace orvanel::cli
