// From asking for the score of a 12-key circle to its first SVG page ready: the score built,
// written as LilyPond input and engraved by LilyPond (which writes every page in one run).
// Goal: under 3 s. Skipped when lilypond is not installed.

#include "export/Engraving.h"
#include "export/LilyPond.h"
#include "notation/ScoreBuild.h"

#include <benchmark/benchmark.h>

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
    std::size_t pages = 0;
    for (auto _ : state) {
        const BuiltSong song = BuildSong(in, params);
        const Engraving svg =
            Engrave(LilyPondText(BuildScore(in, params, song, "Ionian", "Trumpet in Bb")),
                    EngravedFormat::SvgPages);
        pages = svg.Files().size();
        benchmark::DoNotOptimize(svg.Files().front());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ScoreToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
