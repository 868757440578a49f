#!/usr/bin/env python3
"""What the screensaver costs: triluxor-saver under a virtual X server (Xvfb, whose OpenGL is
Mesa's llvmpipe, in software) for 20 s, the whole process's CPU time read from
/proc/PID/stat: on the root window of a 1280x1024 screen (--root, as XScreenSaver runs it)
and in a 640x480 window of another program (--window-id, the settings dialog's preview),
with the default renderer and with SDL_RENDER_DRIVER=software. Prints a Markdown table in %
of one core.

usage: xvfb-run -a -s "-screen 0 1280x1024x24" saver_cpu.py --saver build/triluxor-saver \\
         --window-maker build/tests/x_test_window --data data [--seconds 20]
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_cpu import RENDERERS, cpu_seconds  # noqa: E402


def measure(a, args, renderer):
    """% of one core over a.seconds, after a few seconds for the picture to settle."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_RENDER_DRIVER", None)
    env.pop("XSCREENSAVER_WINDOW", None)
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    proc = subprocess.Popen([a.saver, "--data", a.data, *args], env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        time.sleep(3)
        if proc.poll() is not None:
            sys.exit(f"{a.saver} ended early with {proc.returncode}")
        t0, c0 = time.monotonic(), cpu_seconds(proc.pid)
        time.sleep(a.seconds)
        t1, c1 = time.monotonic(), cpu_seconds(proc.pid)
        return 100 * (c1 - c0) / (t1 - t0)
    finally:
        proc.send_signal(signal.SIGTERM)
        proc.wait(20)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--saver", required=True)
    ap.add_argument("--window-maker", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--seconds", type=float, default=20)
    a = ap.parse_args()
    window = subprocess.Popen([a.window_maker, "640", "480"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    wid = window.stdout.readline().strip()
    cases = [("`--root`, 1280×1024", ["--root"]), ("`--window-id`, 640×480", ["--window-id", wid])]
    print("| | " + " | ".join(name for name, _ in RENDERERS) + " |")
    print("|---|" + "---|" * len(RENDERERS))
    for label, args in cases:
        cells = [f"{measure(a, args, r):.0f} %" for _, r in RENDERERS]
        print(f"| {label} | " + " | ".join(cells) + " |", flush=True)
    window.stdin.close()
    window.wait(10)


if __name__ == "__main__":
    main()
