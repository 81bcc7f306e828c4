/*
 * Condenses note verdicts into one set of figures per passage. FiguresPerKey gathers offsets and
 * loudness by passage index, adds the extras by their tick and the drifts that MutedDrifts finds,
 * then works out medians and spreads. Passages with neither notes nor extras are removed at the
 * end, so a position in the result is not a passage index.
 */
#include "listening/KeyFigures.h"

#include <algorithm>
#include <cmath>

namespace orvanel {

namespace {

bool HeardAtPitch(Verdict v) {
    return v == Verdict::Right || v == Verdict::Early || v == Verdict::Late;
}

// The sample standard deviation, dividing by n - 1: offsets 10, 20 and 30 have squares summing to
// 200, and 200 / 2 gives a spread of 10. A single value has no spread, and the early return avoids
// dividing by 0.
double Spread(const std::vector<double>& values) {
    if (values.size() < 2)
        return 0;
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= static_cast<double>(values.size());
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size() - 1));
}

} // namespace

// Taken by value because nth_element reorders the values.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + mid, values.end());
    if (values.size() % 2 == 1)
        return values[mid];
    // For an even count, the lower middle value is the largest of those nth_element left before
    // mid: 40, 10, 30, 20 gives upper 30 and lower 20, so 25.
    const double upper = values[mid];
    return (*std::max_element(values.begin(), values.begin() + mid) + upper) / 2;
}

std::vector<std::optional<double>> MutedDrifts(const ExpectedPlay& play, const Assessment& a) {
    std::vector<std::optional<double>> drifts;
    for (const MutedStretch& s : play.Muted()) {
        std::vector<double> offsets;
        for (const NoteVerdict& v : a.Notes)
            if (v.Tick >= s.DriftFrom && v.Tick < s.DriftTo && HeardAtPitch(v.Kind))
                offsets.push_back(v.OffsetMs);
        // Empty keeps "nothing heard there" apart from a true drift of 0 ms.
        drifts.push_back(offsets.empty() ? std::nullopt : std::optional(Median(offsets)));
    }
    return drifts;
}

std::vector<KeyFigures> FiguresPerKey(const ExpectedPlay& play, const Assessment& a,
                                      const std::vector<double>& levels) {
    const auto& passages = play.Passages();
    std::vector<KeyFigures> figures(passages.size());
    std::vector<std::vector<double>> offsets(passages.size()), loudness(passages.size());
    for (std::size_t p = 0; p < passages.size(); ++p) {
        figures[p].Key = passages[p].Key;
        figures[p].Chorus = passages[p].Chorus;
        figures[p].Tempo = passages[p].Tempo;
    }
    for (const NoteVerdict& v : a.Notes) {
        // The index is used unchecked, so each verdict in a.Notes must name its expected note; a
        // default NoteVerdict, whose Note is -1, must not get here.
        const std::size_t p = play.Notes()[v.Note].Passage;
        ++figures[p].Notes;
        figures[p].Right += v.Kind == Verdict::Right;
        if (HeardAtPitch(v.Kind))
            offsets[p].push_back(v.OffsetMs);
        // With no levels given this is never true, so LevelSpreadDb stays unset rather than 0.
        if (v.Heard >= 0 && static_cast<std::size_t>(v.Heard) < levels.size())
            loudness[p].push_back(levels[v.Heard]);
    }
    // An extra has no expected note to lead to its passage, so its tick decides.
    for (const NoteVerdict& v : a.Extras)
        ++figures[play.PassageAt(v.Tick)].Extras;
    const auto drifts = MutedDrifts(play, a);
    std::vector<std::vector<double>> driftsIn(passages.size());
    // A stretch may run across keys; its drift goes to the passage in which its last bar starts.
    for (std::size_t s = 0; s < drifts.size(); ++s)
        if (drifts[s])
            driftsIn[play.PassageAt(play.Muted()[s].DriftFrom)].push_back(*drifts[s]);
    for (std::size_t p = 0; p < passages.size(); ++p) {
        figures[p].MedianOffsetMs = Median(offsets[p]);
        figures[p].TimingSpreadMs = Spread(offsets[p]);
        if (!loudness[p].empty())
            figures[p].LevelSpreadDb = Spread(loudness[p]);
        if (!driftsIn[p].empty())
            figures[p].DriftMs = Median(driftsIn[p]);
    }
    // A passage without notes (silent bars only) says nothing.
    std::erase_if(figures, [](const KeyFigures& f) { return f.Notes == 0 && f.Extras == 0; });
    return figures;
}

} // namespace orvanel
