// Offline render of a 3-chorus 12-key circle, sound font loading and file writing included,
// beside its floor: FluidSynth's own command-line renderer on the MIDI file of the same
// performance, at its default settings. Goal: at least 100 times faster than real time
// ("x_real_time": seconds of sound per second of wall time; "x_real_time_cpu" the same over
// the longest thread's CPU time, for a shared machine) and faster than FluidSynth's renderer
// ("vs_fluidsynth", "vs_fluidsynth_cpu": our time over its time, below 1).

#include "audio/AudioRender.h"
#include "audio/PerformanceCursor.h"
#include "audio/SoundFont.h"
#include "export/MidiFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <time.h>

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

struct Workspace {
    Workspace() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvanel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

const Performance& TheCircle() {
    static const Performance circle = Circle();
    return circle;
}

double SoundSeconds() {
    return static_cast<double>(FrameAt(TheCircle(), TheCircle().EndTick)) / kSampleRate;
}

// The floor's times, measured first.
double fluidSynthSeconds = 0, fluidSynthCpuSeconds = 0;

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Times {
    double Wall = 0;
    // The longest of the threads' CPU times (the main thread's, the others' together): the
    // wall time on two otherwise idle cores, whatever else the machine runs.
    double Path = 0;
};

// Runs once, with the wall time as the benchmark's time; who: RUSAGE_SELF, or
// RUSAGE_CHILDREN for a program started.
template <typename Run> Times Measure(benchmark::State& state, int who, Run run) {
    Times t;
    for (auto _ : state) {
        const double cpu = CpuSeconds(who), thread = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        t.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double all = CpuSeconds(who) - cpu;
        const double main = who == RUSAGE_SELF ? ThreadCpuSeconds() - thread : all;
        t.Path = std::max(main, all - main);
        state.SetIterationTime(t.Wall);
    }
    state.counters["sound_seconds"] = SoundSeconds();
    state.counters["x_real_time"] = SoundSeconds() / t.Wall;
    state.counters["x_real_time_cpu"] = SoundSeconds() / t.Path;
    return t;
}

// The floor: `fluidsynth -F out.wav -ni font file.mid`, started as a process.
void BM_FluidSynthRenderer(benchmark::State& state) {
    Workspace w;
    const std::filesystem::path midi = w.folder / "circle.mid";
    WriteMidiFile(midi, TheCircle(), "Circle");
    const std::string command = "fluidsynth -F '" + (w.folder / "floor.wav").string() + "' -ni '" +
                                kDefaultSoundFont + "' '" + midi.string() + "' >/dev/null 2>&1";
    bool failed = false;
    const Times t =
        Measure(state, RUSAGE_CHILDREN, [&] { failed |= std::system(command.c_str()) != 0; });
    fluidSynthSeconds = t.Wall;
    fluidSynthCpuSeconds = t.Path;
    if (failed)
        state.SkipWithError("fluidsynth failed (is the fluidsynth package installed?)");
}
BENCHMARK(BM_FluidSynthRenderer)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void RenderCircle(benchmark::State& state, int sides) {
    Workspace w;
    const Times t = Measure(state, RUSAGE_SELF, [&] {
        RenderPerformance(TheCircle(), kDefaultSoundFont, w.folder / "circle.wav",
                          AudioFileFormat::Wav, sides);
    });
    if (fluidSynthSeconds > 0) {
        state.counters["vs_fluidsynth"] = t.Wall / fluidSynthSeconds;
        state.counters["vs_fluidsynth_cpu"] = t.Path / fluidSynthCpuSeconds;
    }
}

// Both cores: the two halves side by side.
void BM_RenderCircle(benchmark::State& state) {
    RenderCircle(state, 2);
}
BENCHMARK(BM_RenderCircle)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// One synthesiser, for the gain of the second.
void BM_RenderCircleOneSynth(benchmark::State& state) {
    RenderCircle(state, 1);
}
BENCHMARK(BM_RenderCircleOneSynth)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace
} // namespace orvanel

BENCHMARK_MAIN();
