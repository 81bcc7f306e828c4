#pragma once
// What the Band-in-a-Box chord type codes of our songs stand for: the chord's intervals, its
// symbol suffix and its MusicXML harmony kind.

#include <cstdint>
#include <string_view>

namespace orvanel {

struct ChordShape {
    std::uint8_t Code = 1;
    int Third = 4;
    int Fifth = 7;
    int Seventh = 0;               // 0: a triad
    std::string_view Suffix;       // "m7", "maj7", "" for a major triad...
    std::string_view MusicXmlKind; // "minor-seventh", "major"...; an altered fifth is a
                                   // degree alteration of the kind
};

// The shape of a chord type code; an unknown code reads as a major triad.
const ChordShape& ChordShapeOf(std::uint8_t code);

} // namespace orvanel
