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
bash "$here/desktop_sound_run.sh" "$TRILU_BUILD/triluxor" "$work/desktop.raw" 2
[ "$(peak "$work/desktop.raw" 0)" -gt 8000 ] || { echo "no sample loop in the desktop's sound output"; exit 1; }
echo "triluxor: the sample loop plays"
