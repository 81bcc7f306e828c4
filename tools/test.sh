#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into build-test/
# and runs every test. It first checks that every C++ file follows .clang-format
# (tools/check-format.sh; ORVANEL_CHECK_FORMAT=0 skips that).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ "${ORVANEL_CHECK_FORMAT:-1}" = 1 ]; then
  tools/check-format.sh
fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANEL_SANITIZE=ON -DORVANEL_BUILD_BENCH=OFF
cmake --build build-test

# The Windows side, when mingw-w64 and Wine are here: built once into build-win/ before any
# test runs, since the Linux tests under Wine start its programs (build-win/bin) and its own
# tests compare its songs with those of the Linux build above.
windows=false
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
  windows=true
  tools/build-windows.sh build-win -DORVANEL_LINUX_BIN="$PWD/build-test/bin"
fi

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j2 --timeout 300

# The Windows build's tests under Wine (each test program in a private Wine prefix, two at a
# time).
if $windows; then
  ctest --test-dir build-win --output-on-failure -j2 --timeout 900
fi

# A few seconds of every fuzz target, when clang is there to build them.
if command -v clang++-14 >/dev/null || command -v clang++ >/dev/null; then
  tools/fuzz.sh 5
fi
