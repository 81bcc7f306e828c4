#pragma once
// The tempo ladder closed over what the musician played ("step up only after a clean
// chorus"): the next chorus's tempo rises only when the last one was clean; otherwise it
// stays, and after two choruses in a row that were not clean it steps back. Each decision
// says why.

#include "practice/TempoLadder.h"

#include <string>

namespace orvanel {

// What makes a chorus clean; both are settable.
struct CleanChorusRule {
    double MinRightPercent = 95;   // notes right
    double MaxMedianOffsetMs = 30; // median timing offset, early or late
};

// Throws PracticeError: the share from 1 to 100, the offset from 1 to 1000 ms.
void CheckCleanChorusRule(const CleanChorusRule& rule);

// Whether a chorus or a key played with these figures meets the rule.
bool IsClean(const CleanChorusRule& rule, double rightPercent, double medianOffsetMs);

struct ChorusFigures {
    double RightPercent = 0;
    double MedianOffsetMs = 0;
};

enum class LadderMove {
    Up,           // clean: one step up
    AtTarget,     // clean, and the target is reached
    StayClean,    // clean, but more clean choruses are wanted at this tempo
    StayNotClean, // not clean: the tempo stays
    Back,         // the second chorus in a row not clean: one step back
};

struct LadderDecision {
    LadderMove Move = LadderMove::StayClean;
    int Tempo = 0; // of the next chorus
    ChorusFigures Figures;
    bool TooFewRight = false; // why it was not clean
    bool TooFarOff = false;
    int CleanAtTempo = 0; // clean choruses at this tempo so far (StayClean)
};

class CleanChorusLadder {
public:
    // The ladder's Start, Target and Step; ChorusesPerStep clean choruses in a row step up.
    CleanChorusLadder(TempoLadder ladder, CleanChorusRule rule);

    int Tempo() const { return tempo_; }
    bool IsClean(const ChorusFigures& f) const;
    // The chorus just played; the decision gives the next one's tempo.
    LadderDecision AfterChorus(const ChorusFigures& figures);

private:
    int Toward(int from, int to) const;

    TempoLadder ladder_;
    CleanChorusRule rule_;
    int tempo_;
    int clean_ = 0;  // clean choruses in a row at this tempo
    int failed_ = 0; // choruses in a row not clean
};

// The status line's text: "Clean chorus (97 % right, 12 ms off): tempo up to 105".
std::string LadderStatusText(const LadderDecision& d, const CleanChorusRule& rule, int choruses);

} // namespace orvanel
