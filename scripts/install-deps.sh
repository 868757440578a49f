#!/usr/bin/env bash
# Installs the Debian packages that are missing for one use:
#   run       building and running the programs (make build, make demo, make demo-sample)
#   libretro  that and the libretro API's header, for the core (make libretro)
#   test      those and the tests, fuzzers, soak runs and the package (make check, fuzz, soak, deb)
# `install-deps.sh --list run|libretro|test` prints the packages instead.
set -euo pipefail
RUN_PKGS=(build-essential cmake pkg-config libsdl2-dev libxmp-dev libpng-dev
          libx11-dev libasound2-dev libwayland-dev)
LIBRETRO_PKGS=(retroarch-dev)
TEST_PKGS=(git clang clang-format libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
           libavformat-dev libavcodec-dev libavutil-dev ffmpeg sox python3 tmux
           xvfb xauth xdotool x11-utils x11-apps python3-numpy pulseaudio pulseaudio-utils retroarch
           emscripten chromium nodejs
           dpkg-dev file lintian desktop-file-utils man-db)
# npm for the browser test's packages, unless a Node installation brought its own.
command -v npm >/dev/null 2>&1 || TEST_PKGS+=(npm)
list=false
if [ "${1:-}" = --list ]; then list=true; shift; fi
case "${1:-test}" in
  run) PKGS=("${RUN_PKGS[@]}") ;;
  libretro) PKGS=("${RUN_PKGS[@]}" "${LIBRETRO_PKGS[@]}") ;;
  test) PKGS=("${RUN_PKGS[@]}" "${LIBRETRO_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  *) echo "usage: install-deps.sh [--list] run|libretro|test" >&2; exit 2 ;;
esac
if $list; then printf '%s\n' "${PKGS[@]}"; exit 0; fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Please run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
