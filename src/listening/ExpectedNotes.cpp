/*
 * Turns a performance's event list into tables of tempo points, passages, melody notes and muted
 * stretches, built once in the constructor and only read afterwards. A first pass over the events
 * gathers tempi, passages and clicked bars; a second one places the melody notes with the finished
 * tables. Ticks and seconds convert through the tempo point in force. The lookups are binary
 * searches, so the events must come in ascending tick order.
 */
#include "listening/ExpectedNotes.h"

#include "music/Pitch.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace orvanel {

namespace {

constexpr double kSecondsPerMinute = 60;

// The bars left over once the choruses are taken away: 26 bars with 2 choruses of 12 leave a
// count-in of 2. A last incomplete bar is dropped by the division, and the result is never below
// 0.
long CountInBars(const Performance& p) {
    return std::max(0L, p.EndTick / p.BarTicks() - static_cast<long>(p.Choruses) * p.ChorusBars);
}

} // namespace

// chorusBars_ is kept at 1 or more because it serves as a divisor here and as a modulus in BarAt.
ExpectedPlay::ExpectedPlay(const Performance& p)
    : barTicks_(p.BarTicks()), countIn_(CountInBars(p)), chorusBars_(std::max(p.ChorusBars, 1)) {
    // A default point at tick 0 keeps tempi_ from ever being empty, which back() here and front()
    // in the lookups rely on.
    tempi_.push_back({});
    std::set<long> clickedBars;
    bool metronome = false;
    int fifths = 0; // a key's signature comes before its marker at the same tick
    for (const PerformanceEvent& e : p.Events) {
        if (e.Kind == PerformanceKind::Tempo && e.Value > 0) {
            // SecondsAt still sees only the earlier tempi, so the new point starts where the old
            // tempo leads: after 4 beats at 120 it lies at 2 seconds.
            TempoPoint next{e.Tick, SecondsAt(e.Tick), e.Value};
            // Of several tempi at one tick the last counts; one at tick 0 thus replaces the
            // default.
            if (tempi_.back().Tick == e.Tick)
                tempi_.back() = next;
            else
                tempi_.push_back(next);
        } else if (e.Kind == PerformanceKind::KeySignature) {
            fifths = e.Value;
        } else if (e.Kind == PerformanceKind::Marker) {
            const long bar = e.Tick / barTicks_ - countIn_;
            Passage passage;
            passage.Key = e.Value >= 0 && static_cast<std::size_t>(e.Value) < p.Texts.size()
                              ? p.Texts[e.Value]
                              : std::string();
            // A marker within the count-in belongs to chorus 1; with 12-bar choruses, bar 12
            // (counted from 0) opens chorus 2.
            passage.Chorus = static_cast<int>(std::max(0L, bar) / chorusBars_) + 1;
            passage.FirstTick = e.Tick;
            passage.Fifths = fifths;
            passages_.push_back(std::move(passage));
        } else if (e.Kind == PerformanceKind::NoteOn && e.Track == PerformanceTrack::Metronome) {
            metronome = true;
            // These bar numbers include the count-in, unlike `bar` in the marker branch.
            clickedBars.insert(e.Tick / barTicks_);
        }
    }
    if (passages_.empty())
        passages_.push_back({"", 1, 0, 0});
    // Done after the loop, since a tempo event may follow the marker at the same tick.
    for (Passage& passage : passages_)
        passage.Tempo = PointAtTick(passage.FirstTick).Tempo;
    for (const PerformanceEvent& e : p.Events)
        if (e.Kind == PerformanceKind::NoteOn && e.Track == PerformanceTrack::Melody)
            notes_.push_back({e.Tick, SecondsAt(e.Tick), e.Value, PassageAt(e.Tick), BarAt(e.Tick),
                              BeatAt(e.Tick)});
    // Without any click there is no metronome to keep time by, hence nothing muted.
    if (!metronome)
        return;
    const long bars = p.EndTick / barTicks_;
    for (long bar = countIn_; bar < bars; ++bar) {
        if (clickedBars.contains(bar))
            continue;
        long end = bar;
        while (end < bars && !clickedBars.contains(end))
            ++end;
        // If bars 4 and 5 are without clicks, the stretch runs from the start of bar 4 to the
        // start of bar 6, and the drift is read over bar 5.
        MutedStretch s;
        s.FirstTick = bar * barTicks_;
        s.EndTick = end * barTicks_;
        s.DriftFrom = (end - 1) * barTicks_;
        s.DriftTo = s.EndTick;
        muted_.push_back(s);
        // `end` is a clicked bar or the end of the piece, so the loop's own increment skips
        // nothing muted.
        bar = end;
    }
}

const ExpectedPlay::TempoPoint& ExpectedPlay::PointAtTick(long tick) const {
    // Finds the first point after the tick; the one before it is in force, so a tempo already
    // holds at its own tick.
    auto after = std::upper_bound(tempi_.begin(), tempi_.end(), tick,
                                  [](long t, const TempoPoint& p) { return t < p.Tick; });
    return after == tempi_.begin() ? tempi_.front() : *std::prev(after);
}

double ExpectedPlay::SecondsAt(long tick) const {
    const TempoPoint& p = PointAtTick(tick);
    return p.Seconds + static_cast<double>(tick - p.Tick) * kSecondsPerMinute /
                           (static_cast<double>(p.Tempo) * kTicksPerBeat);
}

long ExpectedPlay::TickAt(double seconds) const {
    auto after = std::upper_bound(tempi_.begin(), tempi_.end(), seconds,
                                  [](double s, const TempoPoint& p) { return s < p.Seconds; });
    const TempoPoint& p = after == tempi_.begin() ? tempi_.front() : *std::prev(after);
    // The inverse of SecondsAt, to the nearest tick: half a second at 120 is one beat.
    return p.Tick +
           std::lround((seconds - p.Seconds) * p.Tempo * kTicksPerBeat / kSecondsPerMinute);
}

int ExpectedPlay::PassageAt(long tick) const {
    auto after = std::upper_bound(passages_.begin(), passages_.end(), tick,
                                  [](long t, const Passage& p) { return t < p.FirstTick; });
    return after == passages_.begin() ? 0 : static_cast<int>(after - passages_.begin()) - 1;
}

int ExpectedPlay::BarAt(long tick) const {
    // With a count-in of 2 and 12-bar choruses, bars 0 and 1 give 0, bar 2 gives 1 and bar 14
    // gives 1 again.
    const long bar = std::max(0L, tick) / barTicks_ - countIn_;
    return bar < 0 ? 0 : static_cast<int>(bar % chorusBars_) + 1;
}

double ExpectedPlay::BeatAt(long tick) const {
    // The second modulo brings a negative tick's remainder back into the bar, so the beat never
    // falls below 1.
    return static_cast<double>(((tick % barTicks_) + barTicks_) % barTicks_) / kTicksPerBeat + 1;
}

} // namespace orvanel
