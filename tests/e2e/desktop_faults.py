#!/usr/bin/env python3
"""Faults brought by a careless user or an attacker, each case on a virtual X server that
this script starts and ends itself, the program in a pseudo-terminal.

  case              fault                                         must end with
  display-ends      the X server ends during the graphics         exit 69
  display-ends-early  the X server ends at the title page         exit 69
  window-destroyed  another program destroys the window           exit 69
  signal            SIGTERM, SIGUSR1, ... at the title page or    that signal; at the title
                    during the graphics                           page with --record-keys, no
                                                                  file of it left
  stop-continue     stopped, the shell sets the terminal back,    the key mode again, then Esc: 0
                    continued
  pipe-closed       standard output a pipe whose reader is gone   Esc: exit 0
  stdout-closed     started with descriptor 1 closed              Esc: exit 0
  stdin-closed      started with descriptor 0 closed: no input,   Esc: exit 0
                    the title page goes on by itself
  keys-full         --record-keys /dev/full, a key in the window  exit 74 at that key, named
  screenshot-link   F12 where a link is planted at the            the link not followed: the
                    screenshot's name                             picture takes the next name
  job-fg            from an interactive shell: stopped as by      keys typed in the terminal
                    Ctrl+Z, `bg`, then `fg`                       reach the demo, Esc: 0
  job-bg-esc        stopped, `bg`, Esc in the window while in     exit 0, never stopped
                    the background
  sound-mute        PULSE_SERVER at a listener that accepts and   the title page at once, the
                    never answers                                 demo silent, Esc: exit 0
  display-mute      DISPLAY at such a listener                    exit 1 within seconds
  display-absent    DISPLAY names no server                       exit 1
  display-refuses   XAUTHORITY without the server's cookie        exit 1
  driver-unknown    SDL_VIDEODRIVER names no driver of SDL        exit 1
  memory-limit      an address-space limit (ulimit -v) of 30 MB,  runs to Esc: 0, or exit 71
                    34 MB (a thread cannot start), 250 MB (the    saying it is out of memory;
                    GL driver fails; SDL's own renderer works)    never 69 nor a crash
  Each exit 1 comes with the title page's "Sorry, you need a VGA-adapter!" and one line on
  the error stream that says what happened and what to do.
The terminal's settings are the same before and after in every case.
"""
import argparse
import ctypes
import os
import random
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as ds  # noqa: E402

EXIT_DISPLAY_LOST = 69


class VirtualDisplay:
    """An X server of this script's own on a free display number, ended on every exit;
    with a cookie file, only its clients may connect."""

    def __init__(self, cookie=None):
        self.cookie = cookie

    def __enter__(self):
        # A number far from the ones xvfb-run and desktops take; one in use makes the server
        # end at once, and another is tried.
        for _ in range(10):
            if self.start(random.randrange(400, 900)):
                return self
            self.end()
        ds.fail("the virtual X server did not start")

    def start(self, number):
        args = []
        if self.cookie:
            secret = subprocess.run(["mcookie"], capture_output=True, text=True,
                                    check=True).stdout.strip()
            subprocess.run(["xauth", "-q", "-f", self.cookie, "add", f":{number}", ".", secret],
                           check=True, stderr=subprocess.DEVNULL)
            args = ["-auth", self.cookie]
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(w), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp", *args], pass_fds=[w],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        # Read up to the line end: the server writes the number and its line end apart, and
        # ends itself if the pipe is closed between the two.
        line = b""
        while b"\n" not in line and select.select([r], [], [], 30)[0]:
            part = os.read(r, 32)
            if not part:
                break
            line += part
        number = line.decode().strip() if line.endswith(b"\n") else ""
        os.close(r)
        os.environ["DISPLAY"] = ":" + number
        return bool(number) and subprocess.run(["xdpyinfo"], env=dict(
            os.environ, **({"XAUTHORITY": self.cookie} if self.cookie else {})),
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL).returncode == 0

    def end(self):
        """As a server ends: it takes its socket and lock file with it."""
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.proc.wait()

    def __exit__(self, *exc):
        self.end()


def destroy_window(wid):
    """XDestroyWindow from another X client."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    dpy = ctypes.c_void_p(x11.XOpenDisplay(None))
    if not dpy:
        ds.fail("cannot reach the virtual X server")
    x11.XDestroyWindow(dpy, ctypes.c_ulong(int(wid)))
    x11.XCloseDisplay(dpy)


def wait_until(what, pred, timeout=10):
    end = time.monotonic() + timeout
    while not pred():
        if time.monotonic() > end:
            ds.fail(f"{what} did not happen in time")
        time.sleep(0.05)


def state(pid):
    """The process's state letter (T stopped, Z ended), or "" once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return ""


def stopped(pid):
    return state(pid) == "T"


def escape_ends_it(s):
    ds.find_window(60)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
    ds.expect_clean_end(s, 0)


def plant_links(folder, program):
    """A link under the name of every screenshot of the first 20,000 frames, to a file that
    does not exist (a check that the name is free sees none); returns the link's target."""
    target = os.path.join(folder, "made-through-link")
    for frame in range(20000):
        os.symlink(target, os.path.join(folder, f"{program}-frame-{frame:06d}.png"))
    return target


def screenshot_beside_links(s, errors, folder, target):
    wid = ds.start_graphics(s, None)
    ds.press(wid, "F12")
    wait_until("the screenshot", lambda: b"saved as" in read_all(errors))
    ds.press(wid, "Escape")
    ds.expect_clean_end(s, 0)
    m = re.search(rb"saved as (\S+)\n", read_all(errors))
    shot = m.group(1).decode() if m else ""
    if (not shot.endswith("-2.png") or os.path.dirname(shot) != folder or os.path.islink(shot)
            or open(shot, "rb").read(8) != b"\x89PNG\r\n\x1a\n"):
        ds.fail(f"the screenshot beside the links: {read_all(errors)!r}")
    if os.path.lexists(target):
        ds.fail("the screenshot was written through a planted link")


def read_all(f):
    f.seek(0)
    return f.read()


SHELL_PROMPT = "shell> "


def job_control(case, program, data, env, work):
    """The program as a job of an interactive shell in the pseudo-terminal: started,
    stopped as Ctrl+Z stops it, continued in the background with `bg`, then (job-fg) back
    in the foreground with `fg` and ended by keys typed there, or (job-bg-esc) ended from
    its window while still in the background."""
    env = dict(env, PS1=SHELL_PROMPT, HISTFILE="/dev/null")
    s = ds.Session(["bash", "--norc", "--noprofile", "-i"], data, env, stderr=ds.TERMINAL)
    try:
        def command(line):
            s.type(line.encode() + b"\n")

        def prompt():
            """What the shell wrote up to its next prompt."""
            s.wait_for_text(SHELL_PROMPT, 30)
            said, s.output = s.output, b""
            return said

        prompt()
        command(f"stty -g >{work}/before")
        prompt()
        keys = os.path.join(work, "keys")
        command(f"{program} --record-keys {keys}")
        s.wait_for_text("press any key", 30)
        s.type(b"\r")
        ds.find_window(60)
        pid = job_pid(s.proc.pid)
        os.killpg(os.getpgid(pid), signal.SIGTSTP)
        wait_until("the stop", lambda: stopped(pid))
        prompt()
        command("bg")
        wait_until("the continue in the background", lambda: not stopped(pid))
        prompt()
        if case == "job-fg":
            command("fg")
            wait_until("the key mode in the foreground", lambda: "-icanon" in s.stty())
            s.type(b"s")
            time.sleep(0.5)
            s.type(b"\x1b")
        else:
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
        wait_until("the end", lambda: state(pid) in ("T", "Z", ""), 20)
        if stopped(pid):
            ds.fail(f"{case}: the program stopped: {s.output!r}")
        if case == "job-fg":
            prompt()
        command("wait %1; echo status=$?" if case == "job-bg-esc" else "echo status=$?")
        said = prompt()
        status = re.search(rb"status=(\d+)", said)
        if not status or status.group(1) != b"0":
            ds.fail(f"{case}: the program ended with {said!r}")
        command(f"stty -g >{work}/after")
        prompt()
        if open(f"{work}/before").read() != open(f"{work}/after").read():
            ds.fail(f"{case}: the terminal's mode changed")
        recorded = [item.split(":")[1] for item in open(keys).read().split()]
        want = ["s", "esc"] if case == "job-fg" else ["esc"]
        if recorded != want:
            ds.fail(f"{case}: the demo read {recorded}, not {want}")
        command("exit")
        s.wait_exit(10)
    finally:
        if s.proc.poll() is None:
            s.proc.kill()
            s.proc.wait()


def job_pid(shell):
    """The pid of the shell's job, the program, once it is there."""
    end = time.monotonic() + 10
    while time.monotonic() < end:
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == shell:
                return int(entry)
        time.sleep(0.1)
    ds.fail("the shell started no job")


class MuteListener:
    """A server that accepts connections and never answers, on a unix socket (path) or a
    TCP port of 127.0.0.1."""

    def __init__(self, path=None):
        self.sock = socket.socket(socket.AF_UNIX if path else socket.AF_INET)
        if path:
            self.sock.bind(path)
        else:
            self.sock.bind(("127.0.0.1", 0))
            self.port = self.sock.getsockname()[1]
        self.sock.listen(16)
        self.taken = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                self.taken.append(self.sock.accept()[0])
            except OSError:
                return

    def close(self):
        self.sock.close()
        for c in self.taken:
            c.close()


def sound_server_mute(program, data, work):
    listener = MuteListener(os.path.join(work, "pulse"))
    try:
        with VirtualDisplay():
            env = dict(os.environ, SDL_AUDIODRIVER="pulseaudio",
                       PULSE_SERVER="unix:" + os.path.join(work, "pulse"))
            s = ds.Session([program], data, env)
            try:
                s.wait_for_text("press any key", 15)
                s.type(b"\r")
                escape_ends_it(s)
            finally:
                if s.proc.poll() is None:
                    s.proc.kill()
                    s.proc.wait()
    finally:
        listener.close()


def no_display(case, program, data, work):
    """The program where its display cannot be opened: the title page's message, exit 1, and
    one line that names the fault."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    listener = cookie = None
    if case == "display-mute":
        listener = MuteListener()
        env["DISPLAY"] = f"127.0.0.1:{listener.port - 6000}"
        said = "did not answer within 5 s"
    elif case == "display-absent":
        env["DISPLAY"] = f"127.0.0.1:{free_tcp_port() - 6000}"
        said = "cannot be reached or refuses the connection"
    elif case == "display-refuses":
        cookie = os.path.join(work, "cookie")
        env["XAUTHORITY"] = os.path.join(work, "no-such-cookie-file")
        said = "XAUTHORITY"
    else:
        env["SDL_VIDEODRIVER"] = "nosuch"
        said = "SDL_VIDEODRIVER=nosuch names no video driver of SDL"
    errors = os.path.join(work, "stderr")
    try:
        with VirtualDisplay(cookie) as x, open(errors, "wb") as err:
            if case == "display-refuses":
                env["DISPLAY"] = os.environ["DISPLAY"]
            s = ds.Session([program], data, env, stderr=err)
            s.wait_for_text("Sorry, you need a VGA-adapter!", 30)
            ds.expect_clean_end(s, 1)
    finally:
        if listener:
            listener.close()
    line = open(errors).read()
    if not line.startswith(f"{os.path.basename(program)}: no display could be opened: ") \
            or said not in line or line.count("\n") != 1:
        ds.fail(f"{case}: the error stream says {line!r}")


EXIT_OUT_OF_MEMORY = 71
# Chosen on Debian 12 (amd64): the first two end the start for want of memory, the last lets
# the GL driver fail where SDL's own renderer still works. Far lower limits fail in the
# loader, and some between them in Xlib, beyond the program's reach.
MEMORY_LIMITS_MB = (30, 34, 250)


def memory_limit(program, data, work):
    for mb in MEMORY_LIMITS_MB:
        errors = os.path.join(work, f"stderr-{mb}")
        with VirtualDisplay(), open(errors, "wb") as err:
            env = dict(os.environ, SDL_AUDIODRIVER="dummy")
            s = ds.Session(["prlimit", f"--as={mb << 20}", "--", program], data, env, stderr=err)
            try:
                end = time.monotonic() + 30
                while b"press any key" not in s.output and s.proc.poll() is None:
                    if time.monotonic() > end:
                        ds.fail(f"under {mb} MB neither the title page nor an end came")
                    s.read_some(0.1)
                if s.proc.poll() is None:
                    s.type(b"\r")
                    ds.find_window(60)
                    time.sleep(1.5)   # SDL makes the window anew after the GL driver failed
                    escape_ends_it(s)
                else:
                    ds.expect_clean_end(s, EXIT_OUT_OF_MEMORY)
            finally:
                if s.proc.poll() is None:
                    s.proc.kill()
                    s.proc.wait()
        said = open(errors).read()
        if s.proc.returncode == EXIT_OUT_OF_MEMORY and ": out of memory: " not in said:
            ds.fail(f"under {mb} MB the error stream says {said!r}")
        print(f"ok: under {mb} MB, exit {s.proc.returncode}")


def free_tcp_port():
    """A TCP port of 127.0.0.1 that nothing listens on (X displays from 6000 on)."""
    for _ in range(100):
        port = random.randrange(6400, 6900)
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) != 0:
                return port
    ds.fail("no free port")


def run(case, program, data, sig=None):
    if case in ("sound-mute", "display-mute", "display-absent", "display-refuses",
                "driver-unknown", "memory-limit"):
        with tempfile.TemporaryDirectory() as work:
            if case == "sound-mute":
                sound_server_mute(program, data, work)
            elif case == "memory-limit":
                memory_limit(program, data, work)
            else:
                no_display(case, program, data, work)
        print(f"ok: {os.path.basename(program)} {case}")
        return
    with VirtualDisplay() as x, tempfile.TemporaryDirectory() as out, \
            tempfile.TemporaryFile() as errors:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        if case.startswith("job-"):
            with tempfile.TemporaryDirectory() as work:
                job_control(case, program, data, env, work)
            print(f"ok: {os.path.basename(program)} {case}")
            return
        command = [program]
        if case == "keys-full":
            command += ["--record-keys", "/dev/full"]
        elif case == "screenshot-link":
            victim = plant_links(out, os.path.basename(program))
            command += ["--screenshots", out]
        elif case == "signal-title":
            command += ["--record-keys", os.path.join(out, "keys")]
        if case == "pipe-closed":
            r, w = os.pipe()
            s = ds.Session(command, data, env, stdout=w)
            os.close(r)
            os.close(w)
        else:
            closed = {"stdout-closed": (1,), "stdin-closed": (0,)}.get(case, ())
            s = ds.Session(command, data, env, closed=closed, stderr=errors)
        try:
            if case == "display-ends":
                ds.start_graphics(s, None)
                x.end()
                ds.expect_clean_end(s, EXIT_DISPLAY_LOST)
            elif case == "display-ends-early":
                s.wait_for_text("press any key", 30)
                x.end()
                s.type(b"\r")
                ds.expect_clean_end(s, EXIT_DISPLAY_LOST)
            elif case == "window-destroyed":
                destroy_window(ds.start_graphics(s, None))
                ds.expect_clean_end(s, EXIT_DISPLAY_LOST)
            elif case == "signal-title":
                s.wait_for_text("press any key", 30)
                s.proc.send_signal(sig)
                ds.expect_clean_end(s, -sig)
                if os.listdir(out):
                    ds.fail(f"the key recording left {os.listdir(out)}")
            elif case == "keys-full":
                ds.press(ds.start_graphics(s, None), "space")
                ds.expect_clean_end(s, 74)
                if b"trilumod: cannot write /dev/full: No space left on device\n" not in \
                        read_all(errors):
                    ds.fail(f"--record-keys /dev/full said {read_all(errors)!r}")
            elif case == "screenshot-link":
                screenshot_beside_links(s, errors, out, victim)
            elif case == "signal-graphics":
                ds.start_graphics(s, None)
                s.proc.send_signal(sig)
                ds.expect_clean_end(s, -sig)
            elif case == "stop-continue":
                s.wait_for_text("press any key", 30)
                s.proc.send_signal(signal.SIGSTOP)
                wait_until("the stop", lambda: stopped(s.proc.pid))
                # What the shell does when its job stops.
                subprocess.run(["stty", "icanon", "echo"], stdin=s.slave, check=True)
                s.proc.send_signal(signal.SIGCONT)
                wait_until("the key mode after the continue",
                           lambda: "-icanon" in s.stty() and "-echo" in s.stty())
                s.type(b"\r")
                escape_ends_it(s)
            else:   # the program starts without a terminal on standard input or output
                if case != "stdin-closed":
                    s.type(b"\r")
                escape_ends_it(s)
        finally:
            if s.proc.poll() is None:
                s.proc.kill()
                s.proc.wait()
    name = case if sig is None else f"{case} {signal.strsignal(sig)}"
    print(f"ok: {os.path.basename(program)} {name}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True, help="the folder holding trilumod and triluxor")
    ap.add_argument("--data", required=True)
    ap.add_argument("cases", nargs="*", help="only these cases (default: all)")
    a = ap.parse_args()
    if a.cases:
        for case in a.cases:
            run(case, os.path.join(a.build, "trilumod"), a.data)
        return
    mod, vox = (os.path.join(a.build, p) for p in ("trilumod", "triluxor"))
    for program in (mod, vox):
        run("display-ends", program, a.data)
    for case in ("display-ends-early", "window-destroyed", "stop-continue", "pipe-closed",
                 "stdout-closed", "stdin-closed", "keys-full", "screenshot-link", "job-fg",
                 "job-bg-esc", "sound-mute", "display-mute", "display-absent",
                 "display-refuses", "driver-unknown", "memory-limit"):
        run(case, mod, a.data)
    for sig in (signal.SIGTERM, signal.SIGUSR1, signal.SIGALRM, signal.SIGRTMIN + 2):
        run("signal-title", mod, a.data, sig)
    run("signal-graphics", mod, a.data, signal.SIGUSR2)


if __name__ == "__main__":
    main()
