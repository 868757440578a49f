#!/usr/bin/env bash
# The capture tool at another refresh rate (--refresh): trilumod shows the same frames and
# plays the same music as at 70.086 Hz, the WAV and the video last N frames of the new
# length at its frame rate, and triluxor restarts its sample on the new frame grid.
set -euo pipefail
capture="$TRILU_BUILD/triluxor-capture"
data="$TRILU_SOURCE/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$capture" --data "$data" "$@" >/dev/null; }
fail() { echo "FAILED: $*"; exit 1; }

# The music runs on the timer chip, never on the retrace: the pictures of each frame match.
keys="2:space 3:3 9:f 40:+ 41:+ 120:2 200:x 260:5"
run --frames 400 --keys "$keys" --dump "$work/default.bin"
run --frames 400 --keys "$keys" --dump "$work/60.bin" --refresh 60
cmp "$work/default.bin" "$work/60.bin" || fail "trilumod's frames differ at 60 Hz"

# 300 frames at 60 Hz are 5 s: 240,000 samples, the same music as the default run's first
# 5 s (which lasts 352 frames of 1/70.086 s), but for the last 10 ms, where the WAV fades.
run --frames 300 --keys "$keys" --wav "$work/60.wav" --refresh 60
run --frames 352 --keys "$keys" --wav "$work/default.wav"
[ "$(soxi -s "$work/60.wav")" -eq 240000 ] || fail "300 frames at 60 Hz: $(soxi -s "$work/60.wav") samples"
[ "$(soxi -r "$work/60.wav")" -eq 48000 ] || fail "60 Hz WAV rate"
python3 - "$work/60.wav" "$work/default.wav" <<'EOF' || fail "the music differs at 60 Hz"
import array, sys
def samples(path):
    a = array.array("h")
    a.frombytes(open(path, "rb").read()[44:])
    return a
short, long_ = samples(sys.argv[1]), samples(sys.argv[2])
same = len(short) - 480
first = next((i for i in range(same) if short[i] != long_[i]), None)
if first is not None or max(map(abs, short[:same])) < 1000:
    sys.exit(f"music differs from sample {first} on, or is silent")
EOF

# triluxor restarts its sample in the first frame that finds the driver idle: each restart
# lies at most one frame (1/60 s) after the sample's end, and the restarts one whole number
# of frames apart. The sample's length is what SoX reads in our sample file.
length=$(sox "$data/triluxor.voc" -n stat 2>&1 | awk '/Length \(seconds\)/ {print $3}')
run --build triluxor --frames 840 --wav "$work/loop.wav" --refresh 60
python3 - "$work/loop.wav" "$length" <<'EOF' || fail "triluxor's sample loop at 60 Hz"
import array, sys
RATE, HZ, LOUD = 48000, 60, 4000
a = array.array("h")
a.frombytes(open(sys.argv[1], "rb").read()[44:])
length = float(sys.argv[2]) * RATE
# The sample begins with a kick from silence and ends faded to silence: an onset is the first
# loud sample at or after a moment.
def onset(at, until):
    return next((i for i in range(int(at), min(int(until), len(a))) if abs(a[i]) > LOUD), None)
starts = [onset(0, RATE)]
while starts[-1] is not None and starts[-1] + length + RATE / HZ < len(a):
    end = starts[-1] + length
    starts.append(onset(end, end + RATE / HZ + 2))
print("sample starts at", [None if s is None else round(s / RATE, 4) for s in starts], "s")
if None in starts or len(starts) < 4:
    sys.exit("a restart is missing or comes more than a frame after the sample's end")
for s in starts[2:]:
    frames = (s - starts[1]) * HZ / RATE
    if abs(frames - round(frames)) > 0.02:
        sys.exit(f"restart {frames:.3f} frames after the first one, not on the 60 Hz grid")
EOF

# A video and a GIF of 30 frames at 60 Hz and at 59.94 Hz: their frame rate, every frame,
# and the sound of 30 frames.
for case in "60 60/1 24000 0.5" "59.94 2997/50 24024 0.5"; do
  read -r hz want_rate want_samples want_gif <<<"$case"
  run --frames 30 --refresh "$hz" --video "$work/$hz.mkv" --gif "$work/$hz.gif"
  got=$(ffprobe -v error -select_streams v -count_frames \
    -show_entries stream=r_frame_rate,nb_read_frames -of csv=p=0 "$work/$hz.mkv")
  [ "$got" = "$want_rate,30" ] || fail "$hz Hz video: rate and frames $got"
  bytes=$(ffmpeg -v error -i "$work/$hz.mkv" -map 0:a -f s16le - | wc -c)
  [ "$bytes" -eq $((2 * want_samples)) ] || fail "$hz Hz video: $((bytes / 2)) sound samples"
  gif=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/$hz.gif")
  awk -v g="$gif" -v w="$want_gif" 'BEGIN { exit !(g == w) }' || fail "$hz Hz GIF lasts $gif s"
done
echo "capture at 60 Hz: same frames and music, sound and video of the new length"
