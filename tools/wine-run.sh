#!/usr/bin/env bash
# Runs one of our Windows programs under Wine in a private Wine prefix, headless:
#   tools/wine-run.sh [--home DIR] PROGRAM.exe [ARGUMENTS...]
# The prefix is a hard-linked copy of a base prefix kept in DIR/base (made on first use, once,
# under a lock), so runs never see each other's windows, atoms, shared memory or registry. The
# null graphics driver needs no X server. The program's output is passed on when it ends; Wine's
# own messages go to a file, never to a pipe a caller reads (a program Wine leaves running would
# keep such a pipe open). Exit code: the program's.
set -euo pipefail
home="${ORVANEL_WINE_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel-wine}"
if [ "${1:-}" = "--home" ]; then
  home="$2"
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--home DIR] PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

wine_bin=$(command -v wine || true)
[ -n "$wine_bin" ] || { echo "wine-run: wine is not installed" >&2; exit 2; }
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
# No Mono or Gecko installer, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

mkdir -p "$home"
home=$(cd "$home" && pwd)
base="$home/base"
if [ ! -f "$base/.orvanel-ready" ]; then
  exec 9>"$home/base.lock"
  flock 9
  if [ ! -f "$base/.orvanel-ready" ]; then
    rm -rf "$base"
    {
      WINEPREFIX="$base" "$wine_bin" wineboot -i
      WINEPREFIX="$base" "$wine_bin" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
      WINEPREFIX="$base" wineserver -w
    } >"$home/base.log" 2>&1 || { echo "wine-run: cannot make the Wine prefix (see $home/base.log)" >&2; exit 2; }
    touch "$base/.orvanel-ready"
  fi
  exec 9>&-
fi

prefix=$(mktemp -d "$home/run.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# Hard links for the big system folders; a copy of its own for everything else, as Wine
# rewrites its registry files (and a few others) in place.
cp -al "$base/." "$prefix/"
rm -f "$prefix/.orvanel-ready"
find "$prefix" -type f ! -path '*/windows/system32/*' ! -path '*/windows/syswow64/*' \
  ! -path '*/windows/winsxs/*' -print0 |
  while IFS= read -r -d '' file; do cp -p "$file" "$file.own" && mv "$file.own" "$file"; done

status=0
WINEPREFIX="$prefix" "$wine_bin" "$@" >"$prefix/stdout" 2>"$prefix/stderr" </dev/null || status=$?
# Whatever the program left running goes with the prefix.
WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
cat "$prefix/stdout"
if [ "$status" -ne 0 ]; then
  # The program's own errors are in the same file as Wine's; show the end of it.
  echo "--- wine-run: exit code $status; end of the error output:" >&2
  tail -n 40 "$prefix/stderr" >&2
fi
exit "$status"
