#pragma once
// What the musician is expected to play: the melody of the performance the preview plays, each
// note with its time in seconds (the tempo of each chorus applied), its key, chorus, bar and
// beat; the stretches of one key in one chorus; and the stretches of muted metronome bars.

#include "performance/Performance.h"

#include <string>
#include <vector>

namespace orvanel {

struct ExpectedNote {
    long Tick = 0;
    double Time = 0; // seconds from the start of the performance (the count-in's first beat)
    int Pitch = 0;   // concert pitch: what the preview sounds
    int Passage = 0; // index in ExpectedPlay::Passages
    int Bar = 0;     // 1-based within its chorus
    double Beat = 1; // 1-based within its bar, fractional between beats
};

// One key played in one chorus.
struct Passage {
    std::string Key; // the key's name as the player reads it
    int Chorus = 1;  // 1-based
    int Tempo = 0;   // quarter notes per minute
    long FirstTick = 0;
    int Fifths = 0; // the key signature the part is written in: sharps above 0, flats below
};

// Bars in a row without the metronome; how the player kept time is read at its end.
struct MutedStretch {
    long FirstTick = 0;
    long EndTick = 0; // the first tick with the metronome back
    // The notes of the stretch's last bar tell the drift: the player has kept time alone the
    // longest there.
    long DriftFrom = 0, DriftTo = 0;
};

class ExpectedPlay {
public:
    explicit ExpectedPlay(const Performance& performance);

    const std::vector<ExpectedNote>& Notes() const { return notes_; }
    const std::vector<Passage>& Passages() const { return passages_; }
    const std::vector<MutedStretch>& Muted() const { return muted_; }

    double SecondsAt(long tick) const;
    long TickAt(double seconds) const;
    // The passage playing at that tick (the first one before it starts).
    int PassageAt(long tick) const;
    int BarAt(long tick) const;
    double BeatAt(long tick) const;

private:
    struct TempoPoint {
        long Tick = 0;
        double Seconds = 0;
        int Tempo = 120;
    };
    const TempoPoint& PointAtTick(long tick) const;

    std::vector<ExpectedNote> notes_;
    std::vector<Passage> passages_;
    std::vector<MutedStretch> muted_;
    std::vector<TempoPoint> tempi_;
    long barTicks_ = 480, countIn_ = 0, chorusBars_ = 1;
};

} // namespace orvanel
