#!/usr/bin/env bash
# The capture tool's everyday options: --help and --version print and end at once, a key
# script read from a file (--keys @FILE) drives the run exactly as the same items given
# inline, and without --data a run in the data folder, or in the folder that holds it as
# data/, finds its data there.
set -euo pipefail
capture="$TRILU_BUILD/triluxor-capture"
data="$TRILU_SOURCE/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$capture" --help >"$work/help.txt"
for option in --build --data --frames --keys --dump --png --gif --every --video --scale --wav \
  --refresh --no-sound-card --version; do
  grep -q -- "$option" "$work/help.txt" || { echo "--help does not name $option"; exit 1; }
done
[ "$("$capture" --version)" = "triluxor-capture 1.0" ] || { echo "--version"; exit 1; }

# The file as --record-keys writes it: items on lines, tabs and spaces, no final line end.
keys="2:space 3:3 4:+ 4:+ 9:f 20:ctrl-x 21:#67 22:del 30:x"
printf '2:space\n3:3\t4:+ 4:+\n9:f\n\n20:ctrl-x 21:#67\n22:del\n30:x' >"$work/run.keys"
"$capture" --data "$data" --frames 40 --keys "$keys" --dump "$work/inline.bin" >/dev/null
"$capture" --data "$data" --frames 40 --keys "@$work/run.keys" --dump "$work/file.bin" >/dev/null
"$capture" --data "$data" --frames 40 --dump "$work/none.bin" >/dev/null
cmp "$work/inline.bin" "$work/file.bin"
! cmp -s "$work/inline.bin" "$work/none.bin" || { echo "the keys changed nothing"; exit 1; }

(cd "$data" && "$capture" --frames 40 --keys "$keys" --dump "$work/here.bin" >/dev/null)
cmp "$work/inline.bin" "$work/here.bin"
# From the top of a clone, as the README's examples run: the data/ folder there.
mkdir "$work/top" && cp -r "$data" "$work/top/data"
(cd "$work/top" && "$capture" --frames 40 --keys "$keys" --dump "$work/top.bin" >/dev/null)
cmp "$work/inline.bin" "$work/top.bin"
echo "options work"
