#!/usr/bin/env bash
# The screensaver as XScreenSaver runs it, under a virtual X server (scenarios in
# saver_check.py): in another program's window at its size and on the root window, the
# picture the capture tool records of the show; SIGTERM ends it with 0; sound only when asked.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Debian's Python, beside which Debian's NumPy is installed.
py=/usr/bin/python3
for tool in xvfb-run xwd xwininfo ffmpeg pgrep "$py"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$py" "$here/saver_check.py" --saver "$TRILU_BUILD/triluxor-saver" \
  --capture "$TRILU_BUILD/triluxor-capture" --window-maker "$TRILU_BUILD/tests/x_test_window" \
  --data "$TRILU_SOURCE/data" --work "$work" window root sigterm sound
