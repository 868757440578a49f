#!/usr/bin/env bash
# The README's capture examples, as written, from the top of a clone (its data/ folder and
# build/triluxor-capture), each shortened to 140 frames: every one ends with exit 0.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/build"
cp -r "$TRILU_SOURCE/data" "$work/data"
ln -s "$TRILU_BUILD/triluxor-capture" "$work/build/triluxor-capture"

# The indented block that starts with the first example, its continued lines joined and the
# comments dropped.
examples=$(awk '/^    build\/triluxor-capture --frames 700 --dump/ { on = 1 }
                on && /^$/ { exit }
                on { sub(/^    /, ""); print }' "$TRILU_SOURCE/README.md" |
  sed -e 's/ *#.*$//' | sed -e ':a' -e '/\\$/N; s/\\\n *//; ta')
[ "$(grep -c triluxor-capture <<<"$examples")" -ge 8 ] || { echo "FAILED: examples not found"; exit 1; }
failed=0
cd "$work"
while IFS= read -r line; do
  command=$(sed -E 's/--frames [0-9]+/--frames 140/' <<<"$line")
  code=0
  bash -c "$command" >out.txt 2>err.txt || code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAILED: $line -> exit $code:"
    cat err.txt
    failed=1
  fi
done <<<"$examples"
[ "$failed" -eq 0 ] && echo "the README's examples run as written"
exit $failed
