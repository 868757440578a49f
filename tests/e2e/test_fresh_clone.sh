#!/usr/bin/env bash
# The README's front door from a fresh clone of the committed tree, alone in its folder, on
# a machine with only the run-time packages: `make build` without warnings, quiet once up to
# date, with neither the tests nor video output; then `make demo` under a virtual X display
# in a pseudo-terminal, as a newcomer types it: a key for the title page, Esc in the window,
# exit code 0. Then the installed copy, run from a folder without data, finds its installed
# data folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in git make xvfb-run xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A user's clone has nothing beside it: no outside corpus, no shared folder.
git clone -q "$TRILU_SOURCE" "$work/main"
clone="$work/main"
# Run as from a fresh shell, not as a child of the make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL TRILU_TESTDATA

# Only the run-time packages: pkg-config sees none of the files the test packages add (FFmpeg's
# libraries among them); GoogleTest is found by CMake only when the tests are built.
pc_dir="$work/pkgconfig"
mkdir "$pc_dir"
deps="$TRILU_SOURCE/scripts/install-deps.sh"
for pkg in $(comm -13 <(bash "$deps" --list run | sort) <(bash "$deps" --list test | sort)); do
  dpkg -L "$pkg" 2>/dev/null | grep '\.pc$' || true
done | sort -u >"$work/hidden"
for dir in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
  for pc in "$dir"/*.pc; do
    if [ -e "$pc" ] && [ ! -e "$pc_dir/${pc##*/}" ] && ! grep -qxF "$pc" "$work/hidden"; then
      ln -s "$pc" "$pc_dir/"
    fi
  done
done
export PKG_CONFIG_LIBDIR="$pc_dir"
! pkg-config --exists libavformat || { echo "FAIL: libavformat still visible" >&2; exit 1; }

make -C "$clone" build CMAKE_FLAGS="-DCMAKE_INSTALL_PREFIX=$work/prefix" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; echo "FAIL: make build" >&2; exit 1; }
if grep -E 'warning:' "$work/build.log" >&2; then echo "FAIL: the build has warnings" >&2; exit 1; fi
quiet=$(cd "$clone" && make build CMAKE_FLAGS="-DCMAKE_INSTALL_PREFIX=$work/prefix" 2>&1)
[ -z "$quiet" ] || { echo "$quiet" >&2; echo "FAIL: an up-to-date build prints" >&2; exit 1; }
[ ! -e "$clone/build/tests" ] && ! grep -q '^GTest_DIR' "$clone/build/CMakeCache.txt" ||
  { echo "FAIL: make build builds or looks for the tests" >&2; exit 1; }
capture="$clone/build/triluxor-capture"
! ldd "$capture" | grep -q libav || { echo "FAIL: the capture tool links FFmpeg" >&2; exit 1; }
code=0
"$capture" --data "$clone/data" --frames 5 --video "$work/run.mkv" >/dev/null 2>"$work/video.err" ||
  code=$?
[ $code -eq 74 ] && grep -q "video output not built" "$work/video.err" ||
  { cat "$work/video.err" >&2; echo "FAIL: --video without video output gave $code" >&2; exit 1; }

timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 "$here/desktop_session.py" --program make --arg demo --data "$clone" esc

cmake --install "$clone/build" >/dev/null
mkdir "$work/home"
# Without a display the title page ends it, after the font and the objects were read.
code=0
(cd "$work/home" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 60 "$work/prefix/bin/trilumod" </dev/null >"$work/installed.out" 2>&1) || code=$?
if [ "$code" -ne 1 ] || ! grep -q "Sorry, you need a VGA-adapter!" "$work/installed.out"; then
  cat "$work/installed.out" >&2
  echo "FAIL: the installed trilumod did not find its data from another folder (exit $code)" >&2
  exit 1
fi
echo "ok: fresh clone"
