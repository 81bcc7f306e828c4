#pragma once
// The schema walk: a melodic figure repeated from successive starts, up through the scale and
// back down (or down first), turning at the range's ends and closing on a tonic.

#include "generator/ScaleBuild.h"

#include <cstddef>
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

    // Each appends groups to walk; false when the next group would carry the walk past
    // maxNotes notes (it stops there, incomplete).
    bool WalkUp(const NoteList& pitches, NoteList& walk, int start, int high,
                std::size_t maxNotes = kNoNoteLimit) const;
    bool WalkDown(const NoteList& pitches, NoteList& walk, int start, int low,
                  std::size_t maxNotes = kNoNoteLimit) const;
    // The whole exercise of one scale, appended to an empty walk. False when it would hold more
    // than maxNotes notes: the walk stops before passing them, so a figure of any length costs
    // no more memory than the limit allows.
    bool Walk(const NoteList& pitches, NoteList& walk, int minRange, int maxRange,
              std::size_t maxNotes = kNoNoteLimit) const;

    static constexpr std::size_t kNoNoteLimit = static_cast<std::size_t>(-1);

    // How far below and above its first note a group of a figure reaches, in scale notes.
    struct Reach {
        long below = 0;
        long above = 0;
    };

private:
    enum class Group { Added, Outside, Full };
    // Appends the group at start when all its notes lie within [low, high] and the walk has
    // room for them.
    Group AddGroup(const NoteList& pitches, NoteList& walk, const std::vector<int>& figure,
                   const Reach& reach, int start, int low, int high, std::size_t maxNotes) const;
};

} // namespace orvanel
