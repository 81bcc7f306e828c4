#pragma once
// An assessed take as the musician reads it: the figures of each key and the mistakes (bar,
// beat, expected, heard), as a table or as JSON for scripts.

#include "listening/Assessment.h"
#include "listening/KeyFigures.h"

#include <string>
#include <vector>

namespace orvanel {

struct Mistake {
    std::string Key;
    int Chorus = 1;
    int Bar = 0;
    double Beat = 1;
    std::string Expected; // "" for an extra note
    std::string Heard;    // "" for a missed note
    Verdict Kind = Verdict::Missed;
    double OffsetMs = 0;
};

struct TakeReport {
    std::vector<KeyFigures> Keys;
    std::vector<Mistake> Mistakes; // in the order of the performance
};

TakeReport ReportTake(const ExpectedPlay& play, const Assessment& a,
                      const std::vector<double>& levels = {});

// "C4" is middle C (60); its black keys named as a part in that key signature writes them
// (fifths: sharps above 0); a sound heard between two notes is named after the nearer one.
std::string NoteName(double pitch, int fifths = 0);

std::string TakeReportText(const TakeReport& report);
std::string TakeReportJson(const TakeReport& report);

} // namespace orvanel
