// Generation of the largest song the program makes.

#include "biabfiles/BiabEncoder.h"
#include "generator/SongAssembly.h"
#include "store/LibraryStore.h"
#include "support/LargestSong.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace orvanel {
namespace {

using namespace bench;

struct Workspace {
    Workspace() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvanel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        TdmDB::CreateEmpty(TdmDB::PathIn(folder));
        db = std::make_unique<TdmDB>(folder);
        const SongInputs in = LargestInputs();
        params = LargestParams(folder);
        ModeRow mode;
        mode.Name = "Chromatic";
        mode.Data = std::vector<std::uint8_t>(12, 1);
        params.ModeID = db->Modes().Append(mode);
        SchemaRow schema = in.Schema;
        schema.Name = "Plain";
        params.SchemaID = db->Schemas().Append(schema);
        RhythmRow rhythm;
        rhythm.Data = {kSixteenth};
        params.PatternID = db->Rhythms().Append(rhythm);
        InstrumentRow all;
        all.Name = "Whole range";
        all.MinRange = 0;
        all.MaxRange = 127;
        params.InstrumentID = db->Instruments().Append(all);
    }
    ~Workspace() {
        db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::unique_ptr<TdmDB> db;
    GenerationParams params;
};

void Report(benchmark::State& state, const BuiltSong& song, int choruses) {
    state.counters["bars"] = song.Bars;
    state.counters["events"] = static_cast<double>(song.Events.size() * choruses);
    state.counters["choruses"] = choruses;
    state.counters["file_bytes"] = static_cast<double>(song.Bytes.size());
}

// The whole "Go !": library rows, song in memory, file written.
void BM_GenerateLargestSong(benchmark::State& state) {
    Workspace w;
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateSong(*w.db, w.params));
    Report(state, BuildSong(LoadSongInputs(*w.db, w.params), w.params), w.params.Choruses);
}
BENCHMARK(BM_GenerateLargestSong)->Unit(benchmark::kMicrosecond);

// The library lookups of one generation.
void BM_LoadSongInputs(benchmark::State& state) {
    Workspace w;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadSongInputs(*w.db, w.params));
}
BENCHMARK(BM_LoadSongInputs)->Unit(benchmark::kMicrosecond);

// The song in memory only: scales, walks, rhythm, events and the encoded bytes.
void BM_BuildLargestSong(benchmark::State& state) {
    const SongInputs in = LargestInputs();
    const GenerationParams p = LargestParams({});
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSong(in, p));
    Report(state, BuildSong(in, p), p.Choruses);
}
BENCHMARK(BM_BuildLargestSong)->Unit(benchmark::kMicrosecond);

// Writing the built song's file: a temporary file flushed to the disk, renamed over the
// former song, the folder flushed.
void BM_WriteLargestSong(benchmark::State& state) {
    Workspace w;
    const BuiltSong song = BuildSong(LargestInputs(), w.params);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSong(w.folder, song));
    Report(state, song, w.params.Choruses);
}
BENCHMARK(BM_WriteLargestSong)->Unit(benchmark::kMicrosecond);

// "Go !" with a changed metronome: the style and the song replaced together.
void BM_WriteLargestSongWithStyle(benchmark::State& state) {
    Workspace w;
    const BuiltSong song = BuildSong(LargestInputs(), w.params);
    const MetronomeSettings metronome;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSong(w.folder, song, metronome));
    Report(state, song, w.params.Choruses);
}
BENCHMARK(BM_WriteLargestSongWithStyle)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
