#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
packages=(
  # The core, the Qt program and its tests
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
  qt6-base-dev qt6-l10n-tools qt6-translations-l10n qt6-svg-dev
  gettext xvfb xauth
  # The Windows build and its tests under Wine
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev
  # Fuzz targets
  clang libclang-rt-14-dev
  # Sheet music, MIDI, preview and audio
  libpugixml-dev libfluidsynth-dev fluid-soundfont-gm lilypond libsndfile1-dev
  # Outside readers and measures used by the tests only
  musescore3 python3-mido sox
  # Installing: man pages, desktop entry and AppStream checks, the Debian package
  help2man desktop-file-utils appstream lintian file
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
