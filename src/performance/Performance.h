#pragma once
// The exercise as it is played: one time-ordered list of MIDI events over song ticks (120 to
// the quarter note), every chorus written out after a count-in bar. The MIDI file writer and
// any player read this one list.

#include "generator/SongAssembly.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

// Both enumerations are 16-bit like the bit-fields beside them in PerformanceEvent: Windows
// compilers pack only bit-fields of one type into one unit.
enum class PerformanceTrack : std::uint16_t { Conductor, Melody, Chords, Metronome };

// In the order events of one tick are played: settings first, notes ended before new ones.
enum class PerformanceKind : std::uint16_t {
    Tempo,         // Value: quarter notes per minute
    TimeSignature, // Value: beats (quarter notes) per bar
    KeySignature,  // Value: fifths, sharps above 0, flats below (major key)
    Marker,        // Value: index of its text (the key's name) in Performance::Texts
    Program,       // Value: General MIDI program 0..127
    NoteOff,       // Value: key
    NoteOn,        // Value: key, Velocity
};

// Small on purpose: a long performance holds hundreds of thousands of them, eight bytes each.
struct PerformanceEvent {
    std::int32_t Tick = 0;
    PerformanceTrack Track : 2 = PerformanceTrack::Conductor;
    PerformanceKind Kind : 3 = PerformanceKind::Tempo;
    std::uint16_t Channel : 4 = 0;  // 0-based; the metronome plays on 9 (channel 10)
    std::uint16_t Velocity : 7 = 0; // MIDI's 0..127
    std::int16_t Value = 0;
    bool operator==(const PerformanceEvent&) const = default;
};
static_assert(sizeof(PerformanceEvent) == 8);

inline constexpr std::uint8_t kMelodyChannel = 0;
inline constexpr std::uint8_t kChordChannel = 1;
inline constexpr std::uint8_t kMetronomeChannel = 9;
inline constexpr int kAccentClick = 76; // hi wood block, first beat of a bar
inline constexpr int kBeatClick = 77;   // low wood block, the other beats

struct PerformanceOptions {
    int CountInBars = 1;
    // Tempo of each chorus in turn; choruses beyond the list keep its last tempo. Empty: the
    // song's tempo throughout.
    std::vector<int> ChorusTempos;
    // Bars whose metronome clicks are left out, counted over the whole performance from the
    // count-in (bar 0).
    std::vector<long> MutedMetronomeBars;
    bool Metronome = true;
    bool ChordPad = true;
    int MelodyProgram = 0; // acoustic grand piano
    int ChordProgram = 89; // warm pad
    int AccentVelocity = 110;
    int BeatVelocity = 75;
    int ChordVelocity = 42;
};

struct Performance {
    std::vector<PerformanceEvent> Events; // ordered by tick, then by kind
    std::vector<std::string> Texts;       // of the markers
    int BeatsPerBar = 4;
    int Choruses = 1;
    int ChorusBars = 0; // bars of one chorus
    long EndTick = 0;   // end of the last chorus
    long BarTicks() const { return static_cast<long>(BeatsPerBar) * 120; }
};

// The performance of a built song. inputs and params are the ones the song was built from.
Performance BuildPerformance(const SongInputs& inputs, const GenerationParams& params,
                             const BuiltSong& song, const PerformanceOptions& options = {});

} // namespace orvanel
