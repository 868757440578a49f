#!/usr/bin/env bash
# Runs a program as a user does, under a virtual display in a pseudo-terminal, for a few
# seconds of graphics with SDL writing the sound output to a file; Esc must end it cleanly.
# Usage: desktop_sound_run.sh PROGRAM SOUND_FILE [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  python3 - "$here" "$1" "$TRILU_SOURCE/data" "${3:-3}" <<'PY'
import os, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
import desktop_session as ds
s = ds.Session(sys.argv[2], sys.argv[3], dict(os.environ))
ds.start_graphics(s, None)
time.sleep(float(sys.argv[4]))
subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
ds.expect_clean_end(s, 0)
PY
