#!/usr/bin/env python3
"""The real programs of a sanitizer build, each run from its title page through the
graphics to Esc on a virtual X server: exit 0 and not one sanitizer report, the libraries'
own leaks suppressed (tests/sanitizer/lsan.supp)."""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_faults  # noqa: E402
import desktop_session as ds  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    a = ap.parse_args()
    supp = os.path.join(a.source, "tests", "sanitizer", "lsan.supp")
    for name in ("trilumod", "triluxor"):
        with desktop_faults.VirtualDisplay(), tempfile.TemporaryFile() as err:
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software",
                       SDL_FRAMEBUFFER_ACCELERATION="0", ASAN_OPTIONS="detect_leaks=1",
                       LSAN_OPTIONS=f"suppressions={supp}")
            s = ds.Session([os.path.join(a.build, name)], os.path.join(a.source, "data"), env,
                           stderr=err)
            try:
                ds.start_graphics(s, None)
                subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
                code = s.wait_exit(60)
            finally:
                if s.proc.poll() is None:
                    s.proc.kill()
                    s.proc.wait()
            err.seek(0)
            report = err.read().decode(errors="replace")
            if code != 0 or "Sanitizer" in report:
                ds.fail(f"{name}: exit code {code}\n{report}")
        print(f"ok: {name} under the sanitizers")


if __name__ == "__main__":
    main()
