#!/usr/bin/env bash
# trilumod and triluxor as a desktop user hears them, through a PulseAudio server that the
# test starts itself (a null sink per program, 48 kHz), while busy processes load the
# machine: what each sink plays is recorded for 32 s, and once the sound has started it
# never drops out (no run of zeros beyond the music's own, which the capture tool's WAV of
# the same music shows) and never steps harder than in that WAV. Beside them trilumod plays
# to SDL's disk driver, its clock set well faster than the 43 ms device period (a loaded
# machine's late wake-ups would otherwise slow it down): the gaps it forces are faded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in pulseaudio pactl parec xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop; rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR=$work/run HOME=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --log-target=file:"$work/pulse.log" \
  -L module-native-protocol-unix -L "module-null-sink sink_name=mod rate=48000" \
  -L "module-null-sink sink_name=vox rate=48000" &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "the PulseAudio server did not start"; cat "$work/pulse.log"; exit 1; }

# The music as the emulated PC makes it, for the sizes of its own steps and silences.
for build in trilumod triluxor; do
  "$TRILU_BUILD/triluxor-capture" --build $build --data "$TRILU_SOURCE/data" --frames 2500 \
    --wav "$work/$build.wav" >/dev/null
done

for sink in mod vox; do
  parec -d $sink.monitor --format=s16le --rate=48000 --channels=1 --raw > "$work/$sink.raw" &
  pids+=($!)
done
# Busy processes on half the cores, one to three: a load, without starving a small machine
# that runs the programs, the sound server and the X server besides.
busy=$(( $(nproc) / 2 )); busy=$(( busy < 1 ? 1 : busy > 3 ? 3 : busy ))
for _ in $(seq $busy); do
  (while :; do :; done) &
  pids+=($!)
done
timeout 150 xvfb-run -a -s "-screen 0 800x600x24" python3 - "$here" "$TRILU_BUILD" "$TRILU_SOURCE/data" "$work" <<'PY'
import os, sys, time
sys.path.insert(0, sys.argv[1])
import desktop_session as ds
build, data, work = sys.argv[2:5]
env = dict(os.environ, SDL_AUDIODRIVER="pulseaudio")
runs = [ds.Session(f"{build}/trilumod", data, dict(env, PULSE_SINK="mod")),
        ds.Session(f"{build}/triluxor", data, dict(env, PULSE_SINK="vox")),
        ds.Session(f"{build}/trilumod", data, dict(env, SDL_AUDIODRIVER="disk",
                                                   SDL_DISKAUDIOFILE=f"{work}/disk.raw",
                                                   SDL_DISKAUDIODELAY="36"))]
for s in runs:
    s.wait_for_text("press any key", 30)
    s.type(b"\r")
ds.find_window(60)
time.sleep(32)
for s in runs:
    s.type(b"\x1b")
for s in runs:
    ds.expect_clean_end(s, 0)
PY
sleep 0.5
stop

python3 - "$work" <<'PY'
import array, sys
work = sys.argv[1]
RATE, MS = 48000, 48

def samples(path, skip=0):
    a = array.array("h")
    data = open(path, "rb").read()[skip:]
    a.frombytes(data[:len(data) // 2 * 2])
    return a

def sound(a):
    """The stretch from the first audible sample to the last sample that is not zero."""
    first = next((i for i, v in enumerate(a) if abs(v) > 100), None)
    if first is None:
        sys.exit("nothing was heard")
    last = max(i for i in range(len(a)) if a[i] != 0) if any(a) else first
    return a[first:last + 1]

def zero_runs(a):
    runs, run = [], 0
    for v in a:
        if v == 0:
            run += 1
        else:
            if run > MS:
                runs.append(run)
            run = 0
    return runs

def max_step(a):
    return max(abs(a[i] - a[i - 1]) for i in range(1, len(a)))

failed = False
def check(ok, message):
    global failed
    print(("ok: " if ok else "FAIL: ") + message)
    failed |= not ok

for sink, build in (("mod", "trilumod"), ("vox", "triluxor")):
    ref = sound(samples(f"{work}/{build}.wav", 44))
    heard = sound(samples(f"{work}/{sink}.raw"))
    own_silence = max(zero_runs(ref), default=0)
    gaps = [r for r in zero_runs(heard) if r > own_silence + MS]
    # The speed the output asks for may differ from 1 by 0.5 %; the steps with it, a little.
    limit = max_step(ref) * 1.1
    check(len(heard) >= 30 * RATE, f"{build}: {len(heard) / RATE:.1f} s of sound")
    check(not gaps, f"{build}: {len(gaps)} drop-outs (zero runs beyond the music's own "
          f"{own_silence / MS:.1f} ms), longest {max(gaps, default=0) / MS:.1f} ms")
    check(max_step(heard) <= limit, f"{build}: largest step {max_step(heard)}, "
          f"the music's own {max_step(ref)}")

ref = sound(samples(f"{work}/trilumod.wav", 44))
disk = sound(samples(f"{work}/disk.raw"))
gaps = zero_runs(disk)
check(len(gaps) > 0, f"disk driver: {len(gaps)} gaps forced by its fast clock")
check(max_step(disk) <= max_step(ref) * 1.1,
      f"disk driver: largest step {max_step(disk)}, the music's own {max_step(ref)}")
sys.exit(1 if failed else 0)
PY
