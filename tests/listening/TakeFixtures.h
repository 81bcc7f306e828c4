#pragma once
// Takes made from the program's own exercises, with mistakes put in on purpose: the notes the
// preview plays, moved, changed, left out or added to, and the verdicts those mistakes must
// give.

#include "listening/Assessment.h"
#include "listening/ExpectedNotes.h"
#include "performance/Performance.h"
#include "support/SongFixtures.h"

#include <map>
#include <vector>

namespace orvanel::test {

// A major scale walked in eighths over a circle of keys, one or more choruses.
inline Performance ScalePerformance(std::vector<int> tonics, PerformanceOptions options = {},
                                    int tempo = 90, int choruses = 1, int transpose = 0) {
    const SongInputs in = Inputs(kMajorSteps, {kEighth}, 60, 79, transpose);
    GenerationParams p = Params(std::move(tonics), 4, choruses);
    p.Tempo = tempo;
    return BuildPerformance(in, p, BuildSong(in, p), options);
}

inline int NoteOf(const ExpectedPlay& play, int note) {
    return note < 0 ? static_cast<int>(play.Notes().size()) + note : note;
}

enum class Put { Wrong, Octave, Missing, Offset, Extra };

struct Slip {
    int Note; // expected note it touches, from the end when below 0 (an extra comes
              // this long after it)
    Put What;
    double Value = 0; // semitones (Wrong, Octave), ms (Offset, Extra)
};

// The expected notes played exactly, but for the mistakes; offsetSeconds starts the take later.
inline std::vector<HeardNote> MakeTake(const ExpectedPlay& play, const std::vector<Slip>& put,
                                       double offsetSeconds = 0, double shiftPitch = 0) {
    std::map<int, Slip> at;
    for (const Slip& m : put)
        at.emplace(NoteOf(play, m.Note), m);
    std::vector<HeardNote> take;
    for (std::size_t i = 0; i < play.Notes().size(); ++i) {
        const ExpectedNote& e = play.Notes()[i];
        HeardNote h{e.Time + offsetSeconds, e.Pitch + shiftPitch, 80};
        auto m = at.find(static_cast<int>(i));
        if (m == at.end()) {
            take.push_back(h);
            continue;
        }
        switch (m->second.What) {
        case Put::Missing:
            continue;
        case Put::Wrong:
        case Put::Octave:
            h.Pitch += m->second.Value;
            break;
        case Put::Offset:
            h.Time += m->second.Value / 1000;
            break;
        case Put::Extra:
            take.push_back(h);
            h.Time += m->second.Value / 1000;
            h.Pitch += 5;
            break;
        }
        take.push_back(h);
    }
    return take;
}

// What those mistakes must give, note by note (extras apart).
inline std::vector<Verdict> VerdictsPut(const ExpectedPlay& play, const std::vector<Slip>& put) {
    std::vector<Verdict> v(play.Notes().size(), Verdict::Right);
    for (const Slip& m : put)
        switch (m.What) {
        case Put::Missing:
            v[NoteOf(play, m.Note)] = Verdict::Missed;
            break;
        case Put::Wrong:
            v[NoteOf(play, m.Note)] = Verdict::Wrong;
            break;
        case Put::Octave:
            v[NoteOf(play, m.Note)] = Verdict::Octave;
            break;
        case Put::Extra:
            break;
        case Put::Offset:
            v[NoteOf(play, m.Note)] = m.Value > kOnTimeMs    ? Verdict::Late
                                      : m.Value < -kOnTimeMs ? Verdict::Early
                                                             : Verdict::Right;
            break;
        }
    return v;
}

inline std::vector<Verdict> VerdictsOf(const Assessment& a) {
    std::vector<Verdict> v;
    for (const NoteVerdict& n : a.Notes)
        v.push_back(n.Kind);
    return v;
}

inline int ExtrasPut(const std::vector<Slip>& put) {
    int n = 0;
    for (const Slip& m : put)
        n += m.What == Put::Extra;
    return n;
}

} // namespace orvanel::test
