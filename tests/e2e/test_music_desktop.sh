#!/usr/bin/env bash
# trilumod as a user runs it, under a virtual display in a pseudo-terminal, with SDL writing
# the sound output to a file: the music reaches the host's output, and Esc ends the demo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in xvfb-run xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/desktop.raw" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  python3 - "$here" "$TRILU_BUILD/trilumod" "$TRILU_SOURCE/data" <<'PY'
import os, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
import desktop_session as ds
s = ds.Session(sys.argv[2], sys.argv[3], dict(os.environ))
ds.start_graphics(s, None)
time.sleep(3)
subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
ds.expect_clean_end(s, 0)
PY
# SDL's disk driver writes the device's native samples: 16-bit mono as asked for.
python3 - "$work/desktop.raw" <<'PY'
import array, sys
a = array.array("h")
data = open(sys.argv[1], "rb").read()
a.frombytes(data[:len(data) // 2 * 2])
peak = max(map(abs, a), default=0)
seconds = len(a) / 48000
print(f"trilumod desktop sound: {seconds:.1f} s, peak {peak}")
if seconds < 1 or peak < 1500:   # the song opens quietly
    sys.exit("the music did not reach the sound output")
PY
