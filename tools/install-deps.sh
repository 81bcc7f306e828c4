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
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev tcl nsis zip fonts-dejavu-core
  # Fuzz targets
  clang libclang-rt-14-dev clang-format
  # Sheet music, MIDI, preview and audio
  libpugixml-dev libfontconfig-dev libfluidsynth-dev fluidsynth fluid-soundfont-gm lilypond libsndfile1-dev
  # Listening: MIDI input, audio capture, pitch and onsets
  librtmidi-dev portaudio19-dev libaubio-dev
  # Outside readers and measures used by the tests only
  musescore3 python3-mido sox
  # Installing: man pages, desktop entry and AppStream checks, the Debian package
  help2man desktop-file-utils appstream lintian file
)
# The Windows build compiles SQLite and Qt from Debian's own source packages: source entries
# for those, in a file of their own so the machine's binary sources stay as they are. They are
# made from the machine's own Debian entries (same archives, suites and keys), so a mirror or
# a proxy set up here keeps working.
deb822_source_entries() {
  local codename=$1 file
  # Each stanza of Types: deb whose suites are this release's.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (stanza != "" && types ~ /(^| )deb( |$)/ && suites ~ ("(^| )" codename "([- ]|$)")) {
          gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src", stanza); sub(/^\n/, "", stanza)
          print stanza; print ""
        }
        stanza = ""; types = ""; suites = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      { stanza = stanza (stanza == "" ? "" : "\n") $0 }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types) }
      /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
      END { flush() }' "$file"
  done
}
one_line_source_entries() {
  local codename=$1 file
  # Each "deb" line for this release, as "deb-src".
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      $1 == "deb" {
        for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/ && $i ~ /:\/\//) break
        if ($(i + 1) ~ ("^" codename "([-/]|$)")) { $1 = "deb-src"; print }
      }' "$file"
  done
}
add_source_entry() {
  local file=/etc/apt/sources.list.d/orvanel-sources codename sudo="" deb822 one_line
  [ -f "$file.sources" ] || [ -f "$file.list" ] && return 0
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  deb822=$(deb822_source_entries "$codename")
  one_line=$(one_line_source_entries "$codename")
  if [ -z "$deb822$one_line" ]; then
    echo "install-deps: no Debian package source for '$codename' is configured in /etc/apt;" \
      "the Windows build needs Debian's source packages (apt-get source) and will not be made" >&2
    return 0
  fi
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Adding Debian source entries ($file.*) for apt-get source, from the machine's own entries"
  [ -z "$deb822" ] || $sudo tee "$file.sources" >/dev/null <<<"$deb822"
  [ -z "$one_line" ] || $sudo tee "$file.list" >/dev/null <<<"$one_line"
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
