#!/usr/bin/env python3
"""The screensaver as XScreenSaver runs it, under a virtual X server: it draws the attract
mode in a window another program made (given with --window-id, or in XSCREENSAVER_WINDOW
with --root) or on the root window (--root alone), at that window's size; an X screenshot
equals the capture tool's picture of the same refresh of the show, letterboxed and scaled as
the desktop window's; SIGTERM ends it with exit status 0 at once, the window left as it was
and no process behind; it plays sound only with --sound.

usage: saver_check.py --saver S --capture C --window-maker X --data DIR --work DIR
                      [--xml FILE] SCENARIO...
SCENARIO: window, root, sigterm, sound, xml (the command lines of XScreenSaver's settings
file FILE, as XScreenSaver runs them: its defaults, and every setting on)
"""
import argparse
import os
import shlex
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import fail, screen_size, window_geometry  # noqa: E402
from window_pixels import H, W, mismatch, xwd_image  # noqa: E402

FRAMES = 1400  # the show's first 20 s


def record(a):
    """The show's first FRAMES refreshes as 320x400 RGB, from the capture tool's video."""
    video, raw = os.path.join(a.work, "show.mkv"), os.path.join(a.work, "show.rgb")
    subprocess.run([a.capture, "--data", a.data, "--frames", str(FRAMES), "--attract",
                    "--video", video], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", video, "-an", "-f", "rawvideo",
                    "-pix_fmt", "rgb24", raw], check=True)
    return np.memmap(raw, dtype=np.uint8, mode="r").reshape(-1, H, W, 3)


def check(shot, frames, label):
    wrong, i = mismatch(shot, frames)
    if wrong:
        fail(f"{label}: {wrong}")
    print(f"ok: {label}: refresh {i + 1}, {shot.shape[1]}x{shot.shape[0]}, every pixel as documented")


class Window:
    """A plain window of another program, kept while the object lives."""
    def __init__(self, a, w, h):
        self.proc = subprocess.Popen([a.window_maker, str(w), str(h)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        self.id = self.proc.stdout.readline().strip()
        if not self.id:
            fail("the test window was not made")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(10)


def start(a, args, env=None, stderr=None):
    env = dict(os.environ, **(env or {}))
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return subprocess.Popen([a.saver, "--data", a.data, *args], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=stderr)


def frozen_shot(proc, wid, seconds=2.0):
    """A screenshot of the window (or of the root window) with the saver stopped, so that
    its last picture stands still."""
    time.sleep(seconds)
    if proc.poll() is not None:
        fail(f"the saver ended early with {proc.returncode}")
    proc.send_signal(signal.SIGSTOP)
    time.sleep(0.3)  # the last present reaches the X server
    shot = xwd_image(wid) if wid else xwd_root()
    proc.send_signal(signal.SIGCONT)
    return shot


def settled_shot(proc, wid, good, tries=10):
    """A frozen screenshot, taken again a second later while good(shot) is false, since a
    loaded machine may not have drawn yet; the last one if none is."""
    shot = frozen_shot(proc, wid)
    for _ in range(tries - 1):
        if good(shot):
            break
        shot = frozen_shot(proc, wid, 1.0)
    return shot


def shows_a_refresh(frames):
    return lambda shot: mismatch(shot, frames)[0] is None


def lit(shot):
    return int((shot.max(axis=-1) > 0).sum())


def xwd_root():
    r = subprocess.run(["xwininfo", "-root", "-int"], capture_output=True, text=True, check=True)
    wid = next(line.split()[3] for line in r.stdout.splitlines() if "Window id:" in line)
    return xwd_image(wid)


def end_by_sigterm(proc, label):
    """SIGTERM ends the saver with 0 within a few frames; returns how long it took."""
    t0 = time.monotonic()
    proc.send_signal(signal.SIGTERM)
    try:
        code = proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail(f"{label}: SIGTERM did not end the saver")
    took = time.monotonic() - t0
    if code != 0:
        fail(f"{label}: SIGTERM ended the saver with {code}, not 0")
    return took


def window(a, frames):
    for (w, h), how in (((640, 480), "--window-id"), ((1001, 703), "XSCREENSAVER_WINDOW")):
        win = Window(a, w, h)
        if how == "--window-id":
            proc = start(a, ["--window-id", hex(int(win.id))])
        else:
            proc = start(a, ["--root"], {"XSCREENSAVER_WINDOW": win.id})
        check(settled_shot(proc, win.id, shows_a_refresh(frames)), frames, f"{how} {w}x{h}")
        end_by_sigterm(proc, how)
        if window_geometry(win.id) != (w, h):
            fail(f"{how}: the window is {window_geometry(win.id)} after the saver")
        win.close()


def root(a, frames):
    proc = start(a, ["-root"])
    shot = settled_shot(proc, None, shows_a_refresh(frames))
    if shot.shape[1::-1] != screen_size():
        fail(f"the root window's screenshot is {shot.shape[1]}x{shot.shape[0]}")
    check(shot, frames, "-root on the root window")
    end_by_sigterm(proc, "-root")


def sigterm(a, _frames):
    """During the start-up and while it draws: exit 0, the window untouched, nothing left."""
    win = Window(a, 640, 480)
    for wait in (0.15, 2.0):
        proc = start(a, ["--window-id", win.id])
        time.sleep(wait)
        took = end_by_sigterm(proc, f"SIGTERM after {wait} s")
        left = subprocess.run(["pgrep", "-x", os.path.basename(a.saver)], capture_output=True,
                              text=True).stdout
        if left.strip():
            fail(f"processes left behind: {left.split()}")
        print(f"ok: SIGTERM {wait} s after the start: exit 0 in {took * 1000:.0f} ms")
    if window_geometry(win.id) != (640, 480):
        fail("the window did not outlive the saver")
    win.close()


def peak(path):
    data = open(path, "rb").read()
    return int(np.abs(np.frombuffer(data[:len(data) // 2 * 2], dtype="<i2")).max(initial=0))


def sound(a, _frames):
    """Silent by default: not even the sound output is opened; --sound plays the music."""
    win = Window(a, 320, 240)
    for args, wanted in (([], False), (["--sound"], True)):
        out = os.path.join(a.work, f"sound{len(args)}.raw")
        proc = start(a, ["--window-id", win.id, *args],
                     {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out}, subprocess.DEVNULL)
        # Music is awaited (a loaded machine starts slowly); silence is watched for 3 s.
        end = time.monotonic() + (60.0 if wanted else 3.0)
        while time.monotonic() < end and not (wanted and os.path.exists(out) and peak(out) >= 1000):
            time.sleep(0.1)
        end_by_sigterm(proc, f"sound {args}")
        if os.path.exists(out) != wanted or (wanted and peak(out) < 1000):
            fail(f"{args}: the sound output was {'opened' if os.path.exists(out) else 'not opened'}"
                 f"{f', peak {peak(out)}' if os.path.exists(out) else ''}")
    win.close()
    print("ok: sound only with --sound")


def xml_command_lines(path):
    """The settings file's command lines: its <command> arguments with each setting at its
    default (no argument), and with every setting's argument."""
    root = ET.parse(path).getroot()
    base = [c.get("arg") for c in root.iter("command")]
    on = [o.get("arg-set") for o in root.iter() if o.get("arg-set")]
    return [" ".join(base), " ".join(base + on)]


def xml(a, frames):
    """XScreenSaver starts the hack by the command line of its settings file, in its window
    (XSCREENSAVER_WINDOW) and from the hacks' folder on its PATH."""
    win = Window(a, 640, 480)
    folder = os.path.dirname(a.saver)
    env = dict(os.environ, XSCREENSAVER_WINDOW=win.id, SDL_AUDIODRIVER="dummy",
               PATH=folder + os.pathsep + os.environ["PATH"])
    for i, args in enumerate(xml_command_lines(a.xml)):
        command = f"{os.path.basename(a.saver)} {args}"
        # XScreenSaver runs it in the data's folder here, as the package installs no data
        # where this unpacked copy looks for it.
        proc = subprocess.Popen(["sh", "-c", "exec " + command], cwd=a.data, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        if i == 0:
            check(settled_shot(proc, win.id, shows_a_refresh(frames)), frames,
                  f"the settings file's {command!r}")
        elif lit(settled_shot(proc, win.id, lambda shot: lit(shot) >= 1000)) < 1000:
            fail(f"{command!r} draws nothing")
        end_by_sigterm(proc, command)
        print(f"ok: {shlex.quote(command)} runs from the settings file")
    win.close()


def main():
    ap = argparse.ArgumentParser()
    for name in ("saver", "capture", "window-maker", "data", "work"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--xml")
    ap.add_argument("scenarios", nargs="+")
    a = ap.parse_args()
    frames = record(a)
    for name in a.scenarios:
        globals()[name](a, frames)


if __name__ == "__main__":
    main()
