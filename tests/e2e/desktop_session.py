#!/usr/bin/env python3
"""Runs a program of the demo in a pseudo-terminal as a user would, for the end-to-end tests.

Scenarios (each a bounded run; any wait that runs out fails the scenario):
  esc        a key ends the title page, the window appears, Esc in it ends the demo: exit 0
  sigterm    as esc, but SIGTERM during the graphics ends it as Esc does: exit 0
  ctrl-c     as esc, but Ctrl+C typed in the terminal during the graphics: exit 0
  title-int  Ctrl+C at the title page ends the program by SIGINT
  nodisplay  no display at all: the title page's message and exit 1
  nofont     run where the data files are missing: the run-time error report and exit 2
In every scenario the terminal's settings (stty -a) are the same before and after; when the
window appears, it fills the screen with the demo's picture, 4:3 between black bars.
The program can be a command with arguments (--arg), such as `make demo`.
"""
import argparse
import array
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time

WINDOW_NAME = "TRILUXOR"
TERMINAL = "terminal"   # a Session's stderr: the pseudo-terminal, as in a shell


class Session:
    """closed: standard descriptors the program starts without; stdout: in place of the
    terminal."""
    def __init__(self, command, data_dir, env, closed=(), stdout=None, stderr=subprocess.DEVNULL):
        self.master, self.slave = os.openpty()
        self.stty_before = self.stty()
        self.output = b""

        def controlling_tty():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            for fd in closed:
                os.close(fd)

        if stderr is TERMINAL:
            stderr = self.slave
        self.proc = subprocess.Popen(command, cwd=data_dir, env=env, stdin=self.slave,
                                     stdout=self.slave if stdout is None else stdout,
                                     stderr=stderr, preexec_fn=controlling_tty, close_fds=True)

    def stty(self):
        return subprocess.run(["stty", "-a"], stdin=self.slave, capture_output=True,
                              text=True, check=True).stdout

    def read_some(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if r:
            try:
                self.output += os.read(self.master, 4096)
            except OSError:
                pass

    def wait_for_text(self, text, timeout):
        end = time.monotonic() + timeout
        while text.encode() not in self.output:
            if time.monotonic() > end or self.proc.poll() is not None:
                self.read_some(0.1)
                if text.encode() in self.output:
                    return
                fail(f"no {text!r} on the terminal; it showed: {self.output!r}")
            self.read_some(0.1)

    def type(self, data):
        os.write(self.master, data)

    def wait_exit(self, timeout):
        end = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > end:
                self.proc.kill()
                fail("the program did not end in time")
            self.read_some(0.05)
        self.read_some(0.1)
        return self.proc.returncode

    def check_terminal_restored(self):
        after = self.stty()
        if after != self.stty_before:
            fail(f"terminal settings changed:\nbefore: {self.stty_before}\nafter: {after}")


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def find_window(timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_NAME], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.1)
    fail("the demo's window did not appear")


def window_gone():
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_NAME], capture_output=True, text=True)
    return not r.stdout.split()


def window_geometry(wid):
    r = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True, check=True)
    fields = dict(line.strip().split(":", 1) for line in r.stdout.splitlines() if ":" in line)
    return int(fields["Width"]), int(fields["Height"])


def settled_geometry(wid, done, timeout=10):
    """The window's size once done(size) holds, or as it is after `timeout` s: a loaded
    machine may resize it late."""
    end = time.monotonic() + timeout
    while not done(size := window_geometry(wid)) and time.monotonic() < end:
        time.sleep(0.1)
    return size


def screen_size():
    r = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, check=True)
    fields = dict(line.strip().split(":", 1) for line in r.stdout.splitlines() if ":" in line)
    return int(fields["Width"]), int(fields["Height"])


def start_graphics(s, shot):
    s.wait_for_text("press any key", 30)
    if "-echo" not in s.stty() or "-icanon" not in s.stty():
        fail("the title page does not read keys without echo")
    s.type(b"\r")
    find_window(60)
    time.sleep(1.0)   # a few dozen frames; SDL may have made its window anew meanwhile
    wid = find_window(5)
    if window_geometry(wid) != screen_size():
        fail(f"the window {window_geometry(wid)} does not fill the screen {screen_size()}")
    # A loaded machine may take a while to show the first pictures: look again for a while.
    end = time.monotonic() + 20
    while True:
        screen = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
        lit_bars, lit_picture, where = letterbox_lit(screen)
        if lit_picture >= 100 or time.monotonic() > end:
            break
        time.sleep(0.5)
    if shot:
        with open(shot, "wb") as f:
            f.write(screen)
    if lit_bars:
        fail(f"{lit_bars} pixels lit outside the {where}")
    if lit_picture < 100:
        fail(f"the picture shows almost nothing ({lit_picture} pixels lit)")
    return wid


def xwd_pixels(data):
    """Width, height and 0xRRGGBB pixels of a 32-bit X screenshot (xwd format)."""
    header = struct.unpack(">25I", data[:100])
    size, width, height, byte_order, bpp, line, ncolors = (header[i] for i in (0, 4, 5, 7, 11, 12, 19))
    if bpp != 32:
        fail(f"screenshot has {bpp} bits per pixel, expected 32")
    pixels = array.array("I", data[size + 12 * ncolors:][:line * height])
    if (byte_order == 0) != (sys.byteorder == "little"):
        pixels.byteswap()
    return width, height, [p & 0xFFFFFF for p in pixels], line // 4


def letterbox_lit(screen):
    """Lit pixels in the black bars and in the 4:3 picture in the middle of the screen, and
    where that picture is."""
    w, h, px, stride = xwd_pixels(screen)
    pw, ph = (h * 4 // 3, h) if w * 3 > h * 4 else (w, w * 3 // 4)
    x0, y0 = (w - pw) // 2, (h - ph) // 2
    lit_bars = lit_picture = 0
    for y in range(h):
        row = px[y * stride:y * stride + w]
        inside = row[x0:x0 + pw] if y0 <= y < y0 + ph else []
        lit_row = sum(1 for p in row if p)
        lit_in = sum(1 for p in inside if p)
        lit_picture += lit_in
        lit_bars += lit_row - lit_in
    return lit_bars, lit_picture, f"{pw}x{ph} picture at ({x0},{y0})"


def press(wid, key):
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=10)
    subprocess.run(["xdotool", "key", key], check=True, timeout=10)
    time.sleep(0.5)


def toggle_window(wid):
    """Alt+Enter makes a 4:3 window smaller than the screen, and again full screen."""
    screen = screen_size()
    press(wid, "alt+Return")
    w, h = settled_geometry(wid, lambda size: size != screen)
    if (w, h) == screen or w * 3 != h * 4:
        fail(f"Alt+Enter gave a window of {w}x{h}")
    press(wid, "alt+Return")
    if (size := settled_geometry(wid, lambda size: size == screen)) != screen:
        fail(f"Alt+Enter again gave {size}, not full screen")


def expect_clean_end(s, want_code):
    code = s.wait_exit(20)
    if code != want_code:
        fail(f"exit code {code}, expected {want_code}; terminal showed {s.output!r}")
    s.check_terminal_restored()


def scenario(name, command, data_dir, shot):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if name == "nodisplay":
        for var in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(var, None)
    s = Session(command, data_dir, env)
    if name == "nodisplay":
        s.wait_for_text("Sorry, you need a VGA-adapter!", 30)
        expect_clean_end(s, 1)
    elif name == "nofont":
        s.wait_for_text("Runtime error 002 at ", 30)
        expect_clean_end(s, 2)
    elif name == "title-int":
        s.wait_for_text("press any key", 30)
        s.type(b"\x03")
        expect_clean_end(s, -signal.SIGINT)
    else:
        wid = start_graphics(s, shot)
        if name == "esc":
            toggle_window(wid)
            subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
        elif name == "sigterm":
            s.proc.send_signal(signal.SIGTERM)
        elif name == "ctrl-c":
            s.type(b"\x03")
        expect_clean_end(s, 0)
        if not window_gone():
            fail("the window is still there")
    print(f"ok: {name}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--arg", action="append", default=[], help="an argument for the program")
    ap.add_argument("--data", required=True, help="the directory to run it in")
    ap.add_argument("--shot", help="save an X screenshot (xwd) of the running demo here")
    ap.add_argument("scenarios", nargs="+")
    a = ap.parse_args()
    for name in a.scenarios:
        scenario(name, [a.program, *a.arg], a.data, a.shot)


if __name__ == "__main__":
    main()
