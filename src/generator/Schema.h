#pragma once
// The schema walk: a melodic figure repeated from successive starts, up through the scale and
// back down (or down first), turning at the range's ends and closing on a tonic.

#include "generator/ScaleBuild.h"

#include <cstdint>
#include <vector>

namespace orvanel {

struct SchemaRow;

class TSchema {
public:
    std::vector<int> DownFigure; // distances in scale notes between a group's notes
    std::vector<int> UpFigure;
    std::uint8_t StepDown = 0; // distance between the starts of two groups; 0: one group
    std::uint8_t StepUp = 0;
    bool UpFirst = true;

    TSchema() = default;
    TSchema(const SchemaRow& row, bool upFirst);

    static ScaleNote MakeNote(std::uint8_t pitch, std::int8_t degree, std::int32_t duration,
                              std::int32_t advance);

    void WalkUp(const NoteList& pitches, NoteList& walk, int start, int high) const;
    void WalkDown(const NoteList& pitches, NoteList& walk, int start, int low) const;
    // The whole exercise of one scale, appended to an empty walk.
    void Walk(const NoteList& pitches, NoteList& walk, int minRange, int maxRange) const;

private:
    // Appends the group at start when all its notes lie within [low, high].
    bool AddGroup(const NoteList& pitches, NoteList& walk, const std::vector<int>& figure,
                  int start, int low, int high) const;
};

} // namespace orvanel
