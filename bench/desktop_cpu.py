#!/usr/bin/env python3
"""What the desktop program costs: the real trilumod under a virtual X server (Xvfb, whose
OpenGL is Mesa's llvmpipe, in software) for 20 s, the whole process's CPU time read from
/proc/PID/stat, full screen at 1280x1024 and in a 960x720 window, with the default renderer
and with SDL_RENDER_DRIVER=software. Prints a Markdown table in % of one core.

usage: desktop_cpu.py --program build/trilumod --data data [--seconds 20]
"""
import argparse
import os
import signal
import subprocess
import sys
import time

SCREEN = "1280x1024x24"
CASES = [("full screen 1280×1024", []), ("window 960×720", ["--scale", "3"])]
RENDERERS = [("default renderer", None), ("`SDL_RENDER_DRIVER=software`", "software")]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def measure(program, data, args, renderer, seconds):
    """% of one core over `seconds`, after a few seconds for the window to settle."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    # Piped standard input: its first key ends the title page; it stays open for the run.
    proc = subprocess.Popen([program, *args], cwd=data, env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        proc.stdin.write(b"x")
        proc.stdin.flush()
        time.sleep(4)
        if proc.poll() is not None:
            sys.exit(f"{program} ended early with {proc.returncode}")
        t0, c0 = time.monotonic(), cpu_seconds(proc.pid)
        time.sleep(seconds)
        t1, c1 = time.monotonic(), cpu_seconds(proc.pid)
        return 100 * (c1 - c0) / (t1 - t0)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    ap.add_argument("--case", type=int, default=0, help=argparse.SUPPRESS)
    ap.add_argument("--renderer", type=int, default=0, help=argparse.SUPPRESS)
    a = ap.parse_args()
    if a.inner:  # one case, inside its own virtual X server
        print(f"{measure(os.path.abspath(a.program), a.data, CASES[a.case][1], RENDERERS[a.renderer][1], a.seconds):.1f}")
        return
    print("| | " + " | ".join(name for name, _ in RENDERERS) + " |")
    print("|---|" + "---|" * len(RENDERERS))
    for c, (name, _) in enumerate(CASES):
        cells = []
        for r in range(len(RENDERERS)):
            out = subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}", sys.executable,
                                  __file__, "--inner", "--program", a.program, "--data", a.data,
                                  "--seconds", str(a.seconds), "--case", str(c), "--renderer",
                                  str(r)], capture_output=True, text=True, timeout=a.seconds + 120)
            if out.returncode != 0:
                sys.exit(f"{name}, {RENDERERS[r][0]}: {out.stderr.strip()}")
            cells.append(f"{float(out.stdout):.0f} %")
        print(f"| {name} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
