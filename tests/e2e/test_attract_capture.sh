#!/usr/bin/env bash
# The attract mode in the capture tool: the shipped show is what tools/mkattract writes, and
# --attract records exactly the run of the show's script written out loop after loop (its
# last frame is the loop's length) and given with --keys @FILE; a key of --keys hands the
# demo over; a show that cannot be used is named with its exit code.
set -euo pipefail
capture="$TRILU_BUILD/triluxor-capture"
data="$TRILU_SOURCE/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$TRILU_BUILD/mkattract" "$work/attract.keys"
cmp "$work/attract.keys" "$data/attract.keys"
"$capture" --help | grep -q -- "--attract" || { echo "--help does not name --attract"; exit 1; }

# The show's items repeated every period (the last item's frame) up to frame $2, and then
# the person's keys $3 from their first frame on, which ends the show.
expand() {
  tr -s ' \t\r\n' '\n\n\n\n' <"$1" | awk -v frames="$2" -v person="$3" '
    (c = index($0, ":")) {
      f[++n] = substr($0, 1, c - 1) + 0; k[n] = substr($0, c + 1)
      if (f[n] > period) period = f[n]
    }
    END {
      stop = frames
      if (person != "") { split(person, p, ":"); stop = p[1] - 1 }
      for (base = 0; base < stop; base += period)
        for (i = 1; i <= n; i++) if (base + f[i] <= stop) print base + f[i] ":" k[i]
      if (person != "") print person
    }' | sort -n -s -t: -k1,1
}

# Dumps of both runs, compared; one at a time on the disk.
same_run() {
  local what=$1 frames=$2 show=$3 person=$4
  shift 4
  expand "$show" "$frames" "$person" >"$work/expanded.keys"
  "$capture" "$@" --frames "$frames" --keys "@$work/expanded.keys" --dump "$work/run.bin" >/dev/null
  want=$(sha256sum <"$work/run.bin")
  "$capture" "$@" --frames "$frames" --attract "$show" ${person:+--keys "$person"} \
    --dump "$work/run.bin" >/dev/null
  [ "$(sha256sum <"$work/run.bin")" = "$want" ] || { echo "$what: --attract differs"; exit 1; }
  rm "$work/run.bin"
  echo "ok: $what ($(wc -l <"$work/expanded.keys") keys in $frames frames)"
}

period=$(tr -s ' \t\r\n' '\n' <"$data/attract.keys" | cut -d: -f1 | sort -n | tail -1)
# The shipped show into its second loop, from the data folder as a user runs it.
(cd "$data" && same_run "the shipped show" $((period + 400)) attract.keys "")
# A show of another file, three keys in one frame, many loops, then a person's key.
printf '5:space 9:3 9:+ 9:f 30:s\n' >"$work/short.keys"
same_run "a short show handed over" 500 "$work/short.keys" "437:c" --data "$data" --build triluxor
# The same run without the person's key differs: the comparison sees the handover.
"$capture" --data "$data" --build triluxor --frames 500 --attract "$work/short.keys" \
  --dump "$work/run.bin" >/dev/null
[ "$(sha256sum <"$work/run.bin")" != "$want" ] || { echo "the handover changed nothing"; exit 1; }

printf '10:space 20:nokey\n' >"$work/bad.keys"
printf '\n' >"$work/empty.keys"
mkdir "$work/nodata"
cp "$data"/triluxor.* "$work/nodata/"
while read -r code said args; do
  set +e
  # shellcheck disable=SC2086
  "$capture" --data "$data" --frames 10 $args >/dev/null 2>"$work/err"
  got=$?
  set -e
  [ "$got" = "$code" ] && grep -q -- "$said" "$work/err" ||
    { echo "--frames 10 $args: exit $got, said: $(cat "$work/err")"; exit 1; }
done <<EOF
66 $work/absent.keys --attract $work/absent.keys
64 20:nokey --attract $work/bad.keys
64 holds.no.keys --attract $work/empty.keys
66 $work/nodata/attract.keys --attract --data $work/nodata
EOF
echo "ok: shows that cannot be used"
