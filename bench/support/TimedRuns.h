#pragma once

#include "biabfiles/FolderFlushes.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace orvanel::bench {

// Times each run of work() as the benchmark's time and returns the mean in seconds. A file's
// folder flush ends after the operation returns; it is waited for between two runs, out of the
// time, as a user's next one comes long after it ended.
template <class Work> double TimeEachRun(benchmark::State& state, Work work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double taken =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        seconds += taken;
        WaitForFolderFlushes();
    }
    return seconds / static_cast<double>(state.iterations());
}

} // namespace orvanel::bench
