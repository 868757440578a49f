#!/usr/bin/env bash
# The window's pixels are the refresh, letterboxed and scaled as documented, with the default
# renderer and with SDL's software renderer: a 640x480 window, an odd size, and full screen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Debian's Python, beside which Debian's NumPy is installed.
py=/usr/bin/python3
for tool in xvfb-run xdotool xwd xwininfo ffmpeg "$py"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 280 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$py" "$here/window_pixels.py" --program "$TRILU_BUILD/trilumod" \
  --capture "$TRILU_BUILD/triluxor-capture" --data "$TRILU_SOURCE/data" --work "$work" \
  640x480 1001x703 full
