#pragma once
// The note values, rests and articulations of which rhythm patterns are made.
// A pattern stores one byte per element: the ordinal of its TNoteType.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvanel {

enum class TNoteType : std::uint8_t {
    ntRonde,
    ntBlanche,
    ntNoire,
    ntCroche,
    ntDoubleCroche,
    ntTriolet,
    ntRondePointee,
    ntBlanchePointee,
    ntNoirePointee,
    ntCrochePointee,
    ntDoubleCrochePointee,
    ntTrioletPointee,
    ntRondePiquee,
    ntBlanchePiquee,
    ntNoirePiquee,
    ntCrochePiquee,
    ntDoubleCrochePiquee,
    ntTrioletPiquee,
    ntRondeLiee,
    ntBlancheLiee,
    ntNoireLiee,
    ntCrocheLiee,
    ntDoubleCrocheLiee,
    ntTrioletLiee,
    ntPause,
    ntDemiPause,
    ntSoupir,
    ntDemiSoupir,
    ntQuartSoupir,
};

inline constexpr int kNoteTypeCount = 29;

// Lengths in ticks (120 to the quarter note).
struct NoteLengths {
    int Duration; // how long the note sounds
    int Advance;  // distance to the start of the next element
    bool IsRest;
};

// Lengths of a stored pattern byte; nothing for the values that have no lengths
// (the dotted, staccato and slurred triplets) and for bytes above 28.
std::optional<NoteLengths> NoteTicks(std::uint8_t value);
inline std::optional<NoteLengths> NoteTicks(TNoteType type) {
    return NoteTicks(static_cast<std::uint8_t>(type));
}

// Hint of the value's palette picture ("Whole", "Eighth rest", ...); empty for the six
// values the palette does not offer.
std::string_view PaletteHint(TNoteType type);

// True for the 23 values the palette offers.
bool InPalette(TNoteType type);

} // namespace orvanel
