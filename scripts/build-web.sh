#!/usr/bin/env bash
# Builds the web site into OUT (default build-web/site): both programs in one WebAssembly
# module, the data files in one package, the page. The libxmp and compile steps are cached
# in build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
B=$ROOT/build-web
OUT=$(realpath -m "${1:-$B/site}")
export NODE_PATH=/usr/share/nodejs   # emscripten's optimizer needs acorn from Debian
JOBS=${JOBS:-2}
JOBS=$JOBS bash scripts/web-libxmp.sh "$B/libxmp"
emcmake cmake -S platform/hosts/web -B "$B/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DLIBXMP_PREFIX="$B/libxmp/prefix" >/dev/null
cmake --build "$B/cmake" -j "$JOBS"
mkdir -p "$OUT"
cp "$B/cmake/triluxor.js" "$B/cmake/triluxor.wasm" platform/hosts/web/page/* "$OUT/"
bash scripts/web-data.sh data "$OUT"
