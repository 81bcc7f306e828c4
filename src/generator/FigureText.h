#pragma once
// The text form of a schema's figures as the schemas editor shows and takes them: signed
// distances "+2 +2 -3 +1", one blank apart. Texts here are ASCII; a caller holding other
// characters passes one placeholder character for each, so positions stay the same.

#include "store/LibraryRows.h"

#include <string>
#include <string_view>

namespace orvanel {

// Figure bytes as text: each byte a signed distance, "+" before positive ones ("0" for 0).
std::string FigureText(const Bytes& figure);

// Figure text as bytes: every blank-separated decimal token (optional sign), low 8 bits each.
// Tokens that are not numbers are left out.
Bytes FigureBytes(std::string_view text);

// A figure field's text read as typed: each signed number is one distance ("+2-3" is +2 then
// -3, a bare digit is +d). Text is the figure one blank apart ("+2 -3"); when a token is not a
// distance from -9 to +9, BadToken holds it as typed and Text is empty.
struct FigureReading {
    std::string Text;
    std::string BadToken;
    bool Ok() const { return BadToken.empty(); }
};
FigureReading ReadFigure(std::string_view text);

// The figure walked the other way: every "+" becomes "-" and every "-" becomes "+".
std::string MirroredFigure(std::string_view text);

// What a step field holds once left: "1" when it is empty or does not start with a digit.
std::string CheckedStep(std::string_view text);

} // namespace orvanel
