// Generation of the largest song the program makes.

#include "biabfiles/BiabEncoder.h"
#include "biabfiles/FolderFlushes.h"
#include "generator/SongAssembly.h"
#include "store/LibraryStore.h"
#include "support/LargestSong.h"
#include "support/ProgramMemory.h"
#include "support/TimedRuns.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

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

// Wall seconds an iteration of the loop took.
template <typename Run> double PerIteration(benchmark::State& state, Run run) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(state.iterations());
}

double bareWriteSeconds = 0; // the floor of a "Go !", measured first

// The floor of a "Go !": the song's bytes written to a new file, flushed to the disk and
// renamed over the former song, with nothing else.
void BM_BareWrite(benchmark::State& state) {
    Workspace w;
    const std::string bytes = BuildSong(LargestInputs(), w.params).Bytes;
    const std::filesystem::path temp = w.folder / "song.tmp", file = w.folder / "song.mgu";
    bareWriteSeconds = PerIteration(state, [&] {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0)
            state.SkipWithError("cannot write");
    });
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

double flushedWriteSeconds = 0; // the floor with the folder flushed too, measured second

// The floor as durable as a "Go !": the bare write, then the folder flushed so that the
// rename itself survives a power cut. "Go !" over this shows what is left besides the folder's
// flush.
void BM_BareWriteFolderFlushed(benchmark::State& state) {
    Workspace w;
    const std::string bytes = BuildSong(LargestInputs(), w.params).Bytes;
    const std::filesystem::path temp = w.folder / "song.tmp", file = w.folder / "song.mgu";
    const int folder = ::open(w.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    flushedWriteSeconds = PerIteration(state, [&] {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0 ||
            ::fsync(folder) != 0)
            state.SkipWithError("cannot write");
    });
    ::close(folder);
    if (bareWriteSeconds > 0)
        state.counters["vs_bare_write"] = flushedWriteSeconds / bareWriteSeconds;
}
BENCHMARK(BM_BareWriteFolderFlushed)->Unit(benchmark::kMicrosecond)->UseRealTime();

double formerKeptSeconds = 0; // the floor with the former file freed out of the time

// The bare write with the former song kept under a second name until after the time, then
// freed, as a "Go !" leaves freeing it to its background flush: "Go !" over this shows what it
// adds to the very same writes.
void BM_BareWriteFormerFreedLater(benchmark::State& state) {
    Workspace w;
    const std::string bytes = BuildSong(LargestInputs(), w.params).Bytes;
    const std::filesystem::path temp = w.folder / "song.tmp", file = w.folder / "song.mgu",
                                held = w.folder / "song.old";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            (std::filesystem::exists(file) && ::link(file.c_str(), held.c_str()) != 0) ||
            ::rename(temp.c_str(), file.c_str()) != 0)
            state.SkipWithError("cannot write");
        const double taken =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        seconds += taken;
        ::unlink(held.c_str());
    }
    formerKeptSeconds = seconds / static_cast<double>(state.iterations());
    if (bareWriteSeconds > 0)
        state.counters["vs_bare_write"] = formerKeptSeconds / bareWriteSeconds;
}
BENCHMARK(BM_BareWriteFormerFreedLater)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The whole "Go !": library rows, song in memory, file written; "vs_bare_write" is its time
// over the floor's.
void BM_GenerateLargestSong(benchmark::State& state) {
    Workspace w;
    const double seconds =
        TimeEachRun(state, [&] { benchmark::DoNotOptimize(GenerateSong(*w.db, w.params)); });
    Report(state, BuildSong(LoadSongInputs(*w.db, w.params), w.params), w.params.Choruses);
    if (bareWriteSeconds > 0)
        state.counters["vs_bare_write"] = seconds / bareWriteSeconds;
    if (flushedWriteSeconds > 0)
        state.counters["vs_flushed_write"] = seconds / flushedWriteSeconds;
    if (formerKeptSeconds > 0)
        state.counters["vs_former_freed_later"] = seconds / formerKeptSeconds;
}
BENCHMARK(BM_GenerateLargestSong)->Unit(benchmark::kMicrosecond)->UseManualTime();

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
