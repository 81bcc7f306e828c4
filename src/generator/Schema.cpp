#include "generator/Schema.h"

#include "store/LibraryRows.h"

namespace orvanel {

TSchema::TSchema(const SchemaRow& row, bool upFirst)
    : DownFigure(FigureDistances(row.SemiTonesDown)), UpFigure(FigureDistances(row.SemiTonesUp)),
      StepDown(static_cast<std::uint8_t>(row.StepDown)),
      StepUp(static_cast<std::uint8_t>(row.StepUp)), UpFirst(upFirst) {}

ScaleNote TSchema::MakeNote(std::uint8_t pitch, std::int8_t degree, std::int32_t duration,
                            std::int32_t advance) {
    return ScaleNote{pitch, degree, duration, advance, false};
}

bool TSchema::AddGroup(const NoteList& pitches, NoteList& walk, const std::vector<int>& figure,
                       int start, int low, int high) const {
    if (start < low || start > high)
        return false;
    int position = start;
    for (int d : figure) {
        position += d;
        if (position < low || position > high)
            return false;
    }
    auto copy = [&](int i) {
        const ScaleNote& p = pitches[i];
        walk.push_back(MakeNote(p.Pitch, p.Degree, p.Duration, p.Advance));
    };
    copy(start);
    position = start;
    for (int d : figure) {
        position += d;
        copy(position);
    }
    return true;
}

void TSchema::WalkUp(const NoteList& pitches, NoteList& walk, int start, int high) const {
    const int limit = high + 1;
    do {
        if (AddGroup(pitches, walk, UpFigure, start, 0, high)) {
            if (StepUp > 0)
                start += StepUp;
        } else {
            ++start;
        }
    } while (start < limit && StepUp > 0);
}

void TSchema::WalkDown(const NoteList& pitches, NoteList& walk, int start, int low) const {
    const int high = static_cast<int>(pitches.size()) - 1;
    do {
        if (AddGroup(pitches, walk, DownFigure, start, low, high))
            start -= StepDown;
        else
            --start;
    } while (start > low && start >= 0 && StepDown > 0);
}

void TSchema::Walk(const NoteList& pitches, NoteList& walk, int minRange, int maxRange) const {
    if (pitches.empty())
        return;
    const int last = static_cast<int>(pitches.size()) - 1;
    int lo = 0;
    while (lo < last && pitches[lo].Pitch < minRange)
        ++lo;
    int firstTonic = lo;
    while (firstTonic < last && pitches[firstTonic].Degree > 0)
        ++firstTonic;
    int hi = last;
    while (hi > 0 && pitches[hi].Pitch > maxRange)
        --hi;
    if (lo > hi)
        return;

    if (UpFirst) {
        WalkUp(pitches, walk, firstTonic, hi);
        // The top note is not played twice.
        WalkDown(pitches, walk,
                 !walk.empty() && walk.back().Pitch == pitches[hi].Pitch ? hi - 1 : hi, lo);
        // Below the first tonic: climb back to it, without repeating the bottom note.
        if (!walk.empty() && walk.back().Pitch < pitches[firstTonic].Pitch)
            WalkUp(pitches, walk, walk.back().Pitch == pitches[lo].Pitch ? lo + 1 : lo, firstTonic);
        if (!walk.empty() && walk.back().Degree > 0)
            walk.push_back(MakeNote(pitches[firstTonic].Pitch, 0, 0, 0));
        return;
    }

    WalkDown(pitches, walk, hi, lo);
    WalkUp(pitches, walk, !walk.empty() && walk.back().Pitch == pitches[lo].Pitch ? lo + 1 : lo,
           hi);
    if (walk.empty() || walk.back().Degree <= 0)
        return;
    if (walk.size() < pitches.size())
        return;
    // Close on the lowest tonic the descent passed.
    for (int i = last; i >= 0; --i) {
        if (walk[i].Degree <= 0) {
            walk.push_back(MakeNote(walk[i].Pitch, 0, 0, 0));
            return;
        }
    }
}

} // namespace orvanel
