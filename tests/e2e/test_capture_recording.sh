#!/usr/bin/env bash
# The capture tool's GIF and video, decoded again with ffmpeg and compared with its dump;
# the same arguments give the same bytes.
set -euo pipefail
capture="$TRILU_BUILD/triluxor-capture"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=90 every=3
for build in trilumod triluxor; do
  record() {
    "$capture" --build "$build" --data "$TRILU_SOURCE/data" --frames "$frames" "$@" >/dev/null
  }
  record --dump "$work/dump.bin" --gif "$work/anim.gif" --every "$every" --video "$work/video.mkv" \
    --wav "$work/sound.wav"
  record --gif "$work/again.gif" --every "$every" --video "$work/again.mkv"
  cmp "$work/anim.gif" "$work/again.gif"
  cmp "$work/video.mkv" "$work/again.mkv"
  record --gif "$work/every1.gif"
  python3 "$TRILU_SOURCE/tests/e2e/recording_check.py" "$work" "$every"
  echo "$build: recordings match the dump"
done
# A GIF needs at least one picture.
code=0
"$capture" --data "$TRILU_SOURCE/data" --frames 5 --gif "$work/none.gif" --every 6 >/dev/null 2>&1 || code=$?
[ "$code" -eq 64 ] || { echo "--every beyond --frames: exit code $code, expected 64"; exit 1; }
