// The Score window's first page after a change of the choices, beside LilyPond's own start-up
// (LilyPond on a four-note input), in one run: the window keeps a LilyPond warm, so a change
// costs the engraving of the score's opening, not a start-up. Goal: first page within 1.5 s of
// a change. Skipped when lilypond is not installed.

#include "export/Engraving.h"
#include "export/LilyPond.h"
#include "export/WarmLilyPond.h"
#include "notation/ScoreBuild.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace orvanel {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool SkippedWithoutLilyPond(benchmark::State& state) {
    try {
        FindLilyPond();
        return false;
    } catch (const EngravingError& e) {
        state.SkipWithError(e.what());
        return true;
    }
}

// The major scale up and down in eighths over a trumpet's range in B-flat, around the circle of
// fourths with a silent bar between the keys; the change moves the first key.
Score CircleScore(int change) {
    SongInputs in;
    in.Steps = {2, 2, 1, 2, 2, 2, 1};
    in.Schema.StepUp = 1;
    in.Schema.StepDown = 1;
    in.Rhythm = PatternFromBlob({3}); // eighths
    in.MinRange = 52;
    in.MaxRange = 82;
    in.Transpose = 10;
    GenerationParams params;
    for (int k = 0; k < 12; ++k)
        params.Tonics.push_back((change + 5 * k) % 12);
    params.SilenceBars = 1;
    params.Tempo = 100;
    return BuildScore(in, params, BuildSong(in, params), "Ionian", "Trumpet in Bb");
}

// LilyPond started for four notes and ended: the floor under any engraving of its own.
void BM_LilyPondStartUp(benchmark::State& state) {
    if (SkippedWithoutLilyPond(state))
        return;
    const std::string fourNotes = "\\version \"2.24.0\"\n{ c'4 d' e' f' }\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(Engrave(fourNotes, EngravedFormat::SvgPages).Files().front());
}
BENCHMARK(BM_LilyPondStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// From a change of the choices to the first page, as the window does it with its LilyPond warm:
// the score built, its opening engraved and shown, then the whole engraved (all_pages_ms).
void BM_FirstPageAfterChange(benchmark::State& state) {
    if (SkippedWithoutLilyPond(state))
        return;
    WarmLilyPond lilypond;
    benchmark::DoNotOptimize(lilypond.Engrave(LilyPondStagesOf(CircleScore(11)).Opening));
    double allPages = 0;
    int change = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const LilyPondStages stages = LilyPondStagesOf(CircleScore(++change));
        benchmark::DoNotOptimize(lilypond.Engrave(stages.Opening).Files().front());
        const auto firstPage = Clock::now();
        benchmark::DoNotOptimize(lilypond.Engrave(stages.Whole).Files().front());
        allPages += Seconds(Clock::now() - start);
        state.SetIterationTime(Seconds(firstPage - start));
    }
    state.counters["all_pages_ms"] =
        benchmark::Counter(allPages * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstPageAfterChange)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
