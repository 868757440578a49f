#!/usr/bin/env bash
# Runs bench_sound_output against a PulseAudio server of its own (a null sink at 48 kHz),
# as the desktop programs meet one on a user's machine. Usage: sound_under_load.sh [BUILD]
set -euo pipefail
build=${1:-build}
bench="$build/bench/bench_sound_output"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
run=$(mktemp -d)
chmod 700 "$run"
pulse=""
trap '[ -n "$pulse" ] && kill "$pulse" 2>/dev/null; wait 2>/dev/null; rm -rf "$run"' EXIT
export XDG_RUNTIME_DIR=$run HOME=$run
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --log-target=file:"$run/log" \
  -L module-native-protocol-unix -L "module-null-sink sink_name=out rate=48000" &
pulse=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink out
SDL_AUDIODRIVER=pulseaudio "$bench"
