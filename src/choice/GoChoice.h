#pragma once
// One "Go !" chosen from the remembered settings and the choices made for this run.
//
// Use:
//   GoOptions o;                    // what the user chose now; the rest is remembered
//   o.Circle = true;
//   o.Locate = [&] { return link.BiabPath(); };
//   GoChoice go = ChooseGo(db, ReadRememberedSettings(db), o);
//   if (go.Params.BiabFolder.empty()) ...ask for it, or say how to give it...

#include "biabfiles/MetronomeStyle.h"
#include "generator/SongAssembly.h"
#include "practice/PracticePlan.h"
#include "store/RememberedSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel {

class TdmDB;

// The chorus box's bounds (the tempo's are in music/TempoBounds.h).
inline constexpr int kFewestChoruses = 1, kMostChoruses = 40;

// The accompaniment choice, as remembered (KeyUseMetro) and as the style box lists it.
inline constexpr int kMetronome34 = 0, kMetronome44 = 1, kExternalStyle = 2;

// The metre of a built-in metronome choice; no choice (or any other) works as 3/4.
std::uint8_t MetronomeBeats(int accompaniment);

// A number box's text as the box leaves it: empty or not a number gives the lower bound, out
// of bounds the nearer bound.
int BoxNumber(const std::string& text, int low, int high);

// The metronome style a "Go !" of this session wrote last.
struct WrittenStyle {
    int Accompaniment = kMetronome34;
    MetronomeSettings Style;
    bool operator==(const WrittenStyle&) const = default;
};

// The metronome style is written with the song when this session has not written that same
// style yet (so the first "Go !" of a session always writes it) or the file is missing.
bool MetronomeStyleToWrite(const std::optional<WrittenStyle>& lastWritten, const WrittenStyle& now,
                           bool fileExists);

// Where the song goes: the folder chosen for this run, else the one Band-in-a-Box is found
// in, else the remembered one when it still exists. Empty when none; a chosen folder that does
// not exist is refused (std::runtime_error).
std::filesystem::path ChooseBiabFolder(const std::optional<std::filesystem::path>& chosen,
                                       const std::function<std::string()>& locate,
                                       const std::string& remembered);

// What was chosen for this run; anything left unset comes from the remembered settings.
struct GoOptions {
    // Keys: the stored circle, or these keys in this order (both play as a circle), or one key.
    bool Circle = false;
    std::optional<std::vector<int>> Tonics;
    std::optional<int> Tonic;
    std::optional<std::int32_t> ModeID, SchemaID, PatternID, InstrumentID;
    std::optional<bool> DownFirst, ChordPerBar;
    std::optional<int> Choruses, Tempo, SilenceBars;
    // Accompaniment: a built-in metronome (kMetronome34, kMetronome44) or a style file.
    std::optional<int> Accompaniment;
    std::optional<std::string> StyleFile; // with kExternalStyle; its beats read from the folder
    std::optional<int> BeatsPerBar;       // of an external style
    std::optional<std::array<std::uint8_t, 4>> Accents;
    std::optional<std::uint8_t> Timebase;
    // The folder: chosen now; needed (a "Go !") or only useful (an export reads a style's beats).
    std::optional<std::filesystem::path> BiabFolder;
    bool NeedFolder = false;
    std::function<std::string()> Locate; // the folder Band-in-a-Box is found in, or empty
    std::optional<WrittenStyle> LastWritten;
    // Keys' order: drawn anew (besides the stored circle's own rule), the draw to repeat,
    // weakest key first (besides the remembered setting).
    bool RandomOrder = false;
    std::optional<std::uint64_t> Seed;
    bool WeakestFirst = false;
    // Practice for this run only (the remembered settings are left as they are).
    std::optional<bool> LadderOn;
    std::optional<TempoLadder> Ladder;
    std::optional<MutedBarsRule> Muted;
};

struct GoChoice {
    // Everything the song needs. BiabFolder: empty when no folder is known. MetronomeStyle:
    // set when the style is to be written with the song.
    GenerationParams Params;
    int Accompaniment = kMetronome34;
    std::optional<WrittenStyle> Style; // the built-in metronome of this choice
    bool ManyKeys = false;             // a circle (or a list of keys) rather than one key
    PracticeRun Practice;              // ladder, muted bars and the draw of this run
    bool RandomOrder = false;          // the keys were drawn with Practice.Seed
    bool Ordered = false;              // the keys' order was chosen (drawn or weakest first)
    std::string LogProblem;            // why the practice log could not be read (keys kept)
};

// Throws std::runtime_error for a choice that cannot be played (a chosen folder that does not
// exist, an external style without a file name) and PracticeError for practice values out of
// bounds. Reads the stored circle and the practice settings and log of db's folder.
GoChoice ChooseGo(TdmDB& db, const RememberedSettings& remembered, const GoOptions& o);

// The exercise's rows, keys (in the order given, none drawn), tempo and song shape alone: what
// the practice log names.
GenerationParams ChooseExercise(TdmDB& db, const RememberedSettings& remembered,
                                const GoOptions& o);

// "keys: Eb C G (seed 1234)" when the keys' order was chosen, "muted bars (seed 1234)" when
// only the muted bars were drawn; empty otherwise. The seed repeats the draw.
std::string KeysLine(const GoChoice& go);

} // namespace orvanel
