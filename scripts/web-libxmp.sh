#!/usr/bin/env bash
# Builds libxmp for WebAssembly from Debian's source package into BUILD_DIR (default
# build-web/libxmp), once: the source is fetched with a private apt configuration inside the
# build folder, so the machine's own apt sources stay as they are.
set -euo pipefail
B=$(realpath -m "${1:-build-web/libxmp}")
[ -f "$B/prefix/lib/libxmp.a" ] && exit 0
mkdir -p "$B/apt/lists/partial" "$B/apt/parts" "$B/src"
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
  > "$B/apt/parts/src.sources"
O=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$B/apt/parts"
   -o "Dir::State::Lists=$B/apt/lists" -o "Dir::Cache=$B/apt/cache")
# As root, apt fetches into the build folder itself instead of through its unprivileged user.
[ "$(id -u)" -eq 0 ] && O+=(-o APT::Sandbox::User=root)
apt-get "${O[@]}" update -qq
(cd "$B/src" && apt-get "${O[@]}" source --download-only -qq libxmp)
dsc=$(ls "$B"/src/libxmp_*.dsc | head -1)
rm -rf "$B/src/tree"
dpkg-source --no-check -x "$dsc" "$B/src/tree" >/dev/null
cd "$B/src/tree"
export NODE_PATH=/usr/share/nodejs
emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static \
  --prefix="$B/prefix" CFLAGS="-O2" >/dev/null
emmake make -j "${JOBS:-2}" >/dev/null
emmake make install >/dev/null
