// Offline render of a 3-chorus 12-key circle, sound font loading and file writing included.
// Goal: at least 50 times faster than real time ("x_real_time" counter: seconds of sound per
// second of CPU).

#include "audio/AudioRender.h"
#include "audio/PerformanceCursor.h"
#include "audio/SoundFont.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace orvanel {
namespace {

Performance Circle() {
    SongInputs in;
    in.Steps = {2, 2, 1, 2, 2, 2, 1};
    in.Schema.StepUp = 1;
    in.Schema.StepDown = 1;
    in.Rhythm = PatternFromBlob({3}); // eighths
    in.MinRange = 55;
    in.MaxRange = 84;
    GenerationParams params;
    params.Tonics = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    params.Choruses = 3;
    params.Tempo = 120;
    params.ChordPerBar = true;
    return BuildPerformance(in, params, BuildSong(in, params));
}

void BM_RenderCircle(benchmark::State& state) {
    const Performance perf = Circle();
    std::string folder = (std::filesystem::temp_directory_path() / "orvanel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / "circle.wav";
    Synth probe(kDefaultSoundFont);
    const double seconds =
        static_cast<double>(PerformanceCursor(perf, probe).TotalFrames()) / kSampleRate;
    for (auto _ : state)
        RenderPerformance(perf, kDefaultSoundFont, file, AudioFileFormat::Wav);
    state.counters["sound_seconds"] = seconds;
    state.counters["x_real_time"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RenderCircle)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
