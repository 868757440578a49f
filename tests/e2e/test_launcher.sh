#!/usr/bin/env bash
# The desktop programs as a user starts them: command line, hints, F12, key recording and
# its replay, a read-only data folder (scenarios in launch_check.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool xwininfo python3 stty ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
timeout 120 python3 "$here/launch_check.py" options nodata nodisplay
# -ac: the user nobody of the read-only run may not read the server's cookie file.
timeout 240 xvfb-run -a -s "-ac -screen 0 1280x1024x24" \
  python3 "$here/launch_check.py" record attract readonly
