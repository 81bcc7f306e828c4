#include "listening/LiveFollower.h"

#include <cmath>

namespace orvanel {

LiveFollower::LiveFollower(const ExpectedPlay& play, double offsetSeconds)
    : play_(play), offset_(offsetSeconds) {}

void LiveFollower::Miss(std::size_t upTo, std::vector<NoteVerdict>& out) {
    for (; next_ < upTo; ++next_) {
        NoteVerdict& v = out.emplace_back();
        v.Note = static_cast<int>(next_);
        v.Tick = play_.Notes()[next_].Tick;
    }
}

// The note heard fits the doubtful note better than the one heard before it: that one was
// extra.
bool LiveFollower::Revise(const HeardNote& note, double at, std::vector<NoteVerdict>& out) {
    if (!doubtful_)
        return false;
    doubtful_ = false;
    const ExpectedNote& e = play_.Notes()[doubt_.Note];
    const double ms = (at - e.Time) * 1000;
    if (std::abs(ms) > kMatchWindowMs || MatchCost(e.Pitch, note.Pitch, ms) >= doubtCost_)
        return false;
    NoteVerdict& extra = out.emplace_back();
    extra.Kind = Verdict::Extra;
    extra.HeardPitch = doubt_.HeardPitch;
    extra.Tick = play_.TickAt(doubt_.OffsetMs / 1000 + e.Time);
    NoteVerdict& v = out.emplace_back(doubt_);
    v.HeardPitch = note.Pitch;
    v.OffsetMs = ms;
    v.Kind = JudgeNote(e.Pitch, note.Pitch, ms);
    return true;
}

std::vector<NoteVerdict> LiveFollower::Hear(const HeardNote& note) {
    std::vector<NoteVerdict> out;
    const auto& notes = play_.Notes();
    const double at = note.Time - offset_;
    if (note.Revises && doubtful_) {
        // The note judged last, heard better: its verdict is given again.
        doubtful_ = false;
        const ExpectedNote& e = play_.Notes()[doubt_.Note];
        NoteVerdict& v = out.emplace_back(doubt_);
        v.HeardPitch = note.Pitch;
        v.Kind = JudgeNote(e.Pitch, note.Pitch, v.OffsetMs);
        return out;
    }
    if (Revise(note, at, out))
        return out;
    // Candidates within the window; passing a note by costs as much as missing it, and when
    // one of them has the pitch heard, taking another for a wrong pitch would miss that one
    // too: both as in the whole take's alignment.
    std::size_t end = next_;
    bool pitchFits = false;
    for (; end < notes.size() && (at - notes[end].Time) * 1000 >= -kMatchWindowMs; ++end)
        pitchFits = pitchFits || ((at - notes[end].Time) * 1000 <= kMatchWindowMs &&
                                  std::abs(note.Pitch - notes[end].Pitch) <= kPitchTolerance);
    std::size_t best = notes.size();
    double bestCost = 0, bestMs = 0, passed = 0;
    for (std::size_t i = next_; i < end; ++i, passed += 1) {
        const double ms = (at - notes[i].Time) * 1000;
        if (ms > kMatchWindowMs)
            continue;
        double cost = passed + MatchCost(notes[i].Pitch, note.Pitch, ms);
        if (pitchFits && std::abs(note.Pitch - notes[i].Pitch) > kPitchTolerance)
            cost += 1;
        if (best == notes.size() || cost < bestCost) {
            best = i;
            bestCost = cost;
            bestMs = ms;
        }
    }
    if (best == notes.size()) {
        NoteVerdict& v = out.emplace_back();
        v.Kind = Verdict::Extra;
        v.HeardPitch = note.Pitch;
        v.Tick = play_.TickAt(at);
        return out;
    }
    Miss(best, out);
    NoteVerdict& v = out.emplace_back();
    v.Note = static_cast<int>(best);
    v.Tick = notes[best].Tick;
    v.HeardPitch = note.Pitch;
    v.OffsetMs = bestMs;
    v.Kind = JudgeNote(notes[best].Pitch, note.Pitch, bestMs);
    doubtful_ = v.Kind == Verdict::Wrong || v.Kind == Verdict::Octave;
    doubt_ = v;
    doubtCost_ = MatchCost(notes[best].Pitch, note.Pitch, bestMs);
    ++next_;
    return out;
}

std::vector<NoteVerdict> LiveFollower::Advance(double seconds) {
    std::vector<NoteVerdict> out;
    const double at = seconds - offset_;
    std::size_t upTo = next_;
    while (upTo < play_.Notes().size() && (at - play_.Notes()[upTo].Time) * 1000 > kMatchWindowMs)
        ++upTo;
    Miss(upTo, out);
    return out;
}

} // namespace orvanel
