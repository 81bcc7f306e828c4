/*
 * Decides the tempo of the next chorus from how the last one was played and puts the decision into
 * words. The ladder keeps the current tempo and two run counters, and each played chorus must be
 * passed to AfterChorus once and in order, because the counters carry over from call to call. The
 * resulting decision holds all that the status text needs except the rule and the number of
 * choruses per step, which the caller passes again.
 */
#include "practice/CleanChorusLadder.h"

#include "practice/PracticeError.h"

#include <algorithm>
#include <cmath>

namespace orvanel {

namespace {

constexpr int kFailuresBeforeBack = 2;

// Rounds to the nearest whole number, halves away from zero: 94.5 becomes "95".
std::string Whole(double v) {
    return std::to_string(std::lround(v));
}

// The sign turns into a word: 96.6 and -12.3 give "97 % right, 12 ms early". An offset of exactly
// 0 reads "late".
std::string FiguresText(const ChorusFigures& f) {
    return Whole(f.RightPercent) + " % right, " + Whole(std::abs(f.MedianOffsetMs)) + " ms " +
           (f.MedianOffsetMs < 0 ? "early" : "late");
}

} // namespace

void CheckCleanChorusRule(const CleanChorusRule& rule) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(rule.MinRightPercent >= 1 && rule.MinRightPercent <= 100))
        throw PracticeError("A clean chorus's share of notes right must lie between 1 and 100 %");
    if (!(rule.MaxMedianOffsetMs >= 1 && rule.MaxMedianOffsetMs <= 1000))
        throw PracticeError("A clean chorus's timing offset must lie between 1 and 1000 ms");
}

CleanChorusLadder::CleanChorusLadder(TempoLadder ladder, CleanChorusRule rule)
    : ladder_(ladder), rule_(rule), tempo_(ladder.Start) {}

// Both limits are inclusive: under the default rule 95 % right at -30 ms is clean.
bool IsClean(const CleanChorusRule& rule, double rightPercent, double medianOffsetMs) {
    return rightPercent >= rule.MinRightPercent &&
           std::abs(medianOffsetMs) <= rule.MaxMedianOffsetMs;
}

bool CleanChorusLadder::IsClean(const ChorusFigures& f) const {
    // The qualification is needed because the member of the same name hides the free function.
    return orvanel::IsClean(rule_, f.RightPercent, f.MedianOffsetMs);
}

// Moves one step without overshooting: with a step of 5, 100 toward 104 gives 104. A step below 1
// counts as 1, so the tempo cannot stand still short of its goal.
int CleanChorusLadder::Toward(int from, int to) const {
    const int step = std::max(1, ladder_.Step);
    return to >= from ? std::min(to, from + step) : std::max(to, from - step);
}

// A clean chorus clears the run of failures and an unclean one clears the clean run, so both
// counters mean "in a row".
LadderDecision CleanChorusLadder::AfterChorus(const ChorusFigures& f) {
    LadderDecision d;
    d.Figures = f;
    d.TooFewRight = f.RightPercent < rule_.MinRightPercent;
    d.TooFarOff = std::abs(f.MedianOffsetMs) > rule_.MaxMedianOffsetMs;
    if (IsClean(f)) {
        failed_ = 0;
        ++clean_;
        // Tested before stepping, so the step that lands on the target still reports Up. From 100
        // to a target of 105 with step 5 and one chorus per step, the first clean chorus gives Up
        // and the next AtTarget.
        if (tempo_ == ladder_.Target) {
            d.Move = LadderMove::AtTarget;
        } else if (clean_ >= std::max(1, ladder_.ChorusesPerStep)) {
            tempo_ = Toward(tempo_, ladder_.Target);
            clean_ = 0;
            d.Move = LadderMove::Up;
        } else {
            d.Move = LadderMove::StayClean;
        }
    } else if (clean_ = 0; ++failed_ >= kFailuresBeforeBack) {
        // Back toward the start, never beyond it.
        tempo_ = Toward(tempo_, ladder_.Start);
        // Each further step back takes two more failures: from 110 with step 5 and start 100, two
        // give 105 and four give 100.
        failed_ = 0;
        d.Move = LadderMove::Back;
    } else {
        d.Move = LadderMove::StayNotClean;
    }
    d.Tempo = tempo_;
    d.CleanAtTempo = clean_;
    return d;
}

std::string LadderStatusText(const LadderDecision& d, const CleanChorusRule& rule, int choruses) {
    const std::string figures = FiguresText(d.Figures);
    std::string why;
    if (d.TooFewRight)
        why = "fewer than " + Whole(rule.MinRightPercent) + " % right";
    // Both reasons can apply and are then joined with "and".
    if (d.TooFarOff)
        why += (why.empty() ? "" : " and ") + std::string("more than ") +
               Whole(rule.MaxMedianOffsetMs) + " ms off the beat";
    const std::string tempo = std::to_string(d.Tempo);
    switch (d.Move) {
    case LadderMove::Up:
        return "Clean chorus (" + figures + "): tempo up to " + tempo;
    case LadderMove::AtTarget:
        return "Clean chorus (" + figures + "): the target tempo " + tempo + " is reached";
    case LadderMove::StayClean:
        return "Clean chorus (" + figures + "), " + std::to_string(d.CleanAtTempo) + " of " +
               std::to_string(choruses) + " at this tempo: tempo stays at " + tempo;
    case LadderMove::StayNotClean:
        return "Not clean (" + figures + ": " + why + "): tempo stays at " + tempo;
    case LadderMove::Back:
        return "Second chorus in a row not clean (" + figures + ": " + why + "): tempo back to " +
               tempo;
    }
    return "";
}

} // namespace orvanel
