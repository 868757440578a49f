#!/bin/bash
# The committed font is exactly what tools/mkfont makes from tools/fontdata.
set -euo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$TRILU_BUILD/mkfont" "$TRILU_SOURCE/tools/fontdata" "$out"
cmp "$out" "$TRILU_SOURCE/data/triluxor.fnt"
