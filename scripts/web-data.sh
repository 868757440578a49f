#!/usr/bin/env bash
# Packs the data files of DATA_DIR into SITE_DIR/data.data with its loader data.js, at /data
# in the programs' file system.
set -euo pipefail
data=$(realpath "$1") site=$(realpath "$2")
packager="$(em-config EMSCRIPTEN_ROOT)/tools/file_packager.py"
(cd "$site" && python3 "$packager" data.data --preload "$data@/data" --js-output=data.js \
   >/dev/null 2>&1)
