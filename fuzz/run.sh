#!/usr/bin/env bash
# Runs every fuzzer of a TRILU_FUZZ build for FUZZ_SECONDS, all at once. The committed
# seeds are read, new finds go to the build's own corpus, crashes to its artifacts.
set -uo pipefail
build=${1:?build directory}
seconds=${FUZZ_SECONDS:-60}
src=$(cd "$(dirname "$0")" && pwd)
targets=(objfile fval font module voc driver)
declare -A pid
for t in "${targets[@]}"; do
  work="$build/fuzz-work/$t"
  mkdir -p "$work/corpus" "$work/artifacts"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$src/corpus/$t" >"$work/log" 2>&1 &
  pid[$t]=$!
done
echo "fuzzing ${#targets[@]} targets for ${seconds}s"
status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-work/$t"
  if wait "${pid[$t]}"; then result=clean; else result="FAILED, see $work/log"; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  echo "fuzz_$t: ${runs:-0} inputs, $result"
done
exit $status
