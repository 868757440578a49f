#!/usr/bin/env bash
# trilumod (and triluxor) under a virtual X display in a pseudo-terminal: the window appears, and Esc in
# it, SIGTERM or Ctrl+C at the terminal end the demo with exit code 0 and the terminal as
# it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool xwininfo python3 stty; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 "$here/desktop_session.py" --program "$TRILU_BUILD/trilumod" --data "$TRILU_SOURCE/data" \
  esc sigterm ctrl-c
timeout 120 xvfb-run -a -s "-screen 0 1600x900x24" \
  python3 "$here/desktop_session.py" --program "$TRILU_BUILD/triluxor" --data "$TRILU_SOURCE/data" esc
