#!/usr/bin/env bash
# The committed object file is what tools/mkobjects makes, and a scripted capture run draws
# each chosen object where the rotation and projection put it, frame by frame.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$TRILU_BUILD/mkobjects" "$work/objects.3dd"
cmp "$work/objects.3dd" "$TRILU_SOURCE/data/triluxor.3dd"
frames=260
keys="2:space 40:3 100:+ 120:5 150:- 151:- 170:X 171:z 190:: 230:space 240:space"
for build in trilumod triluxor; do
  "$TRILU_BUILD/triluxor-capture" --build "$build" --data "$TRILU_SOURCE/data" --frames "$frames" \
    --keys "$keys" --dump "$work/dump.bin" >/dev/null
  python3 "$TRILU_SOURCE/tests/e2e/objects_dump_check.py" "$TRILU_SOURCE/data/triluxor.3dd" \
    "$work/dump.bin" "$frames" "$keys"
done
