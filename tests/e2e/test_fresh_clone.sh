#!/usr/bin/env bash
# The README's two front doors from a fresh clone of the committed tree, alone in its
# folder: `make build` and a quick test binary, then `make demo` under a virtual X display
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

make -C "$clone" build CMAKE_FLAGS="-DCMAKE_INSTALL_PREFIX=$work/prefix" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; echo "FAIL: make build" >&2; exit 1; }
if grep -E 'warning:' "$work/build.log" >&2; then echo "FAIL: the build has warnings" >&2; exit 1; fi
(cd "$clone/build" && TRILU_SOURCE="$clone" TRILU_BUILD="$clone/build" ./tests/tests_platform --gtest_brief=1)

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
