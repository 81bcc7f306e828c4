#!/usr/bin/env bash
# Builds everything into build/ (binaries in build/bin/) and runs the program's main job
# on the starter library.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
build/bin/orvanel-cli library --library build/bin/Orvanel.tdb
# A demo practice song from the starter library, written into a demo Band-in-a-Box folder.
mkdir -p build/demo-biab
build/bin/orvanel-cli generate --library build/bin/Orvanel.tdb --biab-folder build/demo-biab \
  --style metronome-4/4
build/bin/orvanel-cli read-song build/demo-biab/Orvanel.mgu
