#pragma once
// The user's choices remembered from one run to the next, kept in the settings table.
// Reading applies the bounds and defaults; writing at exit keeps the fixed order of names.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

class TdmDB;

inline constexpr int kCircleSize = 12;

enum class CircleKind { Fifths = 0, Fourths = 1, Custom = 2 };

struct CircleChoice {
    CircleKind Kind = CircleKind::Fifths;
    std::vector<int> Tonics;  // pitch classes in playing order
    std::string Hint;         // hint of the circle's Go button (English, untranslated)
    bool RandomOrder = false; // KeyRandomOrder: a new order of the keys at every play
};

// One entry of the custom circle text: a tonic and whether it is played.
struct CircleEntry {
    int Tonic = 0;
    bool Played = true;
};

struct RememberedSettings {
    // Library choices: IDs, -1 when missing.
    std::int32_t Scale = -1;
    std::int32_t Mode = -1;
    std::int32_t Schema = -1;
    std::int32_t Pattern = -1;
    std::int32_t InstrumentID = -1; // -1: no instrument
    int Tonic = 0;                  // 0..11
    std::string Chorus = "3";       // text of the chorus box
    std::string Tempo = "80";       // text of the tempo box
    bool AddChord = false;
    bool AutoLoad = true; // a missing setting keeps the menu item checked
    int UseMetro = -1;    // 0 Metronome 3/4, 1 Metronome 4/4, 2 external; -1 none
    std::string FileSty;  // external style file name
    std::array<std::uint8_t, 4> MetroAccents = {80, 80, 80, 80};
    std::uint8_t Timebase = 16; // 12 or 16
    std::uint8_t BeatsPerBar = 4;
    std::string StyleCategory;
    std::string BiabFolder; // with trailing separator, or empty
    int SilenceBars = 0;
    CircleChoice Circle;
};

// Reads every setting in the start-up order, with bounds and defaults, and the circle.
RememberedSettings ReadRememberedSettings(const TdmDB& db);

// Writes the settings saved at exit, in their order. The library choices and the
// instrument only when there is one (ID 0 or more).
void WriteRememberedSettings(TdmDB& db, const RememberedSettings& s);

// The stored circle (KeyIdxCycles, KeyCycles, KeyRandomOrder): its tonics in stored order,
// the Go button's hint and whether the order is drawn anew each time.
CircleChoice LoadCircle(const TdmDB& db);

// The custom circle text: three characters per entry, "00".."11" then 'O' (played) or 'N'.
std::vector<CircleEntry> ParseCircleText(const std::string& text);
std::string CircleText(const std::vector<CircleEntry>& entries);

// The fixed circles.
const std::vector<int>& CircleOfFifths();  // C F Bb Eb Ab Db Gb B E A D G
const std::vector<int>& CircleOfFourths(); // C G D A E B Gb Db Ab Eb Bb F

// What the Circles dialog saves at OK.
void WriteCircleSettings(TdmDB& db, CircleKind kind, const std::vector<CircleEntry>& custom,
                         bool randomOrder);
// What the Metronome dialog saves at OK.
void WriteMetronomeSettings(TdmDB& db, const std::array<std::uint8_t, 4>& accents,
                            std::uint8_t timebase);

} // namespace orvanel
