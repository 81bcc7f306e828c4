#pragma once
// Band-in-a-Box melody song files (".mgu"): timed melody events, chords and bar markers
// turned into the exact byte layout Band-in-a-Box reads.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

// One melody event: a note (status 144) or a silent control event (status 176, 86, 37)
// that only moves time on.
struct BiabEvent {
    std::uint8_t Status = 0;
    std::uint8_t Data1 = 0;
    std::uint8_t Data2 = 0;
    std::int32_t Duration = 0; // sounding length in ticks
    std::int32_t Advance = 0;  // ticks to the next event's start
};

inline constexpr std::uint8_t kNoteStatus = 144;
inline constexpr std::uint8_t kControlStatus = 176;

struct BiabChord {
    std::uint8_t ChordType = 0;
    std::uint8_t Root = 0;     // 1..12 for C..B
    std::int32_t Position = 0; // slot, 0..1019, strictly increasing along the list
};

struct BiabMarker {
    std::uint8_t Bar = 0;
    std::uint8_t Value = 0;
};

inline constexpr int kMaxChoruses = 40;
// The bar-type array after the tempo has 256 slots, but other readers of the format stop at
// position 255: the end marker of the longest song (slot bars + 1) must stay below it.
inline constexpr int kBarTypeSlots = 256;
inline constexpr int kBarTypeSlotsRead = 255;
inline constexpr int kMaxSongBars = kBarTypeSlotsRead - 2;
inline constexpr int kChordSlots = 1020;

class TBiabEncoder {
public:
    std::string Title;
    std::string StyleFile = "blank.sty";
    std::int32_t Tempo = 120;
    std::uint8_t KeyIndex = 0;
    std::int32_t ChorusCount = 10;
    std::uint8_t BeatsPerBar = 4;

    void SetChorus(std::int32_t count);      // at most kMaxChoruses
    void SetKey(const std::string& keyName); // exact match in KeyNames; else unchanged

    void AddChord(std::uint8_t chordType, std::uint8_t root, std::int32_t position);
    void AddMarker(std::uint8_t bar, std::uint8_t value);
    void ClearMarkers() { markers_.clear(); }
    const std::vector<BiabChord>& Chords() const { return chords_; }
    const std::vector<BiabMarker>& Markers() const { return markers_; }

    static void AddEvent(std::vector<BiabEvent>& events, std::uint8_t status, std::uint8_t data1,
                         std::uint8_t data2, std::int32_t duration, std::int32_t advance);

    // Completes the events from firstIndex on to whole bars with one silent event and returns
    // the number of bars they take (0 for an empty range).
    int PadToBar(std::vector<BiabEvent>& events, std::size_t firstIndex) const;

    // The whole file into out (replacing its contents). barCount: bars of one chorus, 1 to
    // kMaxSongBars; std::invalid_argument otherwise.
    // The caller keeps the limits: chord positions, ChorusCount x events + 1 <= 65535.
    // Upper-cases StyleFile and adds the default chord when there is none.
    void Write(std::string& out, const std::vector<BiabEvent>& events, int barCount);

private:
    std::vector<BiabChord> chords_;
    std::vector<BiabMarker> markers_;
};

// Empty slots in the song file's slot coding: 0, then (255, 0) pairs while the gap exceeds
// 255, then the rest of the gap.
void WriteSlotGap(std::string& out, int gap);

} // namespace orvanel
