// Sheet music and MIDI file of the largest song the program makes. Goal: both files in
// under 20 ms.

#include "export/MidiFile.h"
#include "export/MusicXml.h"
#include "notation/ScoreBuild.h"
#include "performance/Performance.h"
#include "support/LargestSong.h"

#include <benchmark/benchmark.h>

namespace orvanel {
namespace {

struct Largest {
    SongInputs in = bench::LargestInputs();
    GenerationParams params = bench::LargestParams({});
    BuiltSong song = BuildSong(in, params);
};

const Largest& Song() {
    static const Largest song;
    return song;
}

void BM_ExportSheetAndMidi(benchmark::State& state) {
    const Largest& s = Song();
    for (auto _ : state) {
        const std::string xml =
            MusicXmlText(BuildScore(s.in, s.params, s.song, "Chromatic", "Whole range"));
        const std::string midi = MidiFileBytes(BuildPerformance(s.in, s.params, s.song), "C");
        benchmark::DoNotOptimize(xml.data());
        benchmark::DoNotOptimize(midi.data());
    }
    state.counters["bars"] = s.song.Bars;
    state.counters["notes"] = static_cast<double>(s.song.Notes);
    state.counters["choruses"] = s.params.Choruses;
}
BENCHMARK(BM_ExportSheetAndMidi)->Unit(benchmark::kMillisecond);

void BM_SheetMusic(benchmark::State& state) {
    const Largest& s = Song();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MusicXmlText(BuildScore(s.in, s.params, s.song, "Chromatic", "Whole range")));
}
BENCHMARK(BM_SheetMusic)->Unit(benchmark::kMillisecond);

void BM_Midi(benchmark::State& state) {
    const Largest& s = Song();
    for (auto _ : state)
        benchmark::DoNotOptimize(MidiFileBytes(BuildPerformance(s.in, s.params, s.song), "C"));
}
BENCHMARK(BM_Midi)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
