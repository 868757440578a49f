#!/usr/bin/env python3
"""The libretro core in a frontend of our own (libretro_frontend, which loads it with dlopen):
both programs, with keys typed and pad buttons held at scripted frames, show the capture
tool's frames (its lossless video, decoded by ffmpeg, and its dump) and play its WAV, sample
for sample; the title page waits for its key as the text screen the capture tool printed,
drawn with the font file's glyphs; Esc ends the run and the core asks to shut down; a
missing data file is reported in a message and on the text screen, and a key then ends.
Usage: libretro_check.py BUILD SOURCE"""
import os
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from recording_check import records, scanout  # noqa: E402

BUILD, SOURCE = sys.argv[1], sys.argv[2]
CORE = os.path.join(BUILD, "triluxor_libretro.so")
FRONTEND = os.path.join(BUILD, "tests", "libretro_frontend")
CAPTURE = os.path.join(BUILD, "triluxor-capture")
DATA = os.path.join(SOURCE, "data")
DEMO_W, DEMO_H, TEXT_W, TEXT_H = 320, 400, 640, 400
GREY = b"\xaa\xaa\xaa\x00"  # light grey, as 0x00RRGGBB little-endian
# The README's button table, as the capture tool's key names.
PAD = {"a": "space", "b": "f", "x": "c", "y": "s", "l": "-", "r": "+", "up": "X", "down": "x",
       "l2": "y", "r2": "Y", "l3": "z", "r3": "Z", "start": "enter", "select": "esc"}


def fail(msg):
    sys.exit("libretro check: " + msg)


class Run:
    """What the frontend saw: one (width, height, samples) per run, the core's requests."""

    def __init__(self, work, content, runs, keys, options, extra=()):
        frames, sound = os.path.join(work, "frames.raw"), os.path.join(work, "sound.raw")
        args = [FRONTEND, CORE, "--runs", str(runs), "--frames-out", frames, "--sound-out", sound]
        if content:
            args += ["--content", content]
        for k, v in options.items():
            args += ["--option", f"{k}={v}"]
        for run, name in keys:
            args += ["--key", f"{run}:{name}"]
        args += list(extra)
        out = subprocess.run(args, capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            fail(f"the frontend ended with {out.returncode}: {out.stderr}")
        self.lines = out.stdout.splitlines()
        self.runs, self.messages = [], []
        for line in self.lines:
            word = line.split(" ", 1)
            if word[0] == "run":
                _, _, size, n = line.split()
                w, h = map(int, size.split("x"))
                self.runs.append((w, h, int(n)))
            elif word[0] == "message":
                self.messages.append((len(self.runs) + 1, word[1]))
        self.shutdown_at = next((i + 1 for i, l in enumerate(
            [l for l in self.lines if l.startswith(("run", "shutdown"))]) if l == "shutdown"), None)
        data, self.sound = open(frames, "rb").read(), open(sound, "rb").read()
        self.frames, at = [], 0
        for w, h, _ in self.runs:
            self.frames.append(data[at:at + w * h * 4])
            at += w * h * 4

    def samples(self, first, last):
        """Left channel of runs first..last (1-based), checked to equal the right one."""
        start = 4 * sum(n for _, _, n in self.runs[:first - 1])
        end = 4 * sum(n for _, _, n in self.runs[:last])
        pcm = memoryview(self.sound[start:end]).cast("h")
        if pcm[0::2] != pcm[1::2]:
            fail("the two channels differ")
        return pcm[0::2].tobytes()


def capture(work, build, frames, keys, data=DATA, extra=()):
    video, wav, dump = (os.path.join(work, n) for n in ("ref.mkv", "ref.wav", "ref.bin"))
    out = subprocess.run([CAPTURE, "--build", build, "--data", data, "--frames", str(frames),
                          "--keys", " ".join(f"{f}:{k}" for f, k in keys), "--video", video,
                          "--wav", wav, "--dump", dump, *extra], capture_output=True, timeout=120)
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", video, "-f", "rawvideo", "-pix_fmt",
                          "bgr0", "-"], capture_output=True, check=True).stdout
    size = DEMO_W * DEMO_H * 4
    pictures = [raw[i:i + size] for i in range(0, len(raw), size)]
    with wave.open(wav) as w:
        if (w.getframerate(), w.getnchannels(), w.getsampwidth()) != (48000, 1, 2):
            fail("the capture's WAV is not 48 kHz 16-bit mono")
        sound = w.readframes(w.getnframes())
    return out.stdout, pictures, sound, records(dump)


def text_picture(cp437):
    """The 80x25 text screen of console output: CR, LF, BS as the text mode takes them, the
    last 25 lines shown, each glyph of the font file (256 x 8 x 8 bytes, non-zero set) with
    its rows doubled, light grey on black."""
    font = open(os.path.join(DATA, "triluxor.fnt"), "rb").read()
    lines, col = [bytearray()], 0
    for c in cp437:
        if c == 13:
            col = 0
        elif c == 10:
            lines.append(bytearray())
        elif c == 8:
            col = max(col - 1, 0)
        elif c != 7:
            if col == 80:
                lines.append(bytearray())
                col = 0
            line = lines[-1]
            line.extend(b" " * (col + 1 - len(line)))
            line[col] = c
            col += 1
    out = bytearray(b"\0\0\0\0" * TEXT_W * TEXT_H)
    for row, line in enumerate(lines[-25:]):
        for column, ch in enumerate(line[:80]):
            for y in range(16):
                for x in range(8):
                    if font[ch * 64 + (y // 2) * 8 + x]:
                        at = ((row * 16 + y) * TEXT_W + column * 8 + x) * 4
                        out[at:at + 4] = GREY
    return bytes(out)


def objects_named(build):
    """The number of objects the title page names ("Press 1 to N to select ...")."""
    title = subprocess.run([CAPTURE, "--build", build, "--data", DATA, "--frames", "1"],
                           capture_output=True, check=True).stdout
    at = title.index(b"Press 1 to ") + len(b"Press 1 to ")
    return title[at] - ord("0")


def capture_keys(build, keys, title_run, end_run):
    """The key script of the same run: each button as its key, left and right stepping
    through the objects from object 1 round, the title page's key and Esc left out."""
    objects, current, script = objects_named(build), 1, []
    for r, k in keys:
        if not title_run < r < end_run:
            continue
        if k in ("pad-left", "pad-right"):
            current = (current - 1 + (1 if k == "pad-right" else -1)) % objects + 1
            k = chr(ord("0") + current)
        elif k.startswith("pad-"):
            k = PAD[k[4:]]
        script.append((r - title_run, k))
    return script


def check_demo(name, build, options, keys, title_run, end_run, extra=()):
    """keys: (run, name) typed or pad-NAME held; the title page's key comes in title_run
    (1: at once), Esc in end_run. A key in run R reaches the keyboard step of frame
    R - title_run, as the capture tool's key script item R - title_run:KEY does."""
    with tempfile.TemporaryDirectory() as work:
        run = Run(work, os.path.join(DATA, "triluxor.fnt"), end_run + 5, keys, options)
        frames = end_run - title_run
        script = capture_keys(build, keys, title_run, end_run)
        title, pictures, wav, dump = capture(work, build, frames + 10, script, extra=extra)
        demo = [i + 1 for i, (w, h, _) in enumerate(run.runs) if (w, h) == (DEMO_W, DEMO_H)]
        if demo != list(range(title_run, end_run)):
            fail(f"{name}: the demo's frames came in runs {demo[:1]}..{demo[-1:]}, not "
                 f"{title_run}..{end_run - 1}")
        for k, r in enumerate(demo):
            if run.frames[r - 1] != pictures[k]:
                fail(f"{name}: frame {k + 1} (run {r}) differs from the capture's video")
        for k in (0, frames // 2, frames - 1):
            want = scanout(dump[k])
            got = memoryview(run.frames[demo[k] - 1]).cast("I")
            if any(w is not None and w != g for w, g in zip(want, got)):
                fail(f"{name}: frame {k + 1} differs from the capture's dump")
        sound = run.samples(title_run, end_run - 1)
        if wav[:len(sound)] != sound:
            diff = next(i for i in range(0, len(sound), 2) if wav[i:i + 2] != sound[i:i + 2])
            fail(f"{name}: the sound differs from the capture's WAV at sample {diff // 2}")
        for r in range(1, title_run):
            w, h, n = run.runs[r - 1]
            if (w, h) != (TEXT_W, TEXT_H) or n not in (684, 685) and "triluxor_refresh_hz" not in options:
                fail(f"{name}: run {r} at the title page is {w}x{h} with {n} samples")
            if any(run.sound[4 * sum(x[2] for x in run.runs[:r - 1]):][:4 * n]):
                fail(f"{name}: the title page is not silent")
        if title_run > 1 and run.frames[title_run - 2] != text_picture(title):
            fail(f"{name}: the title page's picture is not the capture's title page")
        if run.shutdown_at != end_run or run.runs[end_run - 1][:2] != (TEXT_W, TEXT_H):
            fail(f"{name}: after Esc in run {end_run} the shutdown came in run {run.shutdown_at}")
        if run.messages:
            fail(f"{name}: unexpected messages {run.messages}")
        print(f"{name}: {frames} frames and {len(sound) // 2} samples as the capture's")
        return run


def check_missing_file():
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        shutil.copy(os.path.join(DATA, "triluxor.fnt"), data)
        run = Run(work, os.path.join(data, "triluxor.fnt"), 30, [(6, "space")], {})
        report = subprocess.run([CAPTURE, "--data", data, "--frames", "5"], capture_output=True)
        if report.returncode != 2 or not report.stdout.startswith(b"Runtime error 002 at "):
            fail(f"the capture tool did not report the missing file: {report.stdout!r}")
        text = report.stdout.decode().strip()
        if len(run.messages) != 1 or run.messages[0][1] != f"{text} (triluxor.3dd in {data})":
            fail(f"the missing file's message is {run.messages}")
        if any(f != text_picture(report.stdout) for f in run.frames):
            fail("the text screen does not show the report")
        if run.shutdown_at != 6:
            fail(f"the key in run 6 after the report shut down in run {run.shutdown_at}")
        print("a missing triluxor.3dd: the report in a message and on the text screen")


def check_reset():
    """retro_reset starts the program afresh: the same frames and sound as from the start."""
    with tempfile.TemporaryDirectory() as work:
        run = Run(work, os.path.join(DATA, "triluxor.fnt"), 80, [(10, "space"), (50, "space")],
                  {"triluxor_title_page": "go on at once"}, ("--reset-at", "41"))
        sound = [run.samples(r, r) for r in range(1, 81)]
        if run.frames[:40] != run.frames[40:] or sound[:40] != sound[40:]:
            fail("after retro_reset the run is not the same as from the start")
        print("retro_reset: the program starts afresh")


def main():
    check_demo("trilumod", "trilumod", {},
               [(4, "pad-start"), (20, "pad-a"), (30, "pad-b"), (40, "pad-right"),
                (45, "pad-r"), (50, "X"), (60, "pad-left"), (70, "ctrl-z"), (80, "pad-x"),
                (90, "pad-up"), (95, "pad-l2"), (100, "pad-y"), (110, "pad-select")], 4, 110)
    check_demo("triluxor", "triluxor", {"triluxor_program": "triluxor"},
               [(3, "enter"), (10, "space"), (25, "f"), (26, "3"), (40, "+"), (44, "f9"),
                (48, "del"), (55, "esc")], 3, 55)
    check_demo("trilumod at 60 Hz without the card", "trilumod",
               {"triluxor_refresh_hz": "60", "triluxor_sound_blaster": "off",
                "triluxor_title_page": "go on at once"},
               [(5, "space"), (60, "esc")], 1, 60, extra=("--refresh", "60", "--no-sound-card"))
    check_missing_file()
    check_reset()


main()
