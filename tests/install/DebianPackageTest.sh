#!/usr/bin/env bash
# The Debian package: made by CPack, its fields and dependencies, its contents, and lintian.
#   DebianPackageTest.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/orvanel_*.deb)
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvanel ] || fail "package name"
[ "$(field Section)" = sound ] || fail "section $(field Section)"
[[ $(field Maintainer) == *@* ]] || fail "maintainer $(field Maintainer)"
depends=$(field Depends)
for needed in libc6 libqt6widgets6 libsqlite3-0 libsdl2 qt6-qpa-plugins libfluidsynth \
              libsndfile1 libpugixml libqt6svg6; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# The listening libraries are opened when listening starts: named, since nothing links them.
if grep -q '^ORVANEL_BUILD_LISTENING:BOOL=ON' "$build/CMakeCache.txt"; then
  for needed in libaubio5 librtmidi6 libportaudio2; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
  done
fi
for wanted in fluid-soundfont-gm lilypond; do
  grep -q "$wanted" <<<"$(field Recommends)" || fail "Recommends lacks $wanted"
done

# Every file under /usr; no test, stand-in or build tool.
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$tmp/contents"
grep -v '^\./usr/\|^\./$' "$tmp/contents" && fail "files outside /usr"
grep -E 'standin|_tests|mklib|orvanel-icon|bench|\.a$' "$tmp/contents" && fail "a build file is packaged"
for f in ./usr/bin/orvanel ./usr/bin/orvanel-cli ./usr/share/orvanel/Orvanel.tdb \
         ./usr/share/doc/orvanel/copyright ./usr/share/doc/orvanel/changelog.Debian.gz; do
  grep -qx "$f" "$tmp/contents" || fail "$f is not in the package"
done

# The programs start without the libraries they open on demand (their codecs, sound servers
# and FFmpeg would be loaded before the first window; SQLite would be bound in full).
dpkg-deb -x "$deb" "$tmp/tree"
for program in orvanel orvanel-cli; do
  needed=$(objdump -p "$tmp/tree/usr/bin/$program" | awk '/NEEDED/ { print $2 }')
  grep -E 'sqlite|fluidsynth|sndfile|SDL2|aubio|rtmidi|portaudio' <<<"$needed" &&
    fail "$program links a library it opens on demand"
done

if grep -q '^ORVANEL_BUILD_LINK_EXE:BOOL=ON' "$build/CMakeCache.txt"; then
  grep -qx ./usr/lib/orvanel/orvanel-link.exe "$tmp/contents" || fail "no link server packaged"
fi

lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1 || true
cat "$tmp/lintian"
grep -q '^E:' "$tmp/lintian" && fail "lintian reports errors"
echo "Debian package checked"
