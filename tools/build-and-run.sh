#!/usr/bin/env bash
# Builds everything into build/ (binaries in build/bin/) and runs the program's main job
# on the starter library.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
build/bin/orvanel-cli library --library build/bin/Orvanel.tdb
