#!/usr/bin/env bash
# The capture tool's videos that play anywhere: MP4 (H.264, AAC) and WebM (VP9, Opus) with
# every scan-line pixel a whole block, decoded again with ffmpeg and compared with the dump
# and the WAV of the same run; the same arguments give the same bytes.
set -euo pipefail
capture="$TRILU_BUILD/triluxor-capture"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
record() {
  "$capture" --data "$TRILU_SOURCE/data" --keys "2:space 3:3 4:f 5:+" "$@" >/dev/null
}
for ext in mp4 webm; do
  record --frames 40 --video "$work/run.$ext" --dump "$work/dump.bin" --wav "$work/sound.wav"
  python3 "$TRILU_SOURCE/tests/e2e/lossy_video_check.py" "$work/run.$ext" "$work/dump.bin" \
    "$work/sound.wav" 1600 1200
  record --frames 10 --video "$work/a.$ext"
  record --frames 10 --video "$work/b.$ext"
  cmp "$work/a.$ext" "$work/b.$ext"
  echo "$ext: decodes to the run's pictures and sound"
done
record --frames 3 --video "$work/big.MP4" --scale 10
size=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 "$work/big.MP4")
[ "$size" = "3200,2400" ] || { echo "--scale 10 gives $size"; exit 1; }
