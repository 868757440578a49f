#!/usr/bin/env bash
# trilumod as a user runs it, under a virtual display in a pseudo-terminal, with SDL writing
# the sound output to a file: the music reaches the host's output, and Esc ends the demo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/desktop_sound_run.sh" "$TRILU_BUILD/trilumod" "$work/desktop.raw" 3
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
