#!/usr/bin/env bash
# Cross-builds the Qt modules the windowed program uses (qtbase, qtsvg) for 64-bit Windows from
# Debian's own source packages, of the same version as the Linux Qt, with mingw-w64 (posix
# threads) against Debian's host Qt tools, and installs them into a cache outside the
# repository. Does nothing when that cache is already there.
#   tools/build-qt-windows.sh            builds (most of an hour on two cores)
#   tools/build-qt-windows.sh --print    prints the cache folder and exits
# ORVANEL_QT_WINDOWS names another cache folder; ORVANEL_JOBS the parallel jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
svg_version=$(dpkg-query -W -f='${Version}' qt6-svg-dev 2>/dev/null || true)
# Only what the program uses: no SQL, network, OpenGL, D-Bus, Vulkan or printing.
options=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_testlib=ON
)
key=$(printf '%s\n' "$qt_version" "$svg_version" "${options[@]}" "patch 1" | sha256sum | cut -c1-12)
cache="${ORVANEL_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel/qt6-win64-${qt_version%%+*}-$key}"
if [ "${1:-}" = --print ]; then
  echo "$cache"
  exit 0
fi
[ -f "$cache/.complete" ] && exit 0
[ -n "$qt_version" ] || { echo "build-qt-windows: qt6-base-dev is not installed" >&2; exit 1; }

jobs="${ORVANEL_JOBS:-2}"
work="$cache.work"
mkdir -p "$work"
log="$work/build.log"
echo "Building Qt ${qt_version%%+*} for Windows into $cache (log: $log)"
started=$(date +%s)

# Debian's source package (its patches applied) of the version installed here, unpacked once.
debian_source() {
  local download="$work/$1.download"
  [ -d "$work/$1" ] && return 0
  rm -rf "$download"
  mkdir -p "$download"
  (cd "$download" && apt-get source -qq "$1=$2" >>"$log" 2>&1) || return 1
  mv "$download"/*/ "$work/$1" || return 1
  rm -rf "$download"
}
debian_source qt6-base "$qt_version"

# Without OpenGL, 6.4's Windows platform plugin still compiles a dynamic-GL branch that asks
# for the OpenGL context class; that branch only matters with OpenGL, so it is left out.
window_cpp="$work/qt6-base/src/plugins/platforms/windows/qwindowswindow.cpp"
if ! grep -q 'orvanel: no dynamic GL' "$window_cpp"; then
  perl -0pi -e 's/#if QT_CONFIG\(dynamicgl\)/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl) \/\/ orvanel: no dynamic GL/g' \
    "$window_cpp"
fi

toolchain="$work/toolchain.cmake"
cat >"$toolchain" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
stage="$cache"
[ -f "$work/base.done" ] || rm -rf "$stage"
if [ ! -f "$work/base.done" ]; then
  cmake -G Ninja -S "$work/qt6-base" -B "$work/base-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" "${host[@]}" "${options[@]}" >>"$log" 2>&1
  nice cmake --build "$work/base-build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/base-build" >>"$log" 2>&1
  touch "$work/base.done"
fi
# Qt SVG shows the engraved pages. When the archive does not serve its source, Qt is kept
# without it and the program shows LilyPond's PNG pages instead.
if [ ! -f "$work/svg.done" ] && ! debian_source qt6-svg "$svg_version"; then
  echo "build-qt-windows: the source of qt6-svg $svg_version could not be fetched; Qt is built without Qt SVG" | tee -a "$log" >&2
  touch "$work/svg.done"
fi
if [ ! -f "$work/svg.done" ]; then
  cmake -G Ninja -S "$work/qt6-svg" -B "$work/svg-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
    -DCMAKE_FIND_ROOT_PATH="$stage" "${host[@]}" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    >>"$log" 2>&1
  nice cmake --build "$work/svg-build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/svg-build" >>"$log" 2>&1
  touch "$work/svg.done"
fi

echo "$(( $(date +%s) - started )) s" >"$cache/.complete"
cp "$log" "$cache/build.log"
rm -rf "$work"
echo "Qt for Windows built in $(cat "$cache/.complete"): $cache"
