#pragma once
// Song assembly: from the chosen library entries and tonics to the complete song file, built
// in memory and written only when every step succeeded.

#include "biabfiles/BiabEncoder.h"
#include "biabfiles/MetronomeStyle.h"
#include "generator/Rhythm.h"
#include "generator/ScaleBuild.h"
#include "store/LibraryRows.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel {

class TdmDB;

inline constexpr const char* kSongFileName = "Orvanel.mgu";
inline constexpr const char* kSongTitle = "Orvanel";
inline constexpr int kCircleBarLimit = 250;
// Melody events a song file holds, all choruses together.
inline constexpr long kMaxSongEvents = 65534;

// A generation that cannot give a sensible song; nothing is written.
class GenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything one "Go !" needs, whatever window or command gathered it.
struct GenerationParams {
    std::int32_t ModeID = -1;
    std::int32_t SchemaID = -1;
    std::int32_t PatternID = -1;
    std::int32_t InstrumentID = -1; // negative: none (range 48..96, tone C)
    std::vector<int> Tonics;        // pitch classes in playing order; one for a single scale
    bool DownFirst = false;         // "Down then Up"
    bool ChordPerBar = false;       // "1 chord / mesure"
    int Choruses = 3;
    int Tempo = 80;
    std::string StyleFile = "scales.sty";
    int BeatsPerBar = 4;
    int SilenceBars = 0; // silent bars between the scales of a circle
    std::filesystem::path BiabFolder;
    // The built-in metronome style to write beside the song, both files replaced together;
    // none to leave the style file as it is.
    std::optional<MetronomeSettings> MetronomeStyle;
};

// The library rows a generation uses, resolved.
struct SongInputs {
    StepList Steps;
    SchemaRow Schema;
    Pattern Rhythm;
    int MinRange = 48;
    int MaxRange = 96;
    int Transpose = 0;
};

// One key of the song: where its notes lie, for readers that follow the song key by key.
struct SongSection {
    int Tonic = 0;    // as chosen (0..11), the key the player reads
    int Root = 0;     // pitch class the notes are built on: the tonic moved by the tone
    int FirstBar = 0; // bar of one chorus where the key begins
    int Bars = 0;     // bars of its notes, the last one padded; the silent bars not counted
};

struct BuiltSong {
    std::string Bytes;             // the song file
    int Bars = 0;                  // bars of one chorus
    int Scales = 0;                // scales that made notes
    long Notes = 0;                // notes of one chorus
    std::vector<int> TonicsPlayed; // tonics of the scales that made notes, in order
    bool FileFull = false;         // a later scale did not fit the song file's bars
    // What the file holds, for inspection: one chorus of events, the chords and markers.
    std::vector<BiabEvent> Events;
    std::vector<BiabChord> Chords;
    std::vector<BiabMarker> Markers;
    std::vector<SongSection> Sections; // in playing order
};

struct GenerationResult {
    std::filesystem::path File;
    int Bars = 0;
    int Scales = 0;
    long Notes = 0;
    std::vector<int> TonicsPlayed; // the keys the song holds, in playing order
    bool FileFull = false;         // the circle stopped because the song file holds no more
};

// Looks the mode, schema, pattern and instrument up. Throws GenerationError for a missing
// mode, schema or pattern row; a missing instrument gives the default range and tone.
SongInputs LoadSongInputs(TdmDB& db, const GenerationParams& params);

// The whole song in memory. A circle ends before a scale that would carry it past the song
// file's bars (kMaxSongBars) or events (kMaxSongEvents); time and memory stay bounded by those
// limits whatever the library holds. Throws GenerationError when the song cannot be made.
BuiltSong BuildSong(const SongInputs& inputs, const GenerationParams& params);

// Replaces BiabFolder/Orvanel.mgu with the built song and, when given, scales.sty with the
// metronome style: both or neither.
std::filesystem::path WriteSong(const std::filesystem::path& biabFolder, const BuiltSong& song,
                                const std::optional<MetronomeSettings>& style = std::nullopt);

// Load, build and write: the song file (and the metronome style) of one "Go !".
GenerationResult GenerateSong(TdmDB& db, const GenerationParams& params);

} // namespace orvanel
