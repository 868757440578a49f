#!/usr/bin/env bash
# Both programs under the capture tool for the fixed key script of tests/golden/: every
# frame's picture and every tenth of a second of sound as the committed digests say.
set -euo pipefail
python3 "$TRILU_SOURCE/tests/golden/golden.py" check --capture "$TRILU_BUILD/triluxor-capture" \
  --data "$TRILU_SOURCE/data"
