#!/usr/bin/env bash
# The capture tool against bad command lines, outputs that cannot be written, outputs that name
# an input, planted links and a killed run: each case ends with its documented exit code and
# a message naming what failed, never with an exception, a usage text after the run, a short
# file reported as success, or a partial file under an output's name.
set -euo pipefail
capture="$TRILU_BUILD/triluxor-capture"
data="$TRILU_SOURCE/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A full disk: names that lead to /dev/full, which takes no byte.
for ext in mkv mp4 webm; do ln -s /dev/full "full.$ext"; done
mkdir pngs-full && ln -s /dev/full pngs-full/frame-000001.png
failed=0

# expect CODE MESSAGE ARGS...: the exit code and a line on standard error containing MESSAGE.
expect() {
  local want=$1 message=$2 code=0
  shift 2
  timeout 60 "$capture" --data "$data" "$@" >out.txt 2>err.txt || code=$?
  if [ "$code" -ne "$want" ] || ! grep -qF -- "$message" err.txt || grep -q "terminate" err.txt; then
    echo "FAILED: $* -> exit $code, expected $want and \"$message\":"
    cat err.txt
    failed=1
  fi
}

# Numbers out of range and options that cannot work together: usage errors.
expect 64 "--frames takes a number from 1 to 1000000000" --frames 99999999999999999999
expect 64 "--frames takes a number" --frames 1000000001
expect 64 "--frames takes a number" --frames -5
expect 64 "bad key item: 99999999999999999999:a" --frames 5 --keys "99999999999999999999:a"
expect 64 "bad key item: 0:a" --frames 5 --keys "0:a"
expect 64 "bad key item: 3:f11" --frames 5 --keys "3:f11"
expect 64 "--every K no greater than --frames N" --frames 5 --png . --every 6
expect 64 "--every K no greater than --frames N" --frames 5 --gif x.gif --every 6
expect 64 "--video takes a file ending in .mkv, .mp4 or .webm" --frames 5 --video x.avi
# One message for every scale that cannot be made, within the range or beyond it.
for scale in 6 17 0 ten; do
  expect 64 "--scale takes 5 or 10 (every pixel a whole block), not $scale" --frames 5 \
    --video x.mp4 --scale "$scale"
done
expect 64 "--scale is for .mp4 and .webm" --frames 5 --video x.mkv --scale 5
expect 64 "--wav holds at most 3135608 frames" --frames 3135609 --wav x.wav
# A WAV holds (2^32 - 1 - 36) / 2 samples: at 60 Hz, 800 a frame.
expect 64 "--wav holds at most 2684354 frames" --frames 2684355 --wav x.wav --refresh 60
expect 64 "--refresh takes a rate in hertz from 30 to 240 with at most three decimals, not 29.999" \
  --frames 5 --refresh 29.999
expect 64 "--refresh takes a rate in hertz from 30 to 240 with at most three decimals, not 6e1" \
  --frames 5 --refresh 6e1
expect 64 "missing value after --refresh" --frames 5 --refresh
expect 64 "unknown argument --bogus" --frames 5 --bogus
# Inputs that cannot be read. A key script is a regular file of at most 16 MiB: a folder, a
# FIFO without a writer or a device that never ends is refused before it is read, at once
# and without filling memory.
mkfifo keys.fifo
head -c $((16 << 20)) /dev/zero | tr '\0' ' ' >blank.keys
{ cat blank.keys; echo 3:space; } >huge.keys
expect 66 "cannot read the key script $work/none.keys" --frames 5 --keys "@$work/none.keys"
expect 66 "cannot read the key script $work: Is a directory" --frames 5 --keys "@$work"
expect 66 "cannot read the key script keys.fifo: not a regular file" --frames 5 --keys @keys.fifo
(
  ulimit -v 1000000
  expect 66 "cannot read the key script /dev/zero: not a regular file" --frames 5 --keys @/dev/zero
  exit $failed
) || failed=1
expect 66 "cannot read the key script huge.keys: larger than 16 MiB" --frames 5 --keys @huge.keys
"$capture" --data "$data" --frames 5 --keys @blank.keys >/dev/null ||
  { echo "FAILED: a key script of 16 MiB was refused"; failed=1; }
expect 66 "cannot enter the data folder $work/none" --frames 5 --data "$work/none"
# A program that fails says so in its last line on standard output, among the title page's
# text; the error stream has that line too and, for a data file it could not read, where it
# looked and what to do.
data_without() {
  rm -rf "$work/$1" && cp -r "$data" "$work/$1" && rm "$work/$1/$2"
}
data_without nofont triluxor.fnt
data_without shortfont triluxor.fnt
head -c 1000 "$data/triluxor.fnt" >shortfont/triluxor.fnt
data_without manyobjects triluxor.3dd
for _ in $(seq 11); do printf '0\n1,1,1\n#\n1,1\n#\n'; done >manyobjects/triluxor.3dd
echo '#' >>manyobjects/triluxor.3dd
mkdir empty
# said_too LINE: the program's line on standard output and, after the tool's name, on the
# error stream.
said_too() {
  if ! grep -qF -- "$1" out.txt || ! grep -qF -- "triluxor-capture: $1" err.txt; then
    echo "FAILED: \"$1\" not on both streams:"
    cat out.txt err.txt
    failed=1
  fi
}
named="the folder named with --data: name the folder that holds the data files"
expect 2 "cannot read triluxor.fnt in $work/nofont, $named" --frames 5 --data nofont
said_too "Runtime error 002 at "
expect 100 "cannot read triluxor.fnt in $work/shortfont, $named" --frames 5 --data shortfont
said_too "Runtime error 100 at "
expect 65 "triluxor.3dd, line 51: more than 10 objects" --frames 5 --data manyobjects
said_too "triluxor.3dd, line 51: more than 10 objects"
code=0
(cd empty && "$capture" --frames 5 >../out.txt 2>../err.txt) || code=$?
hint="cannot read triluxor.fnt in $work/empty: cd to the folder that holds the data files, or name it with --data DIR"
if [ "$code" -ne 2 ] || ! grep -qF "triluxor-capture: $hint" err.txt; then
  echo "FAILED: no data folder -> exit $code:"
  cat err.txt
  failed=1
fi
# Outputs that cannot be written: found before the run or when writing, named, exit 74.
expect 74 "cannot write /dev/full: No space left on device" --frames 5 --dump /dev/full
expect 74 "cannot write /dev/full: No space left on device" --frames 5 --gif /dev/full
expect 74 "cannot write /dev/full: No space left on device" --frames 5 --wav /dev/full
expect 74 "cannot write /proc/sound.wav" --frames 100000 --wav /proc/sound.wav
expect 74 "cannot write full.mkv: No space left on device" --frames 5 --video full.mkv
expect 74 "cannot write full.mp4: No space left on device" --frames 5 --video full.mp4
expect 74 "cannot write full.webm: No space left on device" --frames 5 --video full.webm
mkfifo unread.fifo   # a FIFO nobody reads: refused at once, not waited for
expect 74 "cannot write unread.fifo: nothing reads from this FIFO" --frames 5 --wav unread.fifo
expect 74 "cannot write PNG files into /dev/full: Not a directory" --frames 5 --png /dev/full
expect 74 "cannot write PNG files into $work/ro/sub: No such file or directory" --frames 5 --png ro/sub
expect 74 "cannot write PNG files into /proc" --frames 5 --png /proc
expect 74 "cannot write $work/pngs-full/frame-000001.png: No space left on device" --frames 5 --png pngs-full
[ ! -e ro ] || { echo "FAILED: --png made the missing folder"; failed=1; }
if [ "$(id -u)" -ne 0 ]; then   # root writes into any folder
  mkdir read-only && chmod 555 read-only
  expect 74 "cannot write PNG files into $work/read-only: Permission denied" --frames 5 --png read-only
  expect 74 "cannot write read-only/x.gif: Permission denied" --frames 5 --gif read-only/x.gif
fi
code=0
"$capture" --help >/dev/full 2>err.txt || code=$?
if [ "$code" -ne 74 ] || ! grep -q "cannot write the standard output: No space" err.txt; then
  echo "FAILED: --help to a full disk -> exit $code"
  failed=1
fi
# A failure found before the run comes before the program starts: no title page.
"$capture" --data "$data" --frames 100000 --wav /proc/sound.wav >out.txt 2>/dev/null || true
[ ! -s out.txt ] || { echo "FAILED: the program ran before the WAV failed"; failed=1; }

# A run that fails leaves no file of it: the dump of a run whose WAV cannot be written is not
# kept short under its name, and nothing of it is left beside.
expect 74 "cannot write /dev/full: No space left on device" --frames 5 --dump failed.bin --wav /dev/full
if [ -e failed.bin ] || compgen -G ".failed.bin.*" >/dev/null; then
  echo "FAILED: the failed run left its dump"; failed=1
fi

# An output that is one of the run's inputs, however it is named, is refused before anything
# is written (no title page), naming both; the input stays as it was. Run in a copy of the
# data folder, as its own data.
mkdir copy
cp "$data"/* copy/
printf '3:space\n' >copy/k.keys
ln copy/triluxor.mod copy/hard.wav
ln -s triluxor.fnt copy/link.gif
ln copy/k.keys copy/frame-000005.png
refused() {
  local message=$1 code=0
  shift
  (cd copy && timeout 60 "$capture" "$@" >../out.txt 2>../err.txt) || code=$?
  if [ "$code" -ne 64 ] || ! grep -qF -- "$message" err.txt || [ -s out.txt ]; then
    echo "FAILED: $* -> exit $code, expected 64 and \"$message\":"
    cat err.txt
    failed=1
  fi
}
refused "--wav triluxor.voc is the same file as the data file $work/copy/triluxor.voc" \
  --build triluxor --frames 50 --wav triluxor.voc
refused "--gif triluxor.3dd is the same file as the data file $work/copy/triluxor.3dd" \
  --frames 50 --gif triluxor.3dd
refused "--wav k.keys is the same file as the key script k.keys" --frames 50 --keys @k.keys --wav k.keys
refused "--wav hard.wav is the same file as the data file $work/copy/triluxor.mod" --frames 5 --wav hard.wav
refused "--gif link.gif is the same file as the data file $work/copy/triluxor.fnt" --frames 5 --gif link.gif
refused "--dump ../copy/CT-VOICE.DRV is the same file as the data file $work/copy/CT-VOICE.DRV" \
  --frames 5 --dump ../copy/CT-VOICE.DRV
refused "--png ./frame-000005.png is the same file as the key script k.keys" \
  --frames 5 --keys @k.keys --png . --every 5
refused "--gif attract.keys is the same file as the show" --frames 5 --attract --gif attract.keys
refused "--dump x.bin and --wav ./x.bin are the same file" --frames 5 --dump x.bin --wav ./x.bin
for f in "$data"/*; do
  cmp -s "$f" "copy/$(basename "$f")" || { echo "FAILED: $(basename "$f") changed"; failed=1; }
done
printf '3:space\n' | cmp -s - copy/k.keys || { echo "FAILED: the key script changed"; failed=1; }
left=$(cd copy && ls -A | grep -vxF -e k.keys -e hard.wav -e link.gif -e frame-000005.png \
  $(cd "$data" && printf -- '-e %s ' *) || true)
[ -z "$left" ] || { echo "FAILED: a refused run left $left"; failed=1; }

# A link planted at an output's name is replaced by the output, never written through: the
# file it leads to stays as it was, a dangling link's target is not made.
mkdir planted pngs-link
echo victim >planted/victim
ln -s victim planted/link.wav
ln planted/victim planted/hard.gif
ln -s "$work/planted/made-through-link" planted/dangling.bin
ln -s ../planted/victim pngs-link/frame-000005.png
"$capture" --data "$data" --frames 5 --wav planted/link.wav --gif planted/hard.gif \
  --dump planted/dangling.bin --png pngs-link --every 5 >/dev/null
echo victim | cmp -s - planted/victim || { echo "FAILED: an output wrote through a link"; failed=1; }
[ ! -e planted/made-through-link ] || { echo "FAILED: a dangling link's target was made"; failed=1; }
for f in planted/link.wav planted/hard.gif planted/dangling.bin pngs-link/frame-000005.png; do
  [ -f "$f" ] && [ ! -L "$f" ] && [ -s "$f" ] || { echo "FAILED: $f is not the output"; failed=1; }
done
[ "$(head -c 4 planted/link.wav)" = RIFF ] || { echo "FAILED: link.wav is no WAV"; failed=1; }

# A capture ended by a signal while it writes never leaves a partial file under the output's
# name: the complete file of an earlier run stays. SIGTERM removes what it wrote; after
# SIGKILL, which cannot be caught, only a temporary beside the name is left.
killed() {
  local sig=$1 option=$2 out=$3 frames=$4
  "$capture" --data "$data" --frames 10 "$option" "$out" >/dev/null
  cp "$out" before
  "$capture" --data "$data" --frames "$frames" "$option" "$out" >/dev/null 2>&1 &
  local pid=$! waited=0 code=0
  until [ -n "$(find . -maxdepth 1 -name ".$out.*" -size +8k)" ] || [ $waited -ge 300 ]; do
    sleep 0.1; waited=$((waited + 1))
  done
  kill -s "$sig" $pid
  wait $pid || code=$?
  local temps
  temps=$(find . -maxdepth 1 -name ".$out.*" | wc -l)
  if [ "$code" -ne $((128 + $(kill -l "$sig"))) ] || ! cmp -s before "$out" ||
     { [ "$sig" = TERM ] && [ "$temps" -ne 0 ]; } || { [ "$sig" = KILL ] && [ "$temps" -ne 1 ]; }; then
    echo "FAILED: SIG$sig during $option $out: exit $code, $temps temporaries, the file:"
    ls -la "$out"
    failed=1
  fi
  rm -f ".$out".* "$out" before
}
killed TERM --wav killed.wav 3000000
killed KILL --wav killed.wav 3000000
killed TERM --video killed.mp4 100000
killed KILL --video killed.mp4 100000

# Two runs writing the same file at once: the file is one run's output, whole, never a mix.
"$capture" --data "$data" --frames 20000 --wav mod.wav >/dev/null
"$capture" --data "$data" --frames 20000 --build triluxor --wav vox.wav >/dev/null
"$capture" --data "$data" --frames 20000 --wav both.wav >/dev/null & first=$!
"$capture" --data "$data" --frames 20000 --build triluxor --wav both.wav >/dev/null
wait $first
if ! cmp -s both.wav mod.wav && ! cmp -s both.wav vox.wav; then
  echo "FAILED: two runs into one file made a mix"; failed=1
fi

# Closed standard descriptors: the first file opened must not take their place.
"$capture" --data "$data" --frames 3 --dump closed-out.bin >&-
"$capture" --data "$data" --frames 3 --dump closed-in.bin <&- >/dev/null
"$capture" --data "$data" --frames 3 --dump dump.bin >/dev/null
for f in closed-out.bin closed-in.bin; do
  cmp "$f" dump.bin || { echo "FAILED: $f differs from the dump"; failed=1; }
done
[ "$(stat -c %s dump.bin)" -eq $((3 * 64772)) ] || { echo "FAILED: dump size"; failed=1; }
exit $failed
