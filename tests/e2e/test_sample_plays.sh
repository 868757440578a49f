#!/usr/bin/env bash
# triluxor's sample loop reaches the sound output: in a capture's WAV (silent with a driver
# file set to another card address or without a card) and through SDL's disk audio driver
# in a desktop run; the committed sample and driver file are what the generators make.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$TRILU_BUILD/mkvoc" "$work/triluxor.voc"
cmp "$work/triluxor.voc" "$TRILU_SOURCE/data/triluxor.voc"
"$TRILU_BUILD/mkdrv" "$work/CT-VOICE.DRV"
cmp "$work/CT-VOICE.DRV" "$TRILU_SOURCE/data/CT-VOICE.DRV"

# Peak level of the 16-bit samples of a file, after a header of $2 bytes (44 for a WAV).
peak() {
  python3 -c 'import sys, array; a = array.array("h"); b = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]; a.frombytes(b[:len(b) // 2 * 2]); print(max(map(abs, a), default=0))' "$1" "${2:-44}"
}
capture() {
  "$TRILU_BUILD/triluxor-capture" --build triluxor --frames 350 --wav "$work/$1.wav" "${@:2}" >/dev/null
}

capture loop --data "$TRILU_SOURCE/data"
[ "$(peak "$work/loop.wav")" -gt 8000 ] || { echo "the sample loop is not in the WAV"; exit 1; }
capture nocard --data "$TRILU_SOURCE/data" --no-sound-card
[ "$(peak "$work/nocard.wav")" -lt 100 ] || { echo "sound without a card"; exit 1; }

mkdir "$work/other"
cp "$TRILU_SOURCE"/data/triluxor.{fnt,3dd,voc} "$work/other/"
"$TRILU_BUILD/mkdrv" --port 0x240 "$work/other/CT-VOICE.DRV"
capture other --data "$work/other"
[ "$(peak "$work/other.wav")" -lt 100 ] || { echo "sound with the driver set to 0x240"; exit 1; }

# The desktop program under a virtual display, its sound written by SDL to a file.
for tool in xvfb-run xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/desktop.raw" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  python3 - "$here" "$TRILU_BUILD/triluxor" "$TRILU_SOURCE/data" <<'PY'
import os, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
import desktop_session as ds
s = ds.Session(sys.argv[2], sys.argv[3], dict(os.environ))
ds.start_graphics(s, None)
time.sleep(2)
subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
ds.expect_clean_end(s, 0)
PY
[ "$(peak "$work/desktop.raw" 0)" -gt 8000 ] || { echo "no sample loop in the desktop's sound output"; exit 1; }
echo "triluxor: the sample loop plays"
