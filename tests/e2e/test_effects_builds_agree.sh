#!/usr/bin/env bash
# Stars, fireworks and colour rolling are the same in both programs: with the same keys,
# every frame's drawing area, colour table, display start and split line agree byte for
# byte; only the scroller band (rows 0..7) may differ, and it does.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys="40:f 150:s 260:c 300:c 330:s 380:f 400:f"
for build in trilumod triluxor; do
  "$TRILU_BUILD/triluxor-capture" --build "$build" --data "$TRILU_SOURCE/data" --frames 700 \
    --keys "$keys" --dump "$work/$build.dump" >/dev/null
done
python3 - "$work/trilumod.dump" "$work/triluxor.dump" <<'PY'
import sys
RECORD, BAND = 64772, 8 * 320
a, b = (open(p, "rb").read() for p in sys.argv[1:3])
assert len(a) == len(b) == 700 * RECORD, (len(a), len(b))
band_differs = False
for k in range(700):
    ra, rb = a[k * RECORD:(k + 1) * RECORD], b[k * RECORD:(k + 1) * RECORD]
    if ra[BAND:] != rb[BAND:]:
        sys.exit(f"FAIL: record {k} differs outside the scroller band")
    band_differs |= ra[:BAND] != rb[:BAND]
if not band_differs:
    sys.exit("FAIL: the two scrollers drew the same band")
print("ok: both builds agree outside the band for 700 frames")
PY
