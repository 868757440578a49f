#!/usr/bin/env bash
# The programs on the desktop under faults: the display lost, signals, a stop, closed
# standard descriptors, standard input that never ends and the libraries' messages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdpyinfo xdotool xwininfo xwd python3 stty; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
timeout 280 python3 "$here/desktop_faults.py" --build "$TRILU_BUILD" --data "$TRILU_SOURCE/data"

# Standard input of endless data without a display: the title page takes its key, the
# message follows and the program ends.
for source in /dev/zero /dev/urandom; do
  code=0
  (cd "$TRILU_SOURCE/data" && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    SDL_AUDIODRIVER=dummy "$TRILU_BUILD/trilumod" <"$source" >/dev/null 2>&1) || code=$?
  [ "$code" -eq 1 ] || { echo "FAIL: exit code $code with input from $source, expected 1" >&2; exit 1; }
  echo "ok: input from $source"
done

# Without a display, sound card or runtime folder the libraries under SDL (ALSA, the Wayland
# client) would complain on the error stream: only the program's own line is there, unless
# TRILUXOR_LIBRARY_MESSAGES asks for theirs.
errors_without_display() {
  (cd "$TRILU_SOURCE/data" && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    -u XDG_RUNTIME_DIR -u TRILUXOR_LIBRARY_MESSAGES SDL_AUDIODRIVER=alsa \
    ALSA_CONFIG_PATH=/dev/null "$@" "$TRILU_BUILD/trilumod" </dev/null 2>&1 >/dev/null || true)
}
quiet=$(errors_without_display)
if [ "$(printf '%s\n' "$quiet" | wc -l)" -ne 1 ] || [[ "$quiet" != "trilumod: no display"* ]]; then
  echo "FAIL: the error stream held more than the program's line:" >&2; echo "$quiet" >&2; exit 1
fi
loud=$(errors_without_display TRILUXOR_LIBRARY_MESSAGES=1)
if [[ "$loud" != *"ALSA lib"* || "$loud" != *"XDG_RUNTIME_DIR"* ]]; then
  echo "FAIL: TRILUXOR_LIBRARY_MESSAGES=1 kept the libraries quiet:" >&2; echo "$loud" >&2; exit 1
fi
echo "ok: the libraries keep quiet unless asked"
