#pragma once
// One struct per library table row. Texts are UTF-8 holding only Windows-1252 characters;
// a NULL field reads as an empty text or blob, or 0.

#include <cstdint>
#include <string>
#include <vector>

namespace orvanel {

using Bytes = std::vector<std::uint8_t>;

// tblModeCategs: a scale category.
struct ModeCategRow {
    std::int32_t ID = 0;
    std::string Name; // text of 50
    std::int16_t NumNotes = 0;
    Bytes Data; // step list
};

// tblModes: a mode of a category.
struct ModeRow {
    std::int32_t ID = 0;
    std::int32_t Category = 0;
    std::int16_t Degree = 0; // -1: the single mode of a 12-note category
    std::string Name;        // text of 200
    Bytes Data;              // step list from the mode's first degree
};

// tblSchemas: a melodic figure walked up and down the scale.
struct SchemaRow {
    std::int32_t ID = 0;
    std::string Name; // text of 150
    std::int16_t StepUp = 0;
    std::int16_t StepDown = 0;
    Bytes SemiTonesUp; // figure: signed 8-bit distances in scale notes
    Bytes SemiTonesDown;
};

// tblRhythms: a rhythm pattern and its picture.
struct RhythmRow {
    std::int32_t ID = 0;
    Bytes Data;    // note values, one TNoteType ordinal per byte
    Bytes Graphic; // Windows BMP file
};

// tblInstruments.
struct InstrumentRow {
    std::int32_t ID = 0;
    std::string Name; // text of 100
    std::int16_t Transpose = 0;
    std::int16_t MinRange = 0;
    std::int16_t MaxRange = 0;
    std::string BiabTranspose; // text of 32
};

// tblPresets: a favourite parameter set.
struct PresetRow {
    std::int32_t ID = 0;
    std::int32_t Scale = 0;
    std::int32_t Mode = 0;
    std::int32_t Schema = 0;
    std::int32_t Rhythm = 0;
    std::string Caption; // text of 50
};

// A figure blob read as signed distances.
std::vector<int> FigureDistances(const Bytes& figure);
// Signed distances written as a figure blob (low 8 bits of each).
Bytes FigureBytes(const std::vector<int>& distances);

} // namespace orvanel
