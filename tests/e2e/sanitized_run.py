#!/usr/bin/env python3
"""The real programs of a sanitizer build, each run from its title page through the
graphics to Esc on a virtual X server with the environment of the README's recipe, read from
the README, and the screensaver on the root window until SIGTERM: exit 0 and not one
sanitizer report, the libraries' own leaks suppressed (tests/sanitizer/lsan.supp)."""
import argparse
import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_faults  # noqa: E402
import desktop_session as ds  # noqa: E402


def recipe_environment(source):
    """The variables the README's sanitizer recipe sets, as run from the top of the clone."""
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    at = next(i for i, line in enumerate(lines) if "LSAN_OPTIONS=" in line and
              line.startswith("    "))
    while at > 0 and lines[at - 1].rstrip().endswith("\\"):
        at -= 1
    command = ""
    for line in lines[at:]:
        command += line.rstrip().removesuffix("\\") + " "
        if not line.rstrip().endswith("\\"):
            break
    words = shlex.split(command.replace("$PWD", source))
    settings = words[:next(i for i, w in enumerate(words) if "=" not in w)]
    if not words[len(settings)].startswith("build-asan/"):
        ds.fail(f"the README's recipe runs no sanitizer build: {command}")
    return dict(w.split("=", 1) for w in settings)


def checked(name, code, err):
    err.seek(0)
    report = err.read().decode(errors="replace")
    if code != 0 or "Sanitizer" in report:
        ds.fail(f"{name}: exit code {code}\n{report}")
    print(f"ok: {name} under the sanitizers")


# The user's environment (with the display), less what the tests' may have set.
def user_environment(recipe):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("SDL_", "ASAN_", "LSAN_", "UBSAN_"))}
    env.update(recipe)
    return env


def saver(build, data, recipe):
    with desktop_faults.VirtualDisplay(), tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([os.path.join(build, "triluxor-saver"), "--root"], cwd=data,
                                env=user_environment(recipe), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=err)
        time.sleep(3)
        proc.send_signal(signal.SIGTERM)
        try:
            code = proc.wait(60)
        except subprocess.TimeoutExpired:
            proc.kill()
            code = proc.wait()
        checked("triluxor-saver", code, err)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    a = ap.parse_args()
    recipe = recipe_environment(a.source)
    for name in ("trilumod", "triluxor"):
        with desktop_faults.VirtualDisplay(), tempfile.TemporaryFile() as err:
            s = ds.Session([os.path.join(a.build, name)], os.path.join(a.source, "data"),
                           user_environment(recipe), stderr=err)
            try:
                ds.start_graphics(s, None)
                subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
                code = s.wait_exit(60)
            finally:
                if s.proc.poll() is None:
                    s.proc.kill()
                    s.proc.wait()
            checked(name, code, err)
    saver(a.build, os.path.join(a.source, "data"), recipe)


if __name__ == "__main__":
    main()
