#include "listening/TakeAlignment.h"

#include "listening/Assessment.h"
#include "listening/KeyFigures.h"

#include <algorithm>
#include <cmath>

namespace orvanel {

namespace {

// The first bars: enough notes to tell a scale's start from its other places.
constexpr std::size_t kNotesCompared = 32;
constexpr double kCloseSeconds = 0.06;

bool SamePitch(int expected, double heard) {
    return std::abs(heard - expected) <= kPitchTolerance;
}

// Expected notes among the first ones with a heard note of their pitch close to them when the
// take starts at offset; also their residuals, to refine the offset.
int Matches(const std::vector<ExpectedNote>& expected, const std::vector<HeardNote>& heard,
            double offset, std::vector<double>* residuals = nullptr) {
    int found = 0;
    for (const ExpectedNote& e : expected) {
        const double at = e.Time + offset;
        auto h = std::lower_bound(heard.begin(), heard.end(), at - kCloseSeconds,
                                  [](const HeardNote& n, double t) { return n.Time < t; });
        for (; h != heard.end() && h->Time <= at + kCloseSeconds; ++h)
            if (SamePitch(e.Pitch, h->Pitch)) {
                ++found;
                if (residuals)
                    residuals->push_back(h->Time - at);
                break;
            }
    }
    return found;
}

} // namespace

double FindTakeOffset(const ExpectedPlay& play, const std::vector<HeardNote>& heard,
                      double searchSeconds) {
    std::vector<HeardNote> inOrder = heard;
    std::sort(inOrder.begin(), inOrder.end(),
              [](const HeardNote& a, const HeardNote& b) { return a.Time < b.Time; });
    const std::vector<ExpectedNote> first(
        play.Notes().begin(), play.Notes().begin() + std::min(kNotesCompared, play.Notes().size()));
    double best = 0;
    int bestFound = 0;
    // Every pairing of a first note with a heard note of its pitch proposes an offset.
    for (const ExpectedNote& e : first)
        for (const HeardNote& h : inOrder) {
            const double offset = h.Time - e.Time;
            if (std::abs(offset) > searchSeconds || !SamePitch(e.Pitch, h.Pitch))
                continue;
            const int found = Matches(first, inOrder, offset);
            if (found > bestFound || (found == bestFound && std::abs(offset) < std::abs(best))) {
                best = offset;
                bestFound = found;
            }
        }
    if (bestFound == 0)
        return 0;
    std::vector<double> residuals;
    Matches(first, inOrder, best, &residuals);
    return best + Median(residuals);
}

} // namespace orvanel
