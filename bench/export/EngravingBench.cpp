// From asking for the score of a 12-key circle to its first SVG page shown and to all its pages,
// as the Score window does it: the score built and written as LilyPond input, its opening (the
// first keys) and the whole engraved at the same time; the opening's page is shown first.
// Goal: first page under 3 s. Skipped when lilypond is not installed.

#include "export/Engraving.h"
#include "export/LilyPond.h"
#include "notation/ScoreBuild.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <future>

namespace orvanel {
namespace {

// The major scale up and down in eighths over a trumpet's range in B-flat, around the circle of
// fourths with a silent bar between the keys.
void BM_ScoreToFirstPage(benchmark::State& state) {
    try {
        FindLilyPond();
    } catch (const EngravingError& e) {
        state.SkipWithError(e.what());
        return;
    }
    SongInputs in;
    in.Steps = {2, 2, 1, 2, 2, 2, 1};
    in.Schema.StepUp = 1;
    in.Schema.StepDown = 1;
    in.Rhythm = PatternFromBlob({3}); // eighths
    in.MinRange = 52;
    in.MaxRange = 82;
    in.Transpose = 10;
    GenerationParams params;
    params.Tonics = {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7};
    params.SilenceBars = 1;
    params.Tempo = 100;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::size_t pages = 0;
    double allPages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const BuiltSong song = BuildSong(in, params);
        const LilyPondStages stages =
            LilyPondStagesOf(BuildScore(in, params, song, "Ionian", "Trumpet in Bb"));
        const bool opening = state.range(0) == 1 && !stages.Opening.empty();
        auto whole = std::async(std::launch::async, [&] {
            return Engrave(stages.Whole, EngravedFormat::SvgPages, nullptr,
                           opening ? kWholeBesideOpening : 0);
        });
        if (opening)
            benchmark::DoNotOptimize(
                Engrave(stages.Opening, EngravedFormat::SvgPages).Files().front());
        auto firstPage = Clock::now();
        const Engraving svg = whole.get();
        pages = svg.Files().size();
        if (!opening)
            firstPage = Clock::now();
        allPages += seconds(Clock::now() - start);
        state.SetIterationTime(seconds(firstPage - start));
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["all_pages_ms"] =
        benchmark::Counter(allPages * 1000, benchmark::Counter::kAvgIterations);
}
// The time reported is to the first page; all_pages_ms, to the whole score. Argument 1: with the
// opening, as the window does; 0: the whole alone, to compare.
BENCHMARK(BM_ScoreToFirstPage)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
