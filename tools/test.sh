#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into build-test/
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANEL_SANITIZE=ON -DORVANEL_BUILD_BENCH=OFF
cmake --build build-test
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j2 --timeout 300

# The Windows side, when mingw-w64 and Wine are here: built once into build-win/, its tests run
# under Wine (each test program in a private Wine prefix, two at a time), and its songs compared
# with those of the Linux build above.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
  tools/build-windows.sh build-win -DORVANEL_LINUX_BIN="$PWD/build-test/bin"
  ctest --test-dir build-win --output-on-failure -j2 --timeout 900
fi
