#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each one for SECONDS (default 60) from its seed corpus, in a private
# temporary folder. Prints, per target, the executions per second and the edges covered; a
# finding stops with its report, and its input is kept in build-fuzz/findings/.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz.sh: clang is not installed" >&2
  exit 1
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_FUZZ=ON \
  -DORVANEL_BUILD_TESTS=OFF -DORVANEL_BUILD_BENCH=OFF -DORVANEL_BUILD_GUI=OFF \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build build-fuzz --target fuzz_all

targets="song_reader style_beats style_catalogue style_tree figure_text pattern_picture
         bmp_reader library desktop_messages window_records"
# Files the targets write go to memory when it can hold them: disk writes would set the pace.
scratch=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/orvanel-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
findings=$PWD/build-fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
printf '%-18s %10s %8s %8s\n' target execs exec/s edges
status=0
for target in $targets; do
  mkdir -p "$work/$target/corpus" "$work/$target/tmp"
  log=$work/$target/log
  # New inputs go to a scratch corpus; the seeds stay as they were written.
  if ! TMPDIR=$work/$target/tmp build-fuzz/bin/fuzz_$target -max_total_time="$seconds" \
      -timeout=25 -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$work/$target/corpus" "build-fuzz/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz.sh: $target found a fault:" >&2
    tail -n 60 "$log" >&2
    status=1
    continue
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  printf '%-18s %10s %8s %8s\n' "$target" "$execs" "$speed" "${edges:-?}"
done
exit $status
