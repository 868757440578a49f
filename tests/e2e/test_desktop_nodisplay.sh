#!/usr/bin/env bash
# trilumod without any display ends at the title page with exit code 1, without crashing;
# a missing data file and a Ctrl+C at the title page end it with the terminal as it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  python3 "$here/desktop_session.py" --program "$TRILU_BUILD/trilumod" --data "$TRILU_SOURCE/data" \
  nodisplay
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
timeout 120 python3 "$here/desktop_session.py" --program "$TRILU_BUILD/trilumod" --data "$empty" nofont
timeout 120 xvfb-run -a python3 "$here/desktop_session.py" --program "$TRILU_BUILD/trilumod" \
  --data "$TRILU_SOURCE/data" title-int
# Input that is not a terminal: its end is the title page's key, nothing waits for ever.
code=0
(cd "$TRILU_SOURCE/data" && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  SDL_AUDIODRIVER=dummy "$TRILU_BUILD/trilumod" </dev/null >/dev/null 2>&1) || code=$?
[ "$code" -eq 1 ] || { echo "FAIL: exit code $code without a display and input, expected 1" >&2; exit 1; }
echo "ok: no input"
