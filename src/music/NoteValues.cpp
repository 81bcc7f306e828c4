/*
 * Answers questions about note values from one constant table, indexed by the ordinal of
 * TNoteType. NoteTicks reads the lengths and accepts any byte, while the palette functions read
 * the hint and expect a valid enumerator.
 */
#include "music/NoteValues.h"

#include <array>

namespace orvanel {
namespace {

struct NoteInfo {
    std::string_view hint; // empty: no palette picture
    int duration;          // -1: no lengths
    int advance;
    bool rest;
};

// The rows must keep the order of TNoteType, as nothing else ties a row to its value. The staccato
// rows sound for 20 to 23 ticks but advance like their plain values.
constexpr std::array<NoteInfo, kNoteTypeCount> kNotes = {{
    {"Whole", 384, 480, false},
    {"Half", 192, 240, false},
    {"Quarter", 96, 120, false},
    {"Eighth", 48, 60, false},
    {"Sixteenth", 24, 30, false},
    {"Part of Triplet", 38, 40, false},
    {"Dotted Whole", 720, 720, false},
    {"Dotted Half", 360, 360, false},
    {"Dotted Quarter", 180, 180, false},
    {"Dotted Eighth", 90, 90, false},
    {"", 45, 45, false},
    {"", -1, -1, false},
    {"Whole staccato", 20, 480, false},
    {"Half staccato", 21, 240, false},
    {"Quarter staccato", 22, 120, false},
    {"Eighth staccato", 23, 60, false},
    {"", 24, 30, false},
    {"", -1, -1, false},
    {"Slur Whole", 480, 480, false},
    {"Slur Half", 240, 240, false},
    {"Slur Quarter", 120, 120, false},
    {"Slur Eighth", 60, 60, false},
    {"", 30, 30, false},
    {"", -1, -1, false},
    {"Whole rest", 480, 480, true},
    {"Half rest", 240, 240, true},
    {"Quarter rest", 120, 120, true},
    {"Eighth rest", 60, 60, true},
    {"Sixteenth rest", 30, 30, true},
}};

} // namespace

// The range is tested before the table is read, so a stray byte gives nothing. The byte 2 gives 96
// ticks of sound and 120 of advance.
std::optional<NoteLengths> NoteTicks(std::uint8_t value) {
    if (value >= kNoteTypeCount || kNotes[value].duration < 0)
        return std::nullopt;
    const NoteInfo& n = kNotes[value];
    return NoteLengths{n.duration, n.advance, n.rest};
}

std::string_view PaletteHint(TNoteType type) {
    return kNotes[static_cast<int>(type)].hint;
}

bool InPalette(TNoteType type) {
    return !PaletteHint(type).empty();
}

} // namespace orvanel
