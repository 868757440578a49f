#!/usr/bin/env bash
# Data files that are not regular files, run through the capture tool (the same DOS file
# layer as the programs): a FIFO without a writer or a device is a file that cannot be
# opened, never a wait. The font and the object file then end the program with I/O error 5;
# a sound file counts as absent and the demo runs silently. A byte order mark before the
# object file's first line changes nothing, and a closed standard output keeps the title
# text out of the dump.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
capture() { timeout 60 "$TRILU_BUILD/triluxor-capture" "$@"; }

# A copy of the data folder with one file replaced by what the second argument names.
data_with() {
  rm -rf "$work/data" && cp -r "$TRILU_SOURCE/data" "$work/data"
  rm -f "$work/data/$1"
  case "$2" in
    fifo) mkfifo "$work/data/$1" ;;
    zero) ln -s /dev/zero "$work/data/$1" ;;
  esac
}

# file            replaced by  build     exit  output
cases="triluxor.fnt   fifo   trilumod  5  Runtime error 005 at
triluxor.3dd          fifo   triluxor  5  Runtime error 005 at
triluxor.3dd          zero   trilumod  5  Runtime error 005 at
triluxor.mod          fifo   trilumod  0  -
triluxor.voc          fifo   triluxor  0  -
CT-VOICE.DRV          fifo   triluxor  0  -"
while read -r file kind build want text; do
  data_with "$file" "$kind"
  code=0
  capture --build "$build" --data "$work/data" --frames 140 --wav "$work/sound.wav" \
    >"$work/out.txt" 2>&1 || code=$?
  [ "$code" -eq "$want" ] || { echo "FAIL: $file as $kind: exit $code, expected $want" >&2; cat "$work/out.txt" >&2; exit 1; }
  if [ "$text" != "-" ]; then
    grep -q "$text" "$work/out.txt" || { echo "FAIL: $file as $kind: no '$text'" >&2; exit 1; }
  else
    # No sound at all: every sample of the recording is 0.
    python3 - "$work/sound.wav" <<'PY' || { echo "FAIL: $file as $kind: the demo was not silent" >&2; exit 1; }
import sys, wave
w = wave.open(sys.argv[1])
sys.exit(any(w.readframes(w.getnframes())))
PY
  fi
  echo "ok: $file as $kind"
done <<<"$cases"

# The object file with a UTF-8 byte order mark draws what the plain one draws.
keys="2:space 30:3 60:5"
capture --data "$TRILU_SOURCE/data" --frames 90 --keys "$keys" --dump "$work/plain.bin" >/dev/null
data_with triluxor.3dd bom
{ printf '\xEF\xBB\xBF'; cat "$TRILU_SOURCE/data/triluxor.3dd"; } >"$work/data/triluxor.3dd"
capture --data "$work/data" --frames 90 --keys "$keys" --dump "$work/bom.bin" >/dev/null
cmp "$work/plain.bin" "$work/bom.bin"
echo "ok: byte order mark"

# Standard output closed: the title text must not land in the dump file.
capture --data "$TRILU_SOURCE/data" --frames 90 --keys "$keys" --dump "$work/closed.bin" >&-
cmp "$work/plain.bin" "$work/closed.bin"
echo "ok: closed standard output"
