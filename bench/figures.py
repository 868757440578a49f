#!/usr/bin/env python3
"""Runs every benchmark (`make bench`) and prints the figures of docs/performance.md: the
frame-cost table, the desktop program's CPU table, then what every other benchmark in
BUILD_DIR/bench and the web page's print themselves, headed by the machine and its load.

usage: figures.py BUILD_DIR [SOURCE_DIR]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

FRAME_PERIOD_US = 800 * 449 / 25.175  # 14,268 µs
TABLED = {"bench_frame", "bench_vox_frame", "bench_cpu_scaler"}  # in the frame-cost table


def machine():
    model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                  if line.startswith("model name")), "unknown CPU")
    return f"{model}, {os.cpu_count()} cores"


def load():
    return open("/proc/loadavg").read().split()[0]


def google_bench(build, name, extra=()):
    """name's benchmarks as {benchmark name: its JSON record}."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", name), f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json", *extra], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {b["name"]: b for b in json.load(open(out.name))["benchmarks"]}


def first(records, prefix):
    return next(r for name, r in records.items() if name.startswith(prefix))


def us(record):
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3}[record["time_unit"]]
    return record["real_time"] * scale


def row(what, t_us, share=True):
    cell = f"{t_us / 1000:.1f} ms" if t_us >= 1000 else f"{t_us:.1f} µs"
    pct = f"{100 * t_us / FRAME_PERIOD_US:.2f} %" if share else ""
    return f"| {what} | {cell} | {pct} |"


def frame_table(build):
    mod = google_bench(build, "bench_frame")
    vox = google_bench(build, "bench_vox_frame", ["--benchmark_filter=VoxFrame"])
    scaler = google_bench(build, "bench_cpu_scaler")
    frame, with_scanout = first(mod, "BM_Frame/scanout:0"), first(mod, "BM_Frame/scanout:1")
    scanout = first(mod, "BM_Scanout")
    lines = ["| What | Time | Share of the frame period |", "|---|---|---|",
             row("one frame, everything on (object 3 at the largest zoom, fireworks, colour rolling)", us(frame)),
             row("the scanout of one refresh to RGB", us(scanout)),
             row(f"a plain write of its 512,000 output bytes (memset; the scanout takes "
                 f"{scanout['x_512000_write']:.1f} times as long)", scanout["write_us"]),
             row(f"the same write as a loop of 128,000 words (the scanout takes "
                 f"{scanout['x_word_loop']:.2f} times as long)", scanout["loop_us"]),
             row("a frame with its scanout", us(with_scanout)),
             row("the sample-loop build's frame with its sound", us(first(vox, "BM_VoxFrame"))),
             row("a plain copy of the 64,000-byte frame buffer", us(frame) / frame["x_64000_copy"]),
             row("start-up to the title page", us(first(mod, "BM_StartupToTitlePage")), False)]
    for r in scaler.values():
        w, h = (r["name"].split("/")[i].split(":")[1] for i in (1, 2))
        lines.append(row(f"the window's picture scaled on the CPU, {w}×{h} (a plain write of it: "
                         f"{r['write_us']:.0f} µs)", us(r)))
    return "\n".join(lines)


def run(title, command, cwd=None):
    print(f"\n### {title}\n")
    sys.stdout.flush()
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    print(result.stdout.rstrip() if result.returncode == 0 else
          f"(not measured: {(result.stderr or result.stdout).strip().splitlines()[-1:]})")


def main():
    build = sys.argv[1]
    source = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    here = os.path.join(source, "bench")
    print(f"Measured on {machine()}, load average {load()} at the start.\n")
    print(frame_table(build))
    run("The desktop program's CPU time under Xvfb (% of one core, whole process)",
        [sys.executable, os.path.join(here, "desktop_cpu.py"), "--program",
         os.path.join(build, "trilumod"), "--data", os.path.join(source, "data")])
    run("The screensaver's CPU time under Xvfb (% of one core, whole process)",
        ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
         os.path.join(here, "saver_cpu.py"), "--saver", os.path.join(build, "triluxor-saver"),
         "--window-maker", os.path.join(build, "tests", "x_test_window"), "--data",
         os.path.join(source, "data")])
    # The other benchmarks print their own figures; the sound output's plays to a server of
    # its own.
    for name in sorted(os.listdir(os.path.join(build, "bench"))):
        path = os.path.join(build, "bench", name)
        if not name.startswith("bench_") or name in TABLED or not os.access(path, os.X_OK):
            continue
        if name == "bench_sound_output":
            run(name, ["bash", os.path.join(here, "sound_under_load.sh"), build])
        else:
            run(name, [path])
    site = os.path.join(source, "build-web", "site")
    if os.path.isdir(site) and shutil.which("node"):
        run("In the browser", ["node", os.path.join(here, "web_figures.mjs"), site])
        run("The web page's cost", ["node", os.path.join(here, "web_page_cost.mjs"), site])
    else:
        print("\n### In the browser\n\n(not measured: `make web` first)")
    print(f"\nLoad average {load()} at the end.")


if __name__ == "__main__":
    main()
