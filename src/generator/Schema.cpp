/*
 * Walks a figure up and down a list of pitches to make a melody. Positions, figure distances and
 * steps count places in that list, not semitones. Walk narrows the list to the range and runs the
 * two directions in the order UpFirst asks for, and both add whole groups: a start note plus the
 * figure's notes. Every addition is checked against maxNotes first; when it would be passed, false
 * goes back up and the walk keeps what it already holds.
 */
#include "generator/Schema.h"

#include "store/LibraryRows.h"

#include <algorithm>

namespace orvanel {

namespace {

// Finds how far the running sum strays from the start note, so that a whole group can be checked
// at once. For +2 +2 -3 +1 the sums are 2, 4, 1, 2, so a start needs four places above it.
TSchema::Reach ReachOf(const std::vector<int>& figure) {
    TSchema::Reach reach;
    long position = 0;
    for (int d : figure) {
        position += d;
        reach.below = std::min(reach.below, position);
        reach.above = std::max(reach.above, position);
    }
    return reach;
}

bool HasRoom(const NoteList& walk, std::size_t notes, std::size_t maxNotes) {
    // Subtracting instead of adding avoids overflow when maxNotes is very large. The first test
    // must come first, or the subtraction itself would wrap.
    return walk.size() <= maxNotes && notes <= maxNotes - walk.size();
}

} // namespace

TSchema::TSchema(const SchemaRow& row, bool upFirst)
    : DownFigure(FigureDistances(row.SemiTonesDown)), UpFigure(FigureDistances(row.SemiTonesUp)),
      StepDown(static_cast<std::uint8_t>(row.StepDown)),
      StepUp(static_cast<std::uint8_t>(row.StepUp)), UpFirst(upFirst) {}

ScaleNote TSchema::MakeNote(std::uint8_t pitch, std::int8_t degree, std::int32_t duration,
                            std::int32_t advance) {
    return ScaleNote{pitch, degree, duration, advance, false};
}

// Adds a group entirely or not at all. The bounds are indexes into pitches and must lie inside it,
// since the copying below does not check them again.
TSchema::Group TSchema::AddGroup(const NoteList& pitches, NoteList& walk,
                                 const std::vector<int>& figure, const Reach& reach, int start,
                                 int low, int high, std::size_t maxNotes) const {
    if (start < low || start > high || start + reach.below < low || start + reach.above > high)
        return Group::Outside;
    // Checked before any note is copied: a long figure cannot grow the walk past the limit.
    if (!HasRoom(walk, figure.size() + 1, maxNotes))
        return Group::Full;
    auto copy = [&](int i) {
        const ScaleNote& p = pitches[i];
        walk.push_back(MakeNote(p.Pitch, p.Degree, p.Duration, p.Advance));
    };
    copy(start);
    int position = start;
    for (int d : figure) {
        position += d;
        copy(position);
    }
    return Group::Added;
}

// A group that fits moves the start by StepUp, one that does not by a single place. With figure
// +1, StepUp 2 and high 4, a walk from 0 adds 0-1 and 2-3, then finds no room at 4 and ends. A
// StepUp of 0 tries one group and stops, as the loop would otherwise not end.
bool TSchema::WalkUp(const NoteList& pitches, NoteList& walk, int start, int high,
                     std::size_t maxNotes) const {
    const int limit = high + 1;
    const Reach reach = ReachOf(UpFigure);
    do {
        switch (AddGroup(pitches, walk, UpFigure, reach, start, 0, high, maxNotes)) {
        case Group::Full:
            return false;
        case Group::Added:
            if (StepUp > 0)
                start += StepUp;
            break;
        case Group::Outside:
            ++start;
            break;
        }
    } while (start < limit && StepUp > 0);
    return true;
}

// The mirror of WalkUp, but the loop stops on reaching low, so a group starts at low only if that
// was the first start. The upper bound is the end of the list, not the start, so a figure may rise
// above where the descent begins.
bool TSchema::WalkDown(const NoteList& pitches, NoteList& walk, int start, int low,
                       std::size_t maxNotes) const {
    const int high = static_cast<int>(pitches.size()) - 1;
    const Reach reach = ReachOf(DownFigure);
    do {
        switch (AddGroup(pitches, walk, DownFigure, reach, start, low, high, maxNotes)) {
        case Group::Full:
            return false;
        case Group::Added:
            start -= StepDown;
            break;
        case Group::Outside:
            --start;
            break;
        }
    } while (start > low && start >= 0 && StepDown > 0);
    return true;
}

bool TSchema::Walk(const NoteList& pitches, NoteList& walk, int minRange, int maxRange,
                   std::size_t maxNotes) const {
    if (pitches.empty())
        return true;
    const int last = static_cast<int>(pitches.size()) - 1;
    int lo = 0;
    while (lo < last && pitches[lo].Pitch < minRange)
        ++lo;
    // The first tonic from lo upwards, or the last pitch when there is none.
    int firstTonic = lo;
    while (firstTonic < last && pitches[firstTonic].Degree > 0)
        ++firstTonic;
    int hi = last;
    while (hi > 0 && pitches[hi].Pitch > maxRange)
        --hi;
    // Happens when the range falls between two neighbours: for pitches 60 and 62 and a range of 61
    // to 61, lo is 1 and hi is 0.
    if (lo > hi)
        return true;

    if (UpFirst) {
        if (!WalkUp(pitches, walk, firstTonic, hi, maxNotes))
            return false;
        // The top note is not played twice.
        if (!WalkDown(pitches, walk,
                      !walk.empty() && walk.back().Pitch == pitches[hi].Pitch ? hi - 1 : hi, lo,
                      maxNotes))
            return false;
        // Below the first tonic: climb back to it, without repeating the bottom note.
        if (!walk.empty() && walk.back().Pitch < pitches[firstTonic].Pitch &&
            !WalkUp(pitches, walk, walk.back().Pitch == pitches[lo].Pitch ? lo + 1 : lo, firstTonic,
                    maxNotes))
            return false;
        // Ends on the tonic if the walk stopped on another degree. The closing note counts towards
        // the limit like the others.
        if (!walk.empty() && walk.back().Degree > 0) {
            if (!HasRoom(walk, 1, maxNotes))
                return false;
            walk.push_back(MakeNote(pitches[firstTonic].Pitch, 0, 0, 0));
        }
        return true;
    }

    // The order matters: the ascent's start depends on the last note of the descent, so that the
    // bottom note is not played twice. If the descent hits the limit, the ascent is skipped.
    if (!WalkDown(pitches, walk, hi, lo, maxNotes) ||
        !WalkUp(pitches, walk,
                !walk.empty() && walk.back().Pitch == pitches[lo].Pitch ? lo + 1 : lo, hi,
                maxNotes))
        return false;
    if (walk.empty() || walk.back().Degree <= 0)
        return true;
    // The scan below starts at walk[last], so a walk with fewer notes than pitches must leave
    // here.
    if (walk.size() < pitches.size())
        return true;
    // Close on the lowest tonic the descent passed.
    for (int i = last; i >= 0; --i) {
        if (walk[i].Degree <= 0) {
            if (!HasRoom(walk, 1, maxNotes))
                return false;
            walk.push_back(MakeNote(walk[i].Pitch, 0, 0, 0));
            return true;
        }
    }
    return true;
}

} // namespace orvanel
