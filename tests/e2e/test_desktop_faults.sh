#!/usr/bin/env bash
# The programs on the desktop under faults: the display lost, signals, a stop, closed
# standard descriptors and standard input that never ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdpyinfo xdotool xwininfo xwd python3 stty; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
timeout 280 python3 "$here/desktop_faults.py" --build "$TRILU_BUILD" --data "$TRILU_SOURCE/data"

# Standard input of endless data without a display: the title page takes its key, the
# message follows and the program ends.
for source in /dev/zero /dev/urandom; do
  code=0
  (cd "$TRILU_SOURCE/data" && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    SDL_AUDIODRIVER=dummy "$TRILU_BUILD/trilumod" <"$source" >/dev/null 2>&1) || code=$?
  [ "$code" -eq 1 ] || { echo "FAIL: exit code $code with input from $source, expected 1" >&2; exit 1; }
  echo "ok: input from $source"
done
