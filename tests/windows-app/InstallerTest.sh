#!/usr/bin/env bash
# The installer and the installed program under Wine, in a private prefix (and a private X
# server for the windows): a silent install puts the program folder and the uninstall entry in
# place; the installed program's first start copies the starter library into the user's
# application data folder; when the windowed program is built, it has its Start menu entry, and
# orvanel.exe started from Program Files shows its main window (found by its title; pictured in
# English and French); a silent uninstall removes the program and its entry and keeps the
# user's library.
#   InstallerTest.sh SETUP.exe VERSION GRAB_TOOL|- PICTURE_FOLDER
set -euo pipefail
setup=$1 version=$2 grab=$3 pictures=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-installer.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
xvfb=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Wine's own messages go to a file, never to a pipe anyone reads.
log="$work/wine.log"
fail() {
  echo "installer test: $*" >&2
  tail -n 20 "$log" >&2 || true
  exit 1
}
wine_quiet() { wine "$@" >>"$log" 2>&1 </dev/null; }

wine_quiet wineboot -i || fail "cannot make the Wine prefix"
wineserver -w
wine_quiet "$setup" /S || fail "the silent install failed"
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/Orvanel"
windowed=false
[ -f "$folder/orvanel.exe" ] && windowed=true
files=(orvanel-cli.exe uninstall.exe orvanel.ico starter/Orvanel.tdb)
$windowed && files+=(Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll platforms/qwindows.dll)
for file in "${files[@]}"; do
  [ -f "$folder/$file" ] || fail "not installed: $file"
done
# No library beside the program: an installed program keeps it in the user's folder.
[ ! -e "$folder/Orvanel.tdb" ] || fail "a library was installed beside the program"
if $windowed; then
  [ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvanel.lnk" ] ||
    fail "no Start menu entry"
fi

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanel'
entry() { wine reg query "$key" /v "$1" /reg:64 2>>"$log" </dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
# $2 is a pattern: a backslash in it is written \\.
expect_entry() {
  local got
  got=$(entry "$1")
  [[ "$got" == $2 ]] || fail "uninstall entry $1 is '$got', not $2"
}
expect_entry DisplayName "Orvanel"
expect_entry DisplayVersion "$version"
expect_entry Publisher "The Orvanel developers"
if $windowed; then
  expect_entry DisplayIcon '*\\Orvanel\\orvanel.exe,0'
else
  expect_entry DisplayIcon '*\\Orvanel\\orvanel.ico'
fi
expect_entry UninstallString '"*\\Orvanel\\uninstall.exe"'
size=$(entry EstimatedSize)
[[ "$size" =~ ^0x[0-9a-f]+$ && $((size)) -gt 100 ]] || fail "uninstall entry EstimatedSize is '$size'"

# The installed program's first start: the library comes from the starter, into the user's
# application data folder.
library="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Orvanel/Orvanel.tdb"
wine 'C:\Program Files\Orvanel\orvanel-cli.exe' library >"$work/library.txt" 2>>"$log" </dev/null ||
  fail "the installed orvanel-cli.exe could not read its library"
[ -f "$library" ] || fail "the starter library was not copied into $library"
cmp -s "$library" "$folder/starter/Orvanel.tdb" || fail "the user's library is not the starter's copy"

if $windowed; then
  # A private X server for the windows.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"

  # The main window's X window, once it is shown: its title starts with "Orvanel v.".
  main_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"Orvanel v\./ { print $1; exit }'
  }
  mkdir -p "$pictures"
  for language in en:C.UTF-8 fr:fr_FR.UTF-8; do
    LC_ALL=${language#*:} wine 'C:\Program Files\Orvanel\orvanel.exe' >>"$log" 2>&1 </dev/null &
    program=$!
    window=""
    for _ in $(seq 600); do
      window=$(main_window)
      [ -n "$window" ] && break
      sleep 0.2
    done
    [ -n "$window" ] || fail "orvanel.exe showed no main window"
    sleep 2 # its first paint
    [ "$grab" != - ] || fail "no tool to picture the window with"
    "$grab" "$window" "$pictures/windows-main-${language%%:*}.png" || fail "no picture of the window"
    wineserver -k >/dev/null 2>&1 || true
    wait "$program" || true
  done
fi
echo "the user's own changes" >>"$library"
cp "$library" "$work/library-before"

wine_quiet 'C:\Program Files\Orvanel\uninstall.exe' /S || fail "the silent uninstall failed"
wineserver -w
[ ! -e "$folder/orvanel.exe" ] || fail "orvanel.exe is still installed"
[ ! -e "$folder" ] || fail "the program folder is still there: $(ls "$folder")"
[ -z "$(entry DisplayName)" ] || fail "the uninstall entry is still there"
cmp -s "$library" "$work/library-before" || fail "the user's library did not survive the uninstall"
echo "installer test: passed"
