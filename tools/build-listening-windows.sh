#!/usr/bin/env bash
# Cross-builds the libraries listening uses for 64-bit Windows with mingw-w64, each from Debian's
# source package of the version installed here, each into a cache folder of its own outside the
# repository (<name>-win64-<version>-<key>): RtMidi (Windows MM backend, a static library: it is
# C++, and as a DLL it would need the C++ runtime's DLL beside it), PortAudio (MME and WASAPI), aubio (its own
# FFT, no FFmpeg or fftw; compiled by tools/aubio-windows/CMakeLists.txt) and libsndfile (no
# codec libraries), the last three as DLLs. A library that does not cross-build is said so in
# one line (kept in its folder, so later runs say it again without building) and the others go
# on; one whose source the archive does not serve is said so and tried again next time. Does
# nothing for what is already built.
#   tools/build-listening-windows.sh            builds what is missing (minutes)
#   tools/build-listening-windows.sh --print    prints the folder of each built library, one a line
#   tools/build-listening-windows.sh --failed   prints why each library that did not build failed
# ORVANEL_LISTENING_WINDOWS_CACHE names another parent folder; ORVANEL_JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
parent="${ORVANEL_LISTENING_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel}"
jobs="${ORVANEL_JOBS:-2}"
toolchain="$root/cmake/toolchain-mingw64.cmake"
mode="${1:-build}"

# name SOURCE_PACKAGE INSTALLED_PACKAGE: one line per library.
libraries=(
  "rtmidi rtmidi librtmidi-dev"
  "portaudio portaudio19 portaudio19-dev"
  "aubio aubio libaubio-dev"
  "sndfile libsndfile libsndfile1-dev"
)
cmake_common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release)
rtmidi_options=(-DBUILD_SHARED_LIBS=OFF -DRTMIDI_API_WINMM=ON -DRTMIDI_API_JACK=OFF
  -DRTMIDI_BUILD_TESTING=OFF)
portaudio_options=(-DPA_USE_WMME=ON -DPA_USE_WASAPI=ON -DPA_USE_DS=OFF -DPA_USE_WDMKS=OFF
  -DPA_USE_WDMKS_DEVICE_INFO=OFF -DPA_USE_ASIO=OFF -DPA_BUILD_TESTS=OFF -DPA_BUILD_EXAMPLES=OFF)
sndfile_options=(-DBUILD_SHARED_LIBS=ON -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF
  -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF
  -DENABLE_PACKAGE_CONFIG=OFF -DENABLE_STATIC_RUNTIME=ON)
aubio_options=("$(sha256sum "$root/tools/aubio-windows/CMakeLists.txt" | cut -c1-12)")

# folder NAME INSTALLED_PACKAGE: the library's cache folder, keyed by its version and recipe.
folder() {
  local version options_var="$1_options[@]"
  version=$(dpkg-query -W -f='${Version}' "$2" 2>/dev/null || echo none)
  local key
  key=$(printf '%s\n' "$version" "${!options_var}" "recipe 1" | sha256sum | cut -c1-12)
  echo "$parent/$1-win64-${version%%[-+]*}-$key"
}

if [ "$mode" = --print ] || [ "$mode" = --failed ]; then
  for line in "${libraries[@]}"; do
    read -r name _ installed <<<"$line"
    dir=$(folder "$name" "$installed")
    if [ "$mode" = --print ] && [ -f "$dir/.complete" ]; then echo "$dir"; fi
    if [ "$mode" = --failed ] && [ -f "$dir/.failed" ]; then echo "$name: $(cat "$dir/.failed")"; fi
  done
  exit 0
fi

# debian_source SOURCE_PACKAGE VERSION WORK: Debian's source package (its patches applied)
# unpacked into WORK/source. When the archive serves the original tarball but not Debian's
# changes, that tarball (checked against the package's description) is used, and said so.
debian_source() {
  local download="$3/download"
  rm -rf "$download" "$3/source"
  mkdir -p "$download"
  if (cd "$download" && apt-get source -qq "$1=$2" >>"$3/build.log" 2>&1); then
    mv "$download/$1"-*/ "$3/source"
  else
    local dsc orig
    dsc=$(ls "$download"/*.dsc 2>/dev/null | head -1)
    orig=$(ls "$download"/*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1)
    [ -n "$dsc" ] && [ -n "$orig" ] || return 1
    grep -q "$(sha256sum "$orig" | cut -d' ' -f1)" "$dsc" || return 1
    echo "build-listening-windows: $1: Debian's changes are not served, built from its original" \
      "tarball $(basename "$orig")" | tee -a "$3/build.log" >&2
    mkdir -p "$download/unpacked"
    tar xf "$orig" -C "$download/unpacked"
    mv "$download/unpacked"/*/ "$3/source"
  fi
  rm -rf "$download"
}

build_rtmidi() {
  cmake "${cmake_common[@]}" -S "$1/source" -B "$1/build" -DCMAKE_INSTALL_PREFIX="$2" \
    "${rtmidi_options[@]}" &&
    nice -n 19 cmake --build "$1/build" -j "$jobs" && cmake --install "$1/build"
}
build_portaudio() {
  cmake "${cmake_common[@]}" -S "$1/source" -B "$1/build" -DCMAKE_INSTALL_PREFIX="$2" \
    "${portaudio_options[@]}" &&
    nice -n 19 cmake --build "$1/build" -j "$jobs" --target portaudio && cmake --install "$1/build"
}
build_sndfile() {
  cmake "${cmake_common[@]}" -S "$1/source" -B "$1/build" -DCMAKE_INSTALL_PREFIX="$2" \
    "${sndfile_options[@]}" &&
    nice -n 19 cmake --build "$1/build" -j "$jobs" && cmake --install "$1/build"
}
# aubio's own build (waf) does not run on this Python: its sources are compiled by our small
# CMake file, configured as waf configures its Windows target.
build_aubio() {
  cmake "${cmake_common[@]}" -S "$root/tools/aubio-windows" -B "$1/build" \
    -DCMAKE_INSTALL_PREFIX="$2" -DAUBIO_SOURCE="$1/source" &&
    nice -n 19 cmake --build "$1/build" -j "$jobs" && cmake --install "$1/build"
}

for line in "${libraries[@]}"; do
  read -r name source_package installed <<<"$line"
  dir=$(folder "$name" "$installed")
  [ -f "$dir/.complete" ] && continue
  if [ -f "$dir/.failed" ]; then
    echo "build-listening-windows: $name does not cross-build: $(cat "$dir/.failed")" >&2
    continue
  fi
  version=$(dpkg-query -W -f='${source:Version}' "$installed" 2>/dev/null || true)
  work="$dir.work"
  rm -rf "$work" "$dir"
  mkdir -p "$work"
  started=$(date +%s)
  echo "Building $name ${version%%[-+]*} for Windows into $dir (log: $work/build.log)"
  reason=""
  if [ -z "$version" ]; then
    reason="$installed is not installed, so its version is unknown"
  elif ! debian_source "$source_package" "$version" "$work"; then
    reason="the source of $source_package $version could not be fetched"
  elif ! "build_$name" "$work" "$dir" >>"$work/build.log" 2>&1; then
    # The compiler's first error, else CMake's (with the lines saying what), else the last line.
    reason=$(grep -m1 -E '(^|[^a-z-])(error|Error|ERROR)( [0-9]+)?:' "$work/build.log" ||
      grep -m1 -A3 'CMake Error' "$work/build.log" || tail -1 "$work/build.log")
  fi
  if [ -n "$reason" ] && [ ! -d "$work/source" ]; then
    # Not kept: the archive may serve it next time.
    echo "build-listening-windows: $name was not built: $reason" >&2
  elif [ -n "$reason" ]; then
    mkdir -p "$dir"
    echo "$reason" | tr -s '[:space:]' ' ' | cut -c1-300 >"$dir/.failed"
    cp "$work/build.log" "$dir/build.log"
    echo "build-listening-windows: $name does not cross-build: $(cat "$dir/.failed")" >&2
  else
    cp "$work/build.log" "$dir/build.log"
    echo "$(($(date +%s) - started)) s" >"$dir/.complete"
    echo "$name for Windows built in $(cat "$dir/.complete"): $dir"
  fi
  rm -rf "$work"
done
