// Listening speed. Goals: a 10-minute sound take assessed at least 50 times faster than real
// time ("x_real_time": seconds of sound per second of CPU); from a note's onset to its
// verdict, fed at real speed, at most 100 ms for sound (the analysis window included) and
// 10 ms for MIDI ("median_ms", "max_ms"). On a loaded machine a thread wakes late: what the
// design adds (the sound heard so far, the analysis, the following) is told apart from that
// ("design_*": sound's clock or the wake-up to the verdict; "wake_*": how late the thread woke).

#include "listening/LiveFollower.h"
#include "listening/SoundListener.h"
#include "listening/SoundTake.h"
#include "listening/SoundTakes.h"
#include "listening/TakeAlignment.h"
#include "listening/TakeReport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <thread>

namespace orvanel::test {
namespace {

using Clock = std::chrono::steady_clock;

const std::vector<Slip> kSlips = {{3, Put::Wrong, 1}, {8, Put::Missing}, {15, Put::Offset, 60}};

// A circle of twelve keys in eighths at 120, nine choruses: about ten minutes.
Performance LongExercise() {
    return ScalePerformance({0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5}, {}, 120, 9);
}

void BM_AssessTenMinuteSoundTake(benchmark::State& state) {
    const Performance exercise = LongExercise();
    const ExpectedPlay play(exercise);
    const SoundTake take = RenderSoundTake(exercise, kSlips, {0, 10});
    const double seconds = static_cast<double>(take.Samples.size()) / kSampleRate;
    for (auto _ : state) {
        const std::vector<HeardNote> heard = HearNotes(take.Samples, kSampleRate, RangeOf(play));
        const double offset = FindTakeOffset(play, heard);
        benchmark::DoNotOptimize(ReportTake(play, Assess(play, heard, offset)));
    }
    state.counters["sound_seconds"] = seconds;
    state.counters["x_real_time"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AssessTenMinuteSoundTake)->Unit(benchmark::kSecond)->Iterations(1);

void Latencies(benchmark::State& state, std::vector<double> ms, const std::string& prefix = "") {
    std::sort(ms.begin(), ms.end());
    state.counters[prefix + "median_ms"] = ms.empty() ? -1 : ms[ms.size() / 2];
    state.counters[prefix + "max_ms"] = ms.empty() ? -1 : ms.back();
}

// Sound comes in blocks of 128 samples (2.9 ms) as a sound card gives them, at real speed; a
// verdict's latency is from its note's onset to the moment it is given.
void BM_SoundOnsetToVerdict(benchmark::State& state) {
    const Performance exercise = ScalePerformance({0, 7}, {}, 100);
    const ExpectedPlay play(exercise);
    const SoundTake take =
        RenderSoundTake(exercise, kSlips, {static_cast<int>(state.range(0)), 10});
    constexpr std::size_t kBlock = 128;
    std::vector<double> ms, design, wake;
    for (auto _ : state) {
        SoundListener listener(kSampleRate, RangeOf(play));
        listener.Expect(ExpectedPitchesOf(play));
        LiveFollower live(play);
        const Clock::time_point start = Clock::now();
        for (std::size_t at = 0; at + kBlock <= take.Samples.size(); at += kBlock) {
            const double blockEnd = static_cast<double>(at + kBlock) / kSampleRate;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(blockEnd));
            wake.push_back(
                (std::chrono::duration<double>(Clock::now() - start).count() - blockEnd) * 1000);
            for (const HeardNote& h : listener.Feed(&take.Samples[at], kBlock))
                for (const NoteVerdict& v : live.Hear(h)) {
                    if (v.Note < 0)
                        continue;
                    const double onset = play.Notes()[v.Note].Time + v.OffsetMs / 1000;
                    const double now = std::chrono::duration<double>(Clock::now() - start).count();
                    if (v.Kind == Verdict::Missed)
                        continue;
                    ms.push_back((now - onset) * 1000);
                    design.push_back((blockEnd - onset) * 1000);
                }
        }
    }
    Latencies(state, ms);
    Latencies(state, design, "design_");
    Latencies(state, wake, "wake_");
}
// The piano (a struck attack), the clarinet (a slow one), and the trumpet, alto sax, flute and
// violin.
BENCHMARK(BM_SoundOnsetToVerdict)
    ->Arg(0)
    ->Arg(71)
    ->Arg(56)
    ->Arg(65)
    ->Arg(73)
    ->Arg(40)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// MIDI notes arrive at their times; the verdict follows at once.
void BM_MidiOnsetToVerdict(benchmark::State& state) {
    const ExpectedPlay play(ScalePerformance({0, 7}, {}, 100));
    const std::vector<HeardNote> take = MakeTake(play, kSlips);
    std::vector<double> ms, design, wake;
    for (auto _ : state) {
        LiveFollower live(play);
        const Clock::time_point start = Clock::now();
        for (const HeardNote& h : take) {
            const Clock::time_point due = start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(h.Time));
            std::this_thread::sleep_until(due);
            const Clock::time_point woke = Clock::now();
            benchmark::DoNotOptimize(live.Advance(h.Time));
            benchmark::DoNotOptimize(live.Hear(h));
            const Clock::time_point judged = Clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(judged - due).count());
            design.push_back(std::chrono::duration<double, std::milli>(judged - woke).count());
            wake.push_back(std::chrono::duration<double, std::milli>(woke - due).count());
        }
    }
    Latencies(state, ms);
    Latencies(state, design, "design_");
    Latencies(state, wake, "wake_");
}
BENCHMARK(BM_MidiOnsetToVerdict)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace orvanel::test

BENCHMARK_MAIN();
