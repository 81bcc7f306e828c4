#include "listening/Assessment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanel {

namespace {

// Costs of the alignment: a miss and an extra cost one each, so a heard note within the window
// is always taken as the expected one, with a wrong pitch if need be, rather than as both a
// miss and an extra; a wrong pitch costs enough that a neighbour heard in time is preferred.
constexpr double kMissCost = 1, kExtraCost = 1;
constexpr double kWrongCost = 0.8, kOctaveCost = 0.5, kTimingCost = 0.6;

enum class Step : std::uint8_t { Miss, Extra, Match };

} // namespace

double MatchCost(int expected, double heard, double offsetMs) {
    const double timing = kTimingCost * std::abs(offsetMs) / kMatchWindowMs;
    switch (JudgeNote(expected, heard, 0)) {
    case Verdict::Wrong:
        return timing + kWrongCost;
    case Verdict::Octave:
        return timing + kOctaveCost;
    default:
        return timing;
    }
}

namespace {

// The banded table of the alignment: row i holds the states after the first i expected
// notes, for the heard notes j still to be decided that note i may match (its window). Heard
// notes skipped between two states are extras.
class Alignment {
public:
    Alignment(const ExpectedPlay& play, const std::vector<HeardNote>& heard, double offset)
        : notes_(play.Notes()), heard_(heard), offset_(offset) {
        const std::size_t n = notes_.size();
        from_.resize(n + 1);
        to_.resize(n + 1);
        std::size_t a = 0, b = 0;
        for (std::size_t i = 0; i < n; ++i) {
            while (a < heard.size() && Ms(a, i) < -kMatchWindowMs)
                ++a;
            b = std::max(b, a);
            while (b < heard.size() && Ms(b, i) <= kMatchWindowMs)
                ++b;
            from_[i] = a; // note i may match the heard notes [a, b)
            to_[i] = b;
        }
        from_[n] = to_[n] = heard.size();
        rows_.resize(n + 1);
        for (std::size_t i = 0; i <= n; ++i)
            rows_[i].assign(to_[i] - from_[i] + 1, State{});
    }

    // Each expected note's heard note (-1: missed).
    std::vector<int> Run() {
        const std::size_t n = notes_.size();
        Reach(0, 0, 0, Step::Extra, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = from_[i]; j <= to_[i]; ++j) {
                const double here = Cell(i, j).Cost;
                if (here == kInfinite)
                    continue;
                if (j < to_[i]) {
                    Reach(i, j + 1, here + kExtraCost, Step::Extra, j);
                    Reach(i + 1, j + 1,
                          here + MatchCost(notes_[i].Pitch, heard_[j].Pitch, Ms(j, i)), Step::Match,
                          j);
                }
                Reach(i + 1, j, here + kMissCost, Step::Miss, j);
            }
        std::vector<int> match(n, -1);
        std::size_t i = n, j = to_[n];
        while (i > 0) {
            const State& s = Cell(i, j);
            if (s.How != Step::Extra) {
                --i;
                if (s.How == Step::Match)
                    match[i] = static_cast<int>(s.From);
            }
            j = s.From;
        }
        return match;
    }

private:
    static constexpr double kInfinite = std::numeric_limits<double>::infinity();
    struct State {
        double Cost = kInfinite;
        Step How = Step::Extra;
        std::size_t From = 0; // the heard index of the state it came from
    };

    double Ms(std::size_t j, std::size_t i) const {
        return (heard_[j].Time - offset_ - notes_[i].Time) * 1000;
    }
    State& Cell(std::size_t i, std::size_t j) { return rows_[i][j - from_[i]]; }

    // A state left of row i's band takes the heard notes up to the band as extras.
    void Reach(std::size_t i, std::size_t j, double cost, Step how, std::size_t from) {
        if (j < from_[i]) {
            cost += kExtraCost * static_cast<double>(from_[i] - j);
            j = from_[i];
        }
        State& s = Cell(i, j);
        if (cost < s.Cost)
            s = {cost, how, from};
    }

    const std::vector<ExpectedNote>& notes_;
    const std::vector<HeardNote>& heard_;
    double offset_;
    std::vector<std::size_t> from_, to_;
    std::vector<std::vector<State>> rows_;
};

} // namespace

std::string_view VerdictName(Verdict v) {
    switch (v) {
    case Verdict::Right:
        return "right";
    case Verdict::Wrong:
        return "wrong";
    case Verdict::Octave:
        return "octave";
    case Verdict::Missed:
        return "missed";
    case Verdict::Early:
        return "early";
    case Verdict::Late:
        return "late";
    case Verdict::Extra:
        return "extra";
    }
    return "";
}

Verdict JudgeNote(int expectedPitch, double heardPitch, double offsetMs) {
    const double off = heardPitch - expectedPitch;
    if (std::abs(off) > kPitchTolerance) {
        const long semitones = std::lround(off);
        return semitones % 12 == 0 ? Verdict::Octave : Verdict::Wrong;
    }
    if (offsetMs > kOnTimeMs)
        return Verdict::Late;
    if (offsetMs < -kOnTimeMs)
        return Verdict::Early;
    return Verdict::Right;
}

Assessment Assess(const ExpectedPlay& play, const std::vector<HeardNote>& heard,
                  double offsetSeconds) {
    std::vector<int> order(heard.size());
    for (std::size_t h = 0; h < heard.size(); ++h)
        order[h] = static_cast<int>(h);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return heard[a].Time < heard[b].Time; });
    std::vector<HeardNote> inOrder;
    inOrder.reserve(heard.size());
    for (int h : order)
        inOrder.push_back(heard[h]);
    const std::vector<int> match = Alignment(play, inOrder, offsetSeconds).Run();

    Assessment result;
    std::vector<bool> matched(heard.size(), false);
    for (std::size_t i = 0; i < match.size(); ++i) {
        const ExpectedNote& note = play.Notes()[i];
        NoteVerdict& v = result.Notes.emplace_back();
        v.Note = static_cast<int>(i);
        v.Tick = note.Tick;
        if (match[i] < 0)
            continue;
        const HeardNote& h = inOrder[match[i]];
        v.Heard = order[match[i]];
        matched[v.Heard] = true;
        v.HeardPitch = h.Pitch;
        v.OffsetMs = (h.Time - offsetSeconds - note.Time) * 1000;
        v.Kind = JudgeNote(note.Pitch, h.Pitch, v.OffsetMs);
    }
    for (int h : order)
        if (!matched[h]) {
            NoteVerdict& v = result.Extras.emplace_back();
            v.Kind = Verdict::Extra;
            v.Heard = h;
            v.HeardPitch = heard[h].Pitch;
            v.Tick = play.TickAt(heard[h].Time - offsetSeconds);
        }
    return result;
}

} // namespace orvanel
