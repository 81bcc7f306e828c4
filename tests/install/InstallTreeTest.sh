#!/usr/bin/env bash
# The installed tree: its files, their checks by the desktop's own validators, the manual
# pages, and the user's library made at the first start and kept afterwards.
#   InstallTreeTest.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
# The desktop application ID names the desktop entry and the metainfo.
id=$(basename "$(ls "$share"/applications/*.desktop)" .desktop)

# What is installed, and nothing of the build's own tools.
for f in bin/orvanel bin/orvanel-cli share/orvanel/Orvanel.tdb \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/orvanel.svg \
         share/man/man1/orvanel.1.gz share/man/man1/orvanel-cli.1.gz \
         share/bash-completion/completions/orvanel-cli \
         share/doc/orvanel/copyright; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/orvanel.png
  [[ $(file "$png") == *"PNG image data, $size x $size"* ]] || fail "no $size px icon"
done
[ "$(ls "$prefix/bin")" = "$(printf 'orvanel\norvanel-cli')" ] || fail "bin/ holds $(ls "$prefix/bin")"

desktop-file-validate "$share/applications/$id.desktop"
grep -q '^Name\[fr\]=' "$share/applications/$id.desktop" || fail "no French name"
grep -q '^Comment\[fr\]=' "$share/applications/$id.desktop" || fail "no French comment"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"

# The manual pages render and name every command and option of the program's help.
render() { MANWIDTH=100 man -l "$1" 2>/dev/null | col -b; }
cli_page=$(render "$share/man/man1/orvanel-cli.1.gz")
gui_page=$(render "$share/man/man1/orvanel.1.gz")
grep -q "ORVANEL_PROGRAM_FOLDER" <<<"$gui_page" || fail "orvanel's page lacks the environment"
for word in --help --version; do
  grep -q -- "$word" <<<"$gui_page" || fail "orvanel's page lacks $word"
done
cli=$prefix/bin/orvanel-cli
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk '/^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "orvanel-cli --help lists no command"
for command in $commands; do
  grep -q "orvanel-cli $command" <<<"$cli_page" || fail "the manual page lacks $command"
  for option in $("$cli" "$command" --help | grep -o -- '^  --[a-z0-9-]*'); do
    grep -q -- "$option" <<<"$cli_page" || fail "the manual page lacks $command $option"
  done
done

# Both programs answer --help and --version without a display.
for program in orvanel orvanel-cli; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version)
  [[ $version == "$program (Orvanel) "[0-9]* ]] || fail "$program --version says '$version'"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --help)
  [[ $help == "Usage: $program "* ]] || fail "$program --help says '$help'"
done
status=0
QT_QPA_PLATFORM=offscreen "$prefix/bin/orvanel" --bogus 2>"$tmp/err" >/dev/null || status=$?
[ $status -eq 2 ] && grep -q "unknown option --bogus" "$tmp/err" || fail "orvanel --bogus: $status"

# A fresh home: the first start copies the starter library, later starts keep the user's.
home=$tmp/home
mkdir -p "$home"
start() {
  env -i PATH="$PATH" HOME="$home" ORVANEL_DESKTOP="$tmp/desktop" "$cli" library
}
library=$home/.local/share/Orvanel/Orvanel.tdb
start >"$tmp/first" || fail "first start"
cmp -s "$library" "$share/orvanel/Orvanel.tdb" || fail "the first start did not copy the starter"
cp "$library" "$tmp/after-first"
start >"$tmp/second" || fail "second start"
cmp -s "$library" "$tmp/after-first" || fail "the second start changed the library"
python3 - "$library" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO tblInstruments (Name, Transpose, MinRange, MaxRange, BiabTranspose) "
           "VALUES ('My bassoon', 0, 34, 75, '')")
db.commit()
PY
cp "$library" "$tmp/changed"
start >"$tmp/third" || fail "start after the user's change"
cmp -s "$library" "$tmp/changed" || fail "a start changed the user's library"
grep -q "My bassoon" "$tmp/third" || fail "the user's instrument is not listed"
# Without a starter and without a library, the message names where it looked.
rm "$library" "$share/orvanel/Orvanel.tdb"
status=0
start 2>"$tmp/err" || status=$?
[ $status -eq 1 ] || fail "a start without any library ended with $status"
grep -q "$prefix/bin" "$tmp/err" && grep -q "$home/.local/share/Orvanel" "$tmp/err" ||
  fail "the message does not name the folders: $(cat "$tmp/err")"

# With the link server built, the installed orvanel-cli runs it under Wine from lib/orvanel/.
# Here "wine" is a script that notes what it was asked to run, then fails.
if grep -q '^ORVANEL_BUILD_LINK_EXE:BOOL=ON' "$build/CMakeCache.txt"; then
  server=$prefix/lib/orvanel/orvanel-link.exe
  [[ $(file "$server") == *"PE32+ executable"* ]] || fail "no link server in lib/orvanel/"
  mkdir -p "$tmp/fake-bin" "$tmp/prefix/drive_c"
  printf '#!/bin/sh\necho "$@" >"%s"\nexit 1\n' "$tmp/wine-ran" >"$tmp/fake-bin/wine"
  chmod +x "$tmp/fake-bin/wine"
  env -i PATH="$tmp/fake-bin:$PATH" HOME="$home" WINEPREFIX="$tmp/prefix" \
    "$cli" biab locate >/dev/null 2>&1 || true
  [ "$(cat "$tmp/wine-ran" 2>/dev/null)" = "$server" ] ||
    fail "orvanel-cli did not run the installed link server: $(cat "$tmp/wine-ran" 2>/dev/null)"
fi
echo "installed tree checked"
