// Sheet music and MIDI file of the largest song the program makes. Goals: both files in
// under 20 ms, the MIDI file alone in under 5 ms; the MIDI export written to the disk beside
// its floor, the same number of bytes written, flushed and renamed ("vs_raw_write").

#include "biabfiles/FolderFlushes.h"
#include "export/MidiFile.h"
#include "export/MusicXml.h"
#include "notation/ScoreBuild.h"
#include "performance/Performance.h"
#include "support/LargestSong.h"
#include "support/ProgramMemory.h"
#include "support/TimedRuns.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace orvanel {
namespace {

// Member order matters: song is built from in and params, and members are initialised in the order
// they are declared, so song must stay last.
struct Largest {
    SongInputs in = bench::LargestInputs();
    GenerationParams params = bench::LargestParams({});
    BuiltSong song = BuildSong(in, params);
};

// Built on the first call and then shared read-only by the benchmarks. Each one calls this before
// its loop, so generating the song stays out of the measured time.
const Largest& Song() {
    static const Largest song;
    return song;
}

void BM_ExportSheetAndMidi(benchmark::State& state) {
    const Largest& s = Song();
    for (auto _ : state) {
        // The score and the performance are both derived anew from the same finished song in each
        // pass, so their building counts towards the goal, not just the writing out as text and
        // bytes.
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
    // Built once more after the loop, only to fill the counters, so it adds nothing to the
    // measured time.
    const Performance perf = BuildPerformance(s.in, s.params, s.song);
    state.counters["events"] = static_cast<double>(perf.Events.size());
    state.counters["bytes"] = static_cast<double>(MidiFileBytes(perf, "C").size());
}
BENCHMARK(BM_Midi)->Unit(benchmark::kMillisecond);

struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvanel-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // pattern then holds the real folder name.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Folder() {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// One clock reading spans the whole loop and is divided by the iteration count: 0.5 s over 100
// iterations gives 0.005 s.
template <typename Run> double PerIteration(benchmark::State& state, Run run) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(state.iterations());
}

// Stays 0 when BM_MidiRawWrite has not run, for instance when filtered out; BM_MidiExport then
// leaves out its ratio instead of dividing by zero.
double rawWriteSeconds = 0; // the MIDI export's floor, measured first

void BM_MidiRawWrite(benchmark::State& state) {
    const Largest& s = Song();
    // Only the length has to match the real export, so filler stands in for its content.
    const std::string bytes(MidiFileBytes(BuildPerformance(s.in, s.params, s.song), "C").size(),
                            'x');
    Folder f;
    const std::filesystem::path temp = f.path / "raw.tmp", file = f.path / "raw.mid";
    rawWriteSeconds = PerIteration(state, [&] {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        // The checks stop at the first failure, and a short write counts as one. Flushing comes
        // before the rename so that the final name is given only to data already flushed.
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0)
            state.SkipWithError("cannot write");
    });
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
// Waiting for the disk uses little CPU time, so wall time is what has to be reported here.
BENCHMARK(BM_MidiRawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole MIDI export: performance, bytes, file replaced.
void BM_MidiExport(benchmark::State& state) {
    const Largest& s = Song();
    Folder f;
    const double seconds = bench::TimeEachRun(state, [&] {
        WriteMidiFile(f.path / "largest.mid", BuildPerformance(s.in, s.params, s.song), "C");
    });
    if (rawWriteSeconds > 0)
        state.counters["vs_raw_write"] = seconds / rawWriteSeconds;
}
BENCHMARK(BM_MidiExport)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
