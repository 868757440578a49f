#!/usr/bin/env bash
# The libretro core run by a frontend of our own: both programs' frames and sound equal the
# capture tool's, with keys, pad buttons, the title page, Esc and a missing data file.
set -euo pipefail
[ -f "$TRILU_BUILD/triluxor_libretro.so" ] ||
  { echo "no libretro core (retroarch-dev: scripts/install-deps.sh installs it)" >&2; exit 1; }
python3 "$TRILU_SOURCE/tests/e2e/libretro_check.py" "$TRILU_BUILD" "$TRILU_SOURCE"
