#!/usr/bin/env python3
"""The libretro core in the real RetroArch, under the virtual X display this script runs in
(xvfb-run): both programs for some hundred frames, whose screenshot (the core's own picture,
as RetroArch saved it) equals the capture tool's picture of that frame and whose recording's
sound is the capture tool's WAV; Space typed into RetroArch's window (xdotool) turns the
object on as the same key in the capture tool's key script does.
Usage: retroarch_check.py BUILD SOURCE [--docs-shot FILE]: with --docs-shot, only saves
what RetroArch's window shows after Space and F, for the README."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time
import wave
from array import array

BUILD, SOURCE = sys.argv[1], sys.argv[2]
CORE = os.path.join(BUILD, "triluxor_libretro.so")
CAPTURE = os.path.join(BUILD, "triluxor-capture")
DATA = os.path.join(SOURCE, "data")
W, LINES = 320, 400
FRAMES = 300


def fail(msg):
    sys.exit("RetroArch check: " + msg)


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def config(work, program, window=False):
    """RetroArch's settings for the test: no sound device, the keys to the core, the core's
    pace, the screenshot at the core's own size; the title page's key given at once."""
    opts = os.path.join(work, "options.cfg")
    write(opts, f'triluxor_program = "{program}"\ntriluxor_title_page = "go on at once"\n')
    cfg = os.path.join(work, "retroarch.cfg")
    write(cfg, "".join(f'{k} = "{v}"\n' for k, v in {
        "audio_driver": "null", "video_driver": "gl", "input_driver": "x",
        "video_vsync": "false", "menu_driver": "rgui", "config_save_on_exit": "false",
        "video_gpu_screenshot": str(window).lower(), "input_auto_game_focus": "1",
        "video_scale": "2.0", "aspect_ratio_index": "0",
        "vrr_runloop_enable": "true", "global_core_options": "true",
        "core_options_path": opts, "libretro_info_path": os.path.join(BUILD, "packaging"),
        "savefile_directory": work, "savestate_directory": work,
        "screenshot_directory": work, "system_directory": work}.items()))
    rec = os.path.join(work, "record.cfg")
    write(rec, 'vcodec = "libx264rgb"\nacodec = "flac"\nformat = "matroska"\n'
               'sample_rate = "48000"\n')
    return cfg, rec


def retroarch(work, program, frames, extra=(), during=None, shot=None, window=False):
    cfg, rec = config(work, program, window)
    shot = shot or os.path.join(work, "shot.png")
    args = ["retroarch", "-c", cfg, "-L", CORE, os.path.join(DATA, "triluxor.fnt"),
            "--max-frames", str(frames), "--max-frames-ss", "--max-frames-ss-path", shot]
    if "--record" in extra:
        args += ["--recordconfig", rec]
    with open(os.path.join(work, "retroarch.log"), "w") as log:
        ra = subprocess.Popen(args + list(extra), stdout=log, stderr=subprocess.STDOUT)
        try:
            if during:
                during()
            code = ra.wait(timeout=120)
        finally:
            if ra.poll() is None:
                ra.kill()
                ra.wait()
    if code != 0:
        fail(f"RetroArch ended with {code}: {open(os.path.join(work, 'retroarch.log')).read()}")
    return rgb_of(shot)


def rgb_of(picture, frame=None):
    """Packed R, G, B bytes of a picture (or of one frame of a video), decoded by ffmpeg."""
    select = ["-vf", f"select=eq(n\\,{frame - 1})", "-frames:v", "1"] if frame else []
    return subprocess.run(["ffmpeg", "-v", "error", "-i", picture, *select, "-f", "rawvideo",
                           "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout


def capture(work, program, frames, keys="", *outputs):
    subprocess.run([CAPTURE, "--build", program, "--data", DATA, "--frames", str(frames),
                    "--keys", keys, *outputs], check=True, capture_output=True, timeout=120)


def captured_frame(work, program, frame, keys=""):
    video = os.path.join(work, "ref.mkv")
    capture(work, program, frame, keys, "--video", video)
    return rgb_of(video, frame)


def dumped_frame(work, program, frames, keys):
    """What the display shows of the last frame of a capture run, from its dump record: the
    video memory's colour indices through the DAC (6 bits widened to 8), each row twice, the
    split line's rows from address 0."""
    dump = os.path.join(work, "ref.bin")
    capture(work, program, frames, keys, "--dump", dump)
    with open(dump, "rb") as f:
        f.seek(-64772, os.SEEK_END)
        rec = f.read()
    dac = rec[64000:64768]
    planes = [bytes((v << 2) | (v >> 4) for v in dac[c::3]) for c in range(3)]
    start, line_compare = struct.unpack("<HH", rec[64768:])
    out = bytearray(W * LINES * 3)
    for s in range(LINES):
        row = start * 4 + (s // 2) * W if s <= line_compare else ((s - line_compare - 1) // 2) * W
        if row + W > 64000:
            return None
        line = rec[row:row + W]
        for c in range(3):
            out[s * W * 3 + c:(s + 1) * W * 3:3] = line.translate(planes[c])
    return bytes(out)


def left_channel(path):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-f", "s16le",
                          "-ac", "2", "-"], capture_output=True, check=True).stdout
    return array("h", raw)[0::2]


def best_match(want, got, start, length, lags=20):
    """The correlation of a stretch of the WAV with the recording at the best lag."""
    a = want[start:start + length]
    best = (-1.0, 0)
    for lag in range(-lags, lags + 1):
        b = got[start + lag:start + lag + length]
        den = math.sqrt(sum(x * x for x in a) * sum(y * y for y in b)) or 1
        best = max(best, (sum(x * y for x, y in zip(a, b)) / den, lag))
    return best


def check_frames_and_sound(program):
    with tempfile.TemporaryDirectory() as work:
        rec = os.path.join(work, "run.mkv")
        shot = retroarch(work, program, FRAMES, ("--record", rec))
        if shot != captured_frame(work, program, FRAMES):
            fail(f"{program}: RetroArch's screenshot is not the capture's frame {FRAMES}")
        wav = os.path.join(work, "ref.wav")
        capture(work, program, FRAMES + 20, "", "--wav", wav)
        with wave.open(wav) as w:
            want = array("h", w.readframes(w.getnframes()))
        got = left_channel(rec)
        # RetroArch's recorder resamples the core's sound: the same sound, slightly moved.
        for start in (5000, len(got) // 2):
            corr, lag = best_match(want, got, start, 12000)
            if corr < 0.999:
                fail(f"{program}: the recording's sound at {start} is not the capture's "
                     f"(correlation {corr:.4f})")
        print(f"{program}: frame {FRAMES} as the capture's, the recording's sound the WAV's "
              f"(correlation {corr:.6f}, {lag} samples apart)")


def type_keys(stamps, keys=("space",)):
    """Keys into RetroArch's window once it has run for a while."""
    def during():
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "RetroArch"], capture_output=True, text=True, check=True,
                                timeout=60).stdout.split()[0]
        stamps.append(time.monotonic())
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=30)
        time.sleep(2)
        for key in keys:
            subprocess.run(["xdotool", "key", key], check=True, timeout=30)
            stamps.append(time.monotonic())
            time.sleep(1)
    return during


def check_space():
    frames = 500
    with tempfile.TemporaryDirectory() as work:
        stamps = []
        shot = retroarch(work, "trilumod", frames, during=type_keys(stamps))
        if shot == captured_frame(work, "trilumod", frames):
            fail("Space typed into RetroArch did not change the picture")
        # The frame whose keyboard step took it: near the time it was typed, at 70 a second.
        guess = round((stamps[1] - stamps[0]) * 70.086)
        for k in sorted(range(1, frames), key=lambda k: abs(k - guess)):
            if shot == dumped_frame(work, "trilumod", frames, f"{k}:space"):
                print(f"Space typed into RetroArch: frame {frames} as the capture's with "
                      f"{k}:space")
                return
        fail("the picture after Space is no capture frame with Space at any frame")


def docs_shot(path):
    """RetroArch's window (its own 4:3 scaling, 800 lines) with the object and
    the fireworks."""
    with tempfile.TemporaryDirectory() as work:
        retroarch(work, "trilumod", 600, during=type_keys([], ("space", "f")),
                  shot=os.path.abspath(path), window=True)


if len(sys.argv) == 5 and sys.argv[3] == "--docs-shot":
    docs_shot(sys.argv[4])
else:
    check_frames_and_sound("trilumod")
    check_frames_and_sound("triluxor")
    check_space()
