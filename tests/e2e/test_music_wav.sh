#!/usr/bin/env bash
# The capture tool's --wav: trilumod's music on the card and, with the card removed, on the
# PC speaker; exactly as long as the frames, and not silent.
set -euo pipefail
cap="$TRILU_BUILD/triluxor-capture"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frames=700
want=$(( frames * 359200 * 48000 / 25175000 ))
for mode in card speaker; do
  extra=()
  [ "$mode" = speaker ] && extra=(--no-sound-card)
  "$cap" --data "$TRILU_SOURCE/data" --frames $frames --wav "$tmp/$mode.wav" "${extra[@]}" > /dev/null
  got=$(soxi -s "$tmp/$mode.wav")
  [ "$got" -eq "$want" ] || { echo "$mode: $got samples, want $want"; exit 1; }
  [ "$(soxi -r "$tmp/$mode.wav")" -eq 48000 ] || { echo "$mode: wrong rate"; exit 1; }
  rms=$(sox "$tmp/$mode.wav" -n trim 2 6 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
  awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || { echo "$mode: silent (rms $rms)"; exit 1; }
done
