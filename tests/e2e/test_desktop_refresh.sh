#!/usr/bin/env bash
# The emulated VGA's refresh rate on the desktop: the standard rate, --refresh 60, and
# --refresh screen without a usable vsync (scenario refresh in launch_check.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool python3 stty; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/launch_check.py" refresh
