/*
 * Turns a performance's tick-ordered events into sound by splitting each request at the frames
 * where events fall due. The cursor measures time from an anchor, a tick paired with a frame,
 * which moves when the tempo or its scale changes. SkipTo, when used, comes before the first
 * Render, and both advance the same event index and frame. Other threads only leave requests in
 * atomics, which Render reads once at its start; FrameAt and PlaceAt need no cursor.
 */
#include "audio/PerformanceCursor.h"

#include <algorithm>
#include <cmath>

namespace orvanel {

namespace {

constexpr double kTicksPerQuarter = 120;

// At tempo 120 there are 240 ticks a second, so a tick lasts kSampleRate / 240 frames, kept as a
// fraction.
double FramesPerTick(double tempo) {
    return kSampleRate * 60.0 / (tempo * kTicksPerQuarter);
}

} // namespace

PerformanceCursor::PerformanceCursor(Performance performance, Synth& synth)
    : performance_(std::move(performance)), synth_(synth) {
    Anchor(0, 0, tempo_);
}

void PerformanceCursor::Anchor(long tick, std::int64_t frame, double tempo) {
    anchorTick_ = static_cast<double>(tick);
    anchorFrame_ = static_cast<double>(frame);
    tempo_ = tempo;
    framesPerTick_ = FramesPerTick(tempo * scale_);
}

// Rounded from the anchor each time, so that no error adds up over a long performance.
std::int64_t PerformanceCursor::FrameOf(long tick) const {
    return std::llround(anchorFrame_ + (static_cast<double>(tick) - anchorTick_) * framesPerTick_);
}

// With tempo 120 up to tick 240 and 60 after it, tick 360 lies at two seconds: 240 ticks in the
// first and 120 in the second.
std::int64_t FrameAt(const Performance& performance, long tick) {
    double frames = 0, tempo = 120;
    long from = 0;
    for (const PerformanceEvent& e : performance.Events) {
        if (e.Tick >= tick)
            break;
        if (e.Kind == PerformanceKind::Tempo) {
            frames += (e.Tick - from) * FramesPerTick(tempo);
            from = e.Tick;
            tempo = e.Value;
        }
    }
    return std::llround(frames + (tick - from) * FramesPerTick(tempo));
}

std::int64_t PerformanceCursor::SkipTo(long tick) {
    // Programs and tempos apply; notes are left out.
    const std::vector<PerformanceEvent>& events = performance_.Events;
    for (; next_ < events.size() && events[next_].Tick < tick; ++next_) {
        const PerformanceEvent& e = events[next_];
        if (e.Kind == PerformanceKind::Tempo)
            Anchor(e.Tick, FrameOf(e.Tick), e.Value);
        else if (e.Kind != PerformanceKind::NoteOn && e.Kind != PerformanceKind::NoteOff)
            synth_.Apply(e);
    }
    // Rounded down to a whole cycle: were a cycle 64 frames, frame 1000 would give 960. The tick's
    // own events stay pending for Render.
    frame_ = std::max<std::int64_t>(frame_, FrameOf(tick) / kSynthCycleFrames * kSynthCycleFrames);
    tick_.store(tick);
    return frame_;
}

int PerformanceCursor::Render(int frames, float* left, float* right) {
    if (stopRequested_.load() && !finished_) {
        synth_.Silence();
        finished_ = true;
    }
    if (finished_)
        return 0;
    // The anchor moves to the fractional tick already reached, so sound rendered so far keeps its
    // timing and only what follows runs at the new rate. Zero and negative scales are ignored.
    if (const double scale = requestedScale_.load(); scale > 0 && scale != scale_) {
        const double tick =
            anchorTick_ + (static_cast<double>(frame_) - anchorFrame_) / framesPerTick_;
        scale_ = scale;
        anchorTick_ = tick;
        anchorFrame_ = static_cast<double>(frame_);
        framesPerTick_ = FramesPerTick(tempo_ * scale_);
    }
    const std::vector<PerformanceEvent>& events = performance_.Events;
    int done = 0;
    while (done < frames) {
        for (; next_ < events.size() && FrameOf(events[next_].Tick) <= frame_; ++next_) {
            const PerformanceEvent& e = events[next_];
            if (e.Kind == PerformanceKind::Tempo)
                Anchor(e.Tick, FrameOf(e.Tick), e.Value);
            else
                synth_.Apply(e);
            tick_.store(e.Tick);
        }
        const std::int64_t end = FrameOf(performance_.EndTick);
        if (frame_ >= end) {
            finished_ = true;
            tick_.store(performance_.EndTick);
            break;
        }
        const std::int64_t until =
            next_ < events.size() ? std::min(FrameOf(events[next_].Tick), end) : end;
        // Never zero: due events were applied and the end was checked above, so until lies past
        // frame_ and the loop advances.
        const int chunk = static_cast<int>(std::min<std::int64_t>(frames - done, until - frame_));
        synth_.Write(chunk, left + done, right + done);
        frame_ += chunk;
        done += chunk;
        // Between events too: listening times the notes it hears by this tick.
        tick_.store(static_cast<long>(anchorTick_ + (static_cast<double>(frame_) - anchorFrame_) /
                                                        framesPerTick_));
    }
    return done;
}

PlaybackPlace PlaceAt(const Performance& p, long tick) {
    PlaybackPlace place;
    const long barTicks = p.BarTicks();
    const long chorusBars = std::max(p.ChorusBars, 1);
    // What the choruses don't fill is count-in: 38 bars in all with 3 choruses of 12 leave 2, so
    // the bar at index 14 becomes bar 1 of chorus 2.
    const long countIn = p.EndTick / barTicks - static_cast<long>(p.Choruses) * p.ChorusBars;
    const long bar = std::clamp(tick, 0L, std::max(p.EndTick - 1, 0L)) / barTicks - countIn;
    // Just past the tick's own events, so walking back from here finds the latest tempo or marker
    // in force at the tick, including one on it.
    auto after = std::upper_bound(p.Events.begin(), p.Events.end(), tick,
                                  [](long t, const PerformanceEvent& e) { return t < e.Tick; });
    for (auto it = std::make_reverse_iterator(after); it != p.Events.rend() && !place.Tempo; ++it)
        if (it->Kind == PerformanceKind::Tempo)
            place.Tempo = it->Value;
    if (bar < 0)
        return place;
    place.Bar = static_cast<int>(bar % chorusBars) + 1;
    place.Chorus = static_cast<int>(bar / chorusBars) + 1;
    for (auto it = std::make_reverse_iterator(after); it != p.Events.rend(); ++it)
        if (it->Kind == PerformanceKind::Marker && it->Value >= 0 &&
            static_cast<std::size_t>(it->Value) < p.Texts.size()) {
            place.Key = p.Texts[it->Value];
            break;
        }
    return place;
}

} // namespace orvanel
