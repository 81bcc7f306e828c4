// Sheet music and MIDI file of the largest song the program makes: a 12-key circle of the
// chromatic scale over the whole MIDI range in sixteenth notes, a chord per bar, silent bars
// between the keys, as many choruses (up to 40) as the song file holds. Goal: both files in
// under 20 ms.

#include "export/MidiFile.h"
#include "export/MusicXml.h"
#include "export/Performance.h"
#include "notation/ScoreBuild.h"

#include <benchmark/benchmark.h>

namespace orvanel {
namespace {

constexpr std::uint8_t kSixteenth = 4;

struct Largest {
    SongInputs in;
    GenerationParams params;
    BuiltSong song;

    Largest() {
        in.Steps = StepList(12, 1);
        in.Schema.StepUp = 1;
        in.Schema.StepDown = 1;
        in.Rhythm = PatternFromBlob({kSixteenth});
        in.MinRange = 0;
        in.MaxRange = 127;
        params.Tonics = {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7};
        params.ChordPerBar = true;
        params.SilenceBars = 4;
        params.Choruses = 1;
        const long events = static_cast<long>(BuildSong(in, params).Events.size());
        params.Choruses = static_cast<int>(std::min<long>(kMaxChoruses, 65534 / events));
        song = BuildSong(in, params);
    }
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
