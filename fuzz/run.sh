#!/usr/bin/env bash
# Runs every fuzzer of a TRILU_FUZZ build for FUZZ_SECONDS each. The committed seeds are
# read, new finds go to the build's own corpus, crashes to its artifacts directory.
set -euo pipefail
build=${1:?build directory}
seconds=${FUZZ_SECONDS:-60}
src=$(cd "$(dirname "$0")" && pwd)
status=0
for t in objfile fval font module voc driver; do
  work="$build/fuzz-work/$t"
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "== fuzz_$t: ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
       "$work/corpus" "$src/corpus/$t" >"$work/log" 2>&1; then
    status=1
    echo "   FAILED, see $work/log and $work/artifacts/"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/log" | sed 's/^/   /' || true
done
exit $status
