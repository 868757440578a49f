#!/usr/bin/env bash
# Regenerates the README's pictures in docs/ with the capture tool (deterministic).
set -euo pipefail
cd "$(dirname "$0")/.."
capture() { "${CAPTURE:-build/triluxor-capture}" --data data "$@"; }
keys="60:space 200:4 330:f 480:3 620:f 640:6 700:f 800:s 900:2"
mkdir -p docs
capture --frames 1000 --keys "$keys" --gif docs/demo.gif --every 3 >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
capture --frames 560 --keys "$keys" --png "$tmp" --every 80 >/dev/null
for f in 240 400 560; do cp "$tmp/frame-$(printf %06d $f).png" "docs/frame-$f.png"; done
mkdir "$tmp/vox"
capture --build triluxor --frames 300 --keys "30:space 40:7 100:f" --png "$tmp/vox" --every 300 >/dev/null
cp "$tmp/vox/frame-000300.png" docs/triluxor-300.png

# RetroArch's window running the libretro core, where both are there (keys typed in real time).
core=$(dirname "${CAPTURE:-build/triluxor-capture}")
if command -v retroarch >/dev/null && [ -f "$core/triluxor_libretro.so" ]; then
  xvfb-run -a -s "-screen 0 1024x768x24" \
    python3 tests/e2e/retroarch_check.py "$core" . --docs-shot docs/retroarch.png
fi
ls -l docs
