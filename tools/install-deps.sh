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
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev tcl
  # Fuzz targets
  clang libclang-rt-14-dev
  # Sheet music, MIDI, preview and audio
  libpugixml-dev libfluidsynth-dev fluid-soundfont-gm lilypond libsndfile1-dev
  # Outside readers and measures used by the tests only
  musescore3 python3-mido sox
  # Installing: man pages, desktop entry and AppStream checks, the Debian package
  help2man desktop-file-utils appstream lintian file
)
# The Windows build compiles SQLite from Debian's own source package: one source entry for
# that, in a file of its own so the machine's binary sources stay as they are.
add_source_entry() {
  local file=/etc/apt/sources.list.d/orvanel-sources.sources
  [ -f "$file" ] && return 0
  echo "Adding Debian source entries ($file) for apt-get source sqlite3"
  local sudo="" codename
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  $sudo tee "$file" >/dev/null <<ENTRY
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
ENTRY
  $sudo apt-get update -qq
}
add_source_entry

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
