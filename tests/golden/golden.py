#!/usr/bin/env python3
"""Golden runs: both programs under the capture tool for a fixed key script, with a digest
per frame of the dump (video memory, DAC, start address, line compare) and per tenth of a
second of the WAV, each build's picture and sound in files of their own.

  golden.py check  --capture BIN --data DIR   compares with the committed digests
  golden.py record --capture BIN --data DIR   writes them anew (`make golden`)
"""
import argparse
import array
import hashlib
import math
import os
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = 3000
BUILDS = ("trilumod", "triluxor")
VIDEO, DAC = 64000, 768
RECORD = VIDEO + DAC + 4
BLOCK_S = 0.1


def digest(data, n=16):
    return hashlib.sha256(data).hexdigest()[:n]


def key_script():
    with open(os.path.join(HERE, "keys.txt")) as f:
        return " ".join(l.strip() for l in f if l.strip() and not l.startswith("#"))


def dump_lines(path):
    lines = ["# frame, video memory and DAC digests (SHA-256, cut), start address, line compare"]
    with open(path, "rb") as f:
        frame = 0
        while rec := f.read(RECORD):
            frame += 1
            if len(rec) != RECORD:
                raise SystemExit(f"{path}: record {frame} is cut short")
            start = rec[VIDEO + DAC] | rec[VIDEO + DAC + 1] << 8
            split = rec[VIDEO + DAC + 2] | rec[VIDEO + DAC + 3] << 8
            lines.append(f"{frame} {digest(rec[:VIDEO])} {digest(rec[VIDEO:VIDEO + DAC], 12)} "
                         f"{start:04x} {split:03x}")
    if frame != FRAMES:
        raise SystemExit(f"{path}: {frame} records, want {FRAMES}")
    return lines


def wav_lines(path):
    with wave.open(path, "rb") as w:
        rate, channels, width, n = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        lines = [f"# {rate} Hz, {channels} channel(s), {8 * width}-bit, {n} samples",
                 "# block start, its digest (SHA-256, cut), RMS level"]
        step = int(rate * BLOCK_S)
        for k in range(0, n, step):
            data = w.readframes(step)
            samples = array.array("h", data) if width == 2 else array.array("B", data)
            rms = math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))
            lines.append(f"{k / rate:.1f}s {digest(data)} {rms:.0f}")
    return lines


def run(capture, data, build, work):
    dump, wav = os.path.join(work, build + ".dump"), os.path.join(work, build + ".wav")
    subprocess.run([capture, "--build", build, "--data", data, "--frames", str(FRAMES),
                    "--keys", key_script(), "--dump", dump, "--wav", wav],
                   check=True, stdout=subprocess.DEVNULL, timeout=600)
    out = {"dump": dump_lines(dump), "wav": wav_lines(wav)}
    os.remove(dump)
    return out


def compare(name, want, got):
    if want == got:
        return True
    changed = [g.split()[0] for w, g in zip(want, got) if w != g and not g.startswith("#")]
    print(f"FAIL: {name}: {len(changed)} of {len(got)} lines differ"
          f"{', first at ' + ', '.join(changed[:5]) if changed else ''}"
          f"{'; length ' + str(len(got)) + ', want ' + str(len(want)) if len(want) != len(got) else ''}")
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=("check", "record"))
    ap.add_argument("--capture", required=True)
    ap.add_argument("--data", required=True)
    a = ap.parse_args()
    ok = True
    with tempfile.TemporaryDirectory() as work:
        for build in BUILDS:
            for kind, lines in run(os.path.abspath(a.capture), os.path.abspath(a.data), build, work).items():
                path = os.path.join(HERE, f"{build}.{kind}.txt")
                if a.mode == "record":
                    with open(path, "w") as f:
                        f.write("\n".join(lines) + "\n")
                    continue
                try:
                    with open(path) as f:
                        want = f.read().splitlines()
                except FileNotFoundError:
                    want = []
                ok &= compare(os.path.relpath(path, os.path.join(HERE, "../..")), want, lines)
    if not ok:
        print("(if the change is meant, `make golden` records the new digests; its diff shows "
              "the frames and stretches of sound that changed)")
        return 1
    print("ok: golden runs of " + " and ".join(BUILDS) if a.mode == "check" else "recorded")
    return 0


if __name__ == "__main__":
    sys.exit(main())
