#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any are missing.
set -euo pipefail
PKGS=(build-essential cmake pkg-config clang clang-format libclang-rt-dev libsdl2-dev libxmp-dev libpng-dev
      libx11-dev libasound2-dev libwayland-dev
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 sox tmux
      xdotool x11-utils x11-apps libavformat-dev libavcodec-dev libavutil-dev ffmpeg
      pulseaudio pulseaudio-utils emscripten dpkg-dev nodejs chromium)
# npm for the browser test's packages, unless a Node installation brought its own.
command -v npm >/dev/null 2>&1 || PKGS+=(npm)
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
