#!/usr/bin/env bash
# The libretro core in the real RetroArch under a virtual X display: its screenshots, its
# recording's sound and a key typed into its window, against the capture tool's.
set -euo pipefail
for tool in retroarch xvfb-run xdotool ffmpeg python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -f "$TRILU_BUILD/triluxor_libretro.so" ] ||
  { echo "no libretro core (retroarch-dev: scripts/install-deps.sh installs it)" >&2; exit 1; }
export XDG_RUNTIME_DIR=$(mktemp -d) HOME
HOME=$XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
timeout 280 xvfb-run -a -s "-screen 0 1024x768x24" \
  python3 "$TRILU_SOURCE/tests/e2e/retroarch_check.py" "$TRILU_BUILD" "$TRILU_SOURCE"
