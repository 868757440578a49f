#!/usr/bin/env python3
"""The desktop programs' command line, hints, screenshot key and key recording, run in a
pseudo-terminal as a user does. Environment: TRILU_BUILD, TRILU_SOURCE.

Scenarios:
  options   --help and --version print and exit 0 before any title page or window; usage
            errors exit 64 (also a key script that is a data file, however named), a key
            script that cannot be written 74 (also a FIFO nothing reads, at once)
  nodata    run where the data files are not: the run-time error report as it always was,
            then one line on the error stream naming the file, the folder and the fix
  nodisplay no display: the title page's message, then one line saying why
  record    trilumod from another folder with --data, in a 640x480 window (--scale 2) that
            Alt+Enter toggles: keys in the window (Ctrl+C among them, which leaves the
            demo running) and the terminal, F12, Esc; the screenshot is a PNG of the demo,
            the prompt starts on a line of its own, and the capture tool replaying the
            recorded key script ends on the same frame and shows the screenshot's picture
  attract   trilumod --attract: the show gives the title page its key and steers the demo,
            its keys in the frames the capture tool gives them; a key typed in the window
            hands the demo over: from then on the demo reads only the person's keys
  readonly  triluxor in a read-only copy of its data plays its sample (SDL's disk audio);
            as root the run is made as the user nobody, for whom the copy is read-only
  refresh   the demo's frame rate, from the recorded frames of two keys 4 s apart: 70.086
            by default, 60 with --refresh 60; --refresh screen where the renderer is told
            not to wait for vsync says so in one line and keeps 70.086, and with the
            virtual server's paced presents follows their pace
"""
import array
import glob
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as ds  # noqa: E402

BUILD = os.environ["TRILU_BUILD"]
DATA = os.path.join(os.environ["TRILU_SOURCE"], "data")
DATA_FILES = ("triluxor.fnt", "triluxor.3dd", "triluxor.mod", "triluxor.voc", "CT-VOICE.DRV")
DUMP_RECORD = 64772   # bytes of one frame in the capture tool's --dump
NO_DISPLAY = {k: v for k, v in os.environ.items()
              if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


def run_in_terminal(command, cwd, env, stderr_path, timeout=20):
    with open(stderr_path, "wb") as err:
        s = ds.Session(command, cwd, env, stderr=err)
        code = s.wait_exit(timeout)
    s.check_terminal_restored()
    with open(stderr_path, "rb") as f:
        return s, code, f.read().decode()


def options(work):
    err = os.path.join(work, "stderr")
    env = dict(NO_DISPLAY, SDL_AUDIODRIVER="dummy")
    for program, version in (("trilumod", "1.50"), ("triluxor", "1.20")):
        path = os.path.join(BUILD, program)
        s, code, _ = run_in_terminal([path, "--version"], work, env, err)
        if code != 0 or s.output != f"{program} {version}\r\n".encode():
            ds.fail(f"{program} --version: exit {code}, printed {s.output!r}")
        s, code, _ = run_in_terminal([path, "--help"], work, env, err)
        text = s.output.decode()
        if code != 0 or not text.startswith(f"Usage: {program} ") or "TRILUXOR V" in text:
            ds.fail(f"{program} --help: exit {code}, printed {text!r}")
        for flag in ("--data DIR", "--window", "--fullscreen", "--scale N", "--record-keys FILE",
                     "--screenshots DIR", "--refresh screen", "--refresh HZ", "--attract [FILE]",
                     "F12"):
            if flag not in text:
                ds.fail(f"{program} --help does not mention {flag}")
    trilumod = os.path.join(BUILD, "trilumod")
    bad_show = os.path.join(work, "bad.keys")
    with open(bad_show, "w") as f:
        f.write("5:space 9:nokey\n")
    cases = [(["--scale", "0"], 64, "--scale"), (["--scale"], 64, "--scale"),
             (["--refresh", "fast"], 64, "--refresh"),
             (["--frobnicate"], 64, "--frobnicate"), (["--window=yes"], 64, "--window"),
             (["--data", os.path.join(work, "absent")], 64, "absent"),
             (["--screenshots", os.path.join(work, "absent")], 64, "absent"),
             (["--record-keys", os.path.join(work, "absent", "keys")], 74, "absent/keys"),
             (["--attract", os.path.join(work, "absent.keys")], 66, "absent.keys"),
             (["--attract", "--data", work], 66, os.path.join(work, "attract.keys")),
             (["--attract=" + bad_show], 64, "bad.keys: bad key item: 9:nokey")]
    # A FIFO that nothing reads is refused at once, not waited for before the title page.
    fifo = os.path.join(work, "unread.fifo")
    os.mkfifo(fifo)
    cases.append((["--record-keys", fifo], 74, "unread.fifo: nothing reads from this FIFO"))
    for args, want, named in cases:
        s, code, said = run_in_terminal([trilumod, *args], work, env, err)
        if code != want or named not in said or s.output:
            ds.fail(f"trilumod {args}: exit {code} (wanted {want}), stderr {said!r}, "
                    f"stdout {s.output!r}")
    refused_inputs(work, env, err)
    if os.path.exists("/dev/full"):
        with open("/dev/full", "w") as full:
            code = subprocess.run([trilumod, "--version"], stdout=full, stderr=subprocess.PIPE,
                                  timeout=20).returncode
        if code != 74:
            ds.fail(f"trilumod --version into a full device: exit {code}, expected 74")
    print("ok: options")


def refused_inputs(work, env, err):
    """--record-keys naming a data file, in a copy of the data folder, directly, by a
    symbolic link and by a hard link: a usage error naming both, the data unchanged."""
    copy = os.path.join(work, "copy")
    shutil.copytree(DATA, copy)
    os.symlink("triluxor.3dd", os.path.join(copy, "objects.keys"))
    os.link(os.path.join(copy, "CT-VOICE.DRV"), os.path.join(copy, "driver.keys"))

    def contents():
        return {n: open(os.path.join(copy, n), "rb").read() for n in sorted(os.listdir(copy))}
    before = contents()
    for name, data_file in (("triluxor.fnt", "triluxor.fnt"), ("objects.keys", "triluxor.3dd"),
                            ("driver.keys", "CT-VOICE.DRV")):
        s, code, said = run_in_terminal([os.path.join(BUILD, "trilumod"), "--record-keys", name],
                                        copy, env, err)
        named = (f"--record-keys {name} is the same file as the data file "
                 f"{os.path.join(copy, data_file)}")
        if code != 64 or named not in said or s.output:
            ds.fail(f"trilumod --record-keys {name} in the data: exit {code}, stderr {said!r}, "
                    f"stdout {s.output!r}")
    if contents() != before:
        ds.fail("a refused --record-keys changed the data folder")


def nodata(work):
    empty = os.path.join(work, "empty")
    os.mkdir(empty)
    err = os.path.join(work, "stderr")
    env = dict(NO_DISPLAY, SDL_AUDIODRIVER="dummy")
    trilumod = os.path.join(BUILD, "trilumod")
    for args, fix in (([], "--data DIR"), (["--data", empty], "--data")):
        s, code, said = run_in_terminal([trilumod, *args], empty, env, err)
        if code != 2 or not re.fullmatch(rb"Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.\r\r?\n",
                                         s.output):
            ds.fail(f"trilumod {args} without data: exit {code}, printed {s.output!r}")
        lines = said.splitlines()
        if (len(lines) != 1 or "triluxor.fnt" not in lines[0] or empty not in lines[0]
                or fix not in lines[0]):
            ds.fail(f"trilumod {args}: the hint is {said!r}")
    unreadable_data(work, env, err)
    print("ok: nodata")


def unreadable_data(work, env, err):
    """Data files that are there but cannot be read: the hint says why, not where to cd."""
    trilumod = os.path.join(BUILD, "trilumod")
    as_user = []
    if os.geteuid() == 0:   # root reads any file: run as a user who may not
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    for name, spoil, code, why in (
            ("triluxor.fnt", lambda p: os.chmod(p, 0), 5, "Permission denied"),
            ("triluxor.3dd", lambda p: (os.remove(p), os.mkdir(p)), 5, "not a regular file")):
        copy = os.path.join(work, "spoilt-" + name)
        os.mkdir(copy)
        for f in DATA_FILES:
            shutil.copy(os.path.join(DATA, f), copy)
        spoil(os.path.join(copy, name))
        os.chmod(work, 0o755)
        if as_user and subprocess.run([*as_user, "test", "-x", trilumod]).returncode != 0:
            print(f"skip: {name} unreadable (the user nobody cannot run {trilumod})")
            continue
        s, got, said = run_in_terminal([*as_user, trilumod], copy, env, err)
        if (got != code or f"cannot read {name} in {copy}: " not in said or why not in said
                or "cd to" in said):
            ds.fail(f"{name} unreadable: exit {got}, the hint is {said!r}")


def nodisplay(work):
    err = os.path.join(work, "stderr")
    s, code, said = run_in_terminal([os.path.join(BUILD, "trilumod")], DATA,
                                    dict(NO_DISPLAY, SDL_AUDIODRIVER="dummy"), err, 30)
    if code != 1 or not re.search(rb"Sorry, you need a VGA-adapter!\r\r?\n$", s.output):
        ds.fail(f"without a display: exit {code}, printed {s.output!r}")
    if "no display could be opened" not in said or "triluxor-capture" not in said:
        ds.fail(f"without a display the error stream says {said!r}")
    # Started in a folder whose name is longer than a path may be (5,040 characters): that
    # folder is used as any other.
    top = os.path.join(work, "deep")
    os.mkdir(top)
    try:
        # A shell's cd keeps the whole name, and fails: one relative step at a time.
        enter = ("import os, sys\nfor step in sys.argv[2:]: os.chdir(step)\n"
                 "os.execv(sys.argv[1], sys.argv[1:2])")
        s, code, said = run_in_terminal(
            ["python3", "-c", enter, os.path.join(BUILD, "trilumod"), *deep_folder(top, 20, 250)],
            top, dict(NO_DISPLAY, SDL_AUDIODRIVER="dummy"), err, 30)
    finally:
        shutil.rmtree(top)
    if code != 1 or b"Sorry, you need a VGA-adapter!" not in s.output:
        ds.fail(f"in a deep folder: exit {code}, printed {s.output!r}, said {said[:300]!r}")
    print("ok: nodisplay")


def deep_folder(top, depth, width):
    """Folders depth deep below top, each name width characters long, the last holding the
    data files; made one step at a time, as the whole name is too long for one call."""
    steps = [str(i % 10) * width for i in range(depth)]
    fd = os.open(top, os.O_DIRECTORY)
    for step in steps:
        os.mkdir(step, dir_fd=fd)
        inner = os.open(step, os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = inner
    for f in DATA_FILES:
        with open(os.path.join(DATA, f), "rb") as src:
            out = os.open(f, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
            os.write(out, src.read())
            os.close(out)
    os.close(fd)
    return steps


def png_pixels(path):
    """Width, height and RGB bytes of a PNG, decoded by ffprobe and ffmpeg."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                            "stream=codec_name,width,height", "-of", "csv=p=0", path],
                           capture_output=True, text=True, check=True)
    codec, w, h = probe.stdout.strip().split(",")
    if codec != "png":
        ds.fail(f"{path} is {codec}, not a PNG")
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt",
                          "rgb24", "-"], capture_output=True, check=True).stdout
    return int(w), int(h), raw


def read_key_script(path):
    items = []
    with open(path) as f:
        for item in f.read().split():
            frame, key = item.split(":", 1)
            items.append((int(frame), key))
    return items


def record(work):
    here = os.path.join(work, "elsewhere")
    os.mkdir(here)
    keys = os.path.join(here, "keys.txt")
    err = os.path.join(work, "stderr")
    command = [os.path.join(BUILD, "trilumod"), "--data", DATA, "--window", "--scale", "2",
               "--record-keys", "keys.txt"]
    with open(err, "wb") as err_file:
        s = ds.Session(command, here, dict(os.environ, SDL_AUDIODRIVER="dummy"), stderr=err_file)
        s.wait_for_text("press any key", 30)
        s.type(b"\r")
        wid = ds.find_window(60)
        time.sleep(1.0)
        wid = ds.find_window(5)
        window, screen = (640, 480), ds.screen_size()
        if (size := ds.settled_geometry(wid, lambda size: size == window)) != window:
            ds.fail(f"--scale 2 gave a window of {size}")
        ds.press(wid, "alt+Return")
        if ds.settled_geometry(wid, lambda size: size == screen) != screen:
            ds.fail("Alt+Enter from the window did not give full screen")
        ds.press(wid, "alt+Return")
        if (size := ds.settled_geometry(wid, lambda size: size == window)) != window:
            ds.fail(f"Alt+Enter back gave {size}, not the 640x480 window")
        for key in ("space", "f", "3", "X", "ctrl+c", "c"):
            ds.press(wid, key)
        s.type(b"s")   # keys typed in the terminal count as well
        time.sleep(0.5)
        ds.press(wid, "F12")
        end = time.monotonic() + 10
        while "saved as" not in open(err).read() and time.monotonic() < end:
            time.sleep(0.1)
        ds.press(wid, "Escape")
        ds.expect_clean_end(s, 0)
    if not re.search(rb"press any key\.\.\.\r\r?\n$", s.output):
        ds.fail(f"the terminal's last line is not ended: {s.output[-60:]!r}")
    note = open(err).read()
    m = re.fullmatch(r"trilumod: frame (\d+) saved as (\S+)\n", note)
    if not m or os.path.dirname(m.group(2)) != here:
        ds.fail(f"the screenshot note is {note!r}")
    shot_frame, shot = int(m.group(1)), m.group(2)
    w, h, shot_rgb = png_pixels(shot)
    lit = sum(1 for i in range(0, len(shot_rgb), 3) if shot_rgb[i:i + 3] != b"\0\0\0")
    if (w, h) != (640, 480) or lit < 2000:
        ds.fail(f"the screenshot is {w}x{h} with {lit} lit pixels")

    script = read_key_script(keys)
    # Ctrl+C in the window is only a key (character 3), which the demo ignores.
    if [k for _, k in script] != ["space", "f", "3", "X", "#3", "c", "s", "esc"]:
        ds.fail(f"the recorded keys are {script}")
    if [f for f, _ in script] != sorted(f for f, _ in script) or script[-1][0] <= shot_frame:
        ds.fail(f"the recorded frames are out of order: {script}, screenshot at {shot_frame}")
    replay_png = replay(work, "replay", "@" + keys, shot_frame, script[-1][0] + 100)
    if png_pixels(replay_png)[2] != shot_rgb:
        ds.fail(f"the replay's frame {shot_frame} is not the screenshot")
    unkeyed_png = replay(work, "unkeyed", "", shot_frame, shot_frame)
    if png_pixels(unkeyed_png)[2] == shot_rgb:
        ds.fail("the keys made no difference to the picture: the comparison proves nothing")
    print(f"ok: record ({len(script)} keys, screenshot of frame {shot_frame}, "
          f"Esc in frame {script[-1][0]})")


def show_keys(path, frames):
    """The show in `path` given loop after loop: its items again every period (its last
    frame), up to frame `frames`."""
    items = read_key_script(path)
    period = max(f for f, _ in items)
    return sorted(((base + f, k) for base in range(0, frames, period) for f, k in items
                   if base + f <= frames), key=lambda item: item[0])


def wait_for_recorded_keys(folder, name, count, timeout):
    """Until the key script being recorded as `name` holds `count` keys: the recorder writes
    each key at once into its temporary beside the name."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for path in glob.glob(os.path.join(folder, f".{name}.*")):
            if len(open(path).read().split()) >= count:
                return
        time.sleep(0.1)
    ds.fail(f"{count} keys were not recorded within {timeout} s")


def attract(work):
    keys = os.path.join(work, "keys.txt")
    command = [os.path.join(BUILD, "trilumod"), "--attract", "--window", "--scale", "1",
               "--record-keys", keys]
    with open(os.path.join(work, "stderr"), "wb") as err:
        s = ds.Session(command, DATA, dict(os.environ, SDL_AUDIODRIVER="dummy"), stderr=err)
        s.wait_for_text("press any key", 30)
        wid = ds.find_window(60)   # no key typed: the show gave it
        wait_for_recorded_keys(work, "keys.txt", 2, 60)   # the show's first, at 4 and 6 s
        ds.press(wid, "c")
        time.sleep(3.0)            # in which the show would give more
        ds.press(wid, "Escape")
        ds.expect_clean_end(s, 0)
    script = read_key_script(keys)
    person = [i for i, item in enumerate(script) if item[1] == "c"]
    if not person or script[person[0]:] != [(script[person[0]][0], "c"), (script[-1][0], "esc")]:
        ds.fail(f"after the key typed in the window the demo read {script}")
    handed_over = script[person[0]][0]
    shown = show_keys(os.path.join(DATA, "attract.keys"), handed_over - 1)
    if len(shown) < 2 or script[:person[0]] != shown:
        ds.fail(f"before the key typed the demo read {script[:person[0]]}, not the show {shown}")
    print(f"ok: attract ({len(shown)} keys of the show, handed over in frame {handed_over})")


def replay(work, name, script, shot_frame, frames):
    """The capture tool's run of the script (or of the file named by "@FILE"); its frame
    shot_frame as a PNG. The run must end at the script's Esc, or at `frames` without one."""
    out = os.path.join(work, name)
    os.mkdir(out)
    dump = os.path.join(out, "dump.bin")
    subprocess.run([os.path.join(BUILD, "triluxor-capture"), "--data", DATA, "--frames",
                    str(frames), "--keys", script, "--png", out, "--every", str(shot_frame),
                    "--dump", dump], stdout=subprocess.DEVNULL, check=True, timeout=120)
    text = open(script[1:]).read() if script.startswith("@") else script
    esc = [int(item.split(":")[0]) for item in text.split() if item.endswith(":esc")]
    ran = os.path.getsize(dump) // DUMP_RECORD
    if ran != (esc[-1] if esc else frames):
        ds.fail(f"the capture tool's {name} ran {ran} frames")
    return os.path.join(out, f"frame-{shot_frame:06d}.png")


def peak(path):
    a = array.array("h")
    data = open(path, "rb").read()
    a.frombytes(data[:len(data) // 2 * 2])
    return max(map(abs, a), default=0)


def readonly(work):
    ro = os.path.join(work, "ro")
    os.mkdir(ro)
    for name in ("triluxor.fnt", "triluxor.3dd", "triluxor.voc", "CT-VOICE.DRV"):
        shutil.copy(os.path.join(DATA, name), ro)
        os.chmod(os.path.join(ro, name), 0o444)
    os.chmod(ro, 0o555)
    out = os.path.join(work, "out")
    os.mkdir(out)
    os.chmod(out, 0o777)
    os.chmod(work, 0o755)
    as_user = []
    if os.geteuid() == 0:   # root may write any file: run as a user for whom the copy is read-only
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        probe = subprocess.run([*as_user, "sh", "-c", f'test -x "$1" && ! test -w "$2"', "-",
                                os.path.join(BUILD, "triluxor"), os.path.join(ro, "CT-VOICE.DRV")])
        if shutil.which("setpriv") is None or probe.returncode != 0:
            print("skip: readonly (running as root, and the user nobody cannot run "
                  f"{BUILD}/triluxor or may write the copy)")
            return
    sound = os.path.join(out, "sound.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound)
    s = ds.Session([*as_user, os.path.join(BUILD, "triluxor")], ro, env)
    ds.start_graphics(s, None)
    time.sleep(2)
    subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)
    ds.expect_clean_end(s, 0)
    level = peak(sound)
    if level < 8000:
        ds.fail(f"triluxor in a read-only copy of its data is silent (peak {level})")
    print(f"ok: readonly (peak {level}{', as nobody' if as_user else ''})")


def frame_rate(work, args, env):
    """Frames per second between two keys typed 4 s apart in the window, and what the
    error stream said."""
    keys = os.path.join(work, "keys.txt")
    err = os.path.join(work, "stderr")
    command = [os.path.join(BUILD, "trilumod"), "--window", "--scale", "1", "--record-keys",
               keys, *args]
    with open(err, "wb") as err_file:
        s = ds.Session(command, DATA, dict(os.environ, SDL_AUDIODRIVER="dummy", **env),
                       stderr=err_file)
        s.wait_for_text("press any key", 30)
        s.type(b"\r")
        wid = ds.find_window(60)
        time.sleep(2.0)   # past the measuring of the screen's refresh
        wid = ds.find_window(5)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=10)
        typed = []
        for _ in range(2):
            typed.append(time.monotonic())
            subprocess.run(["xdotool", "key", "s"], check=True, timeout=10)
            time.sleep(4.0)
        ds.press(wid, "Escape")
        ds.expect_clean_end(s, 0)
    frames = [f for f, key in read_key_script(keys) if key == "s"]
    if len(frames) != 2:
        ds.fail(f"trilumod {args}: the recorded keys are {read_key_script(keys)}")
    return (frames[1] - frames[0]) / (typed[1] - typed[0]), open(err).read()


NO_VSYNC_NOTE = ("trilumod: the screen gives no usable vsync; --refresh screen runs at the "
                 "standard 70.086 Hz\n")


def refresh(work):
    for args, env, want, note in (
            ([], {}, 70.086, ""),
            (["--refresh", "60"], {}, 60.0, ""),
            (["--refresh=screen"], {"SDL_RENDER_VSYNC": "0"}, 70.086, NO_VSYNC_NOTE)):
        rate, said = frame_rate(work, args, env)
        if abs(rate - want) > want * 0.03:
            ds.fail(f"trilumod {args} ran {rate:.2f} frames a second, not {want}")
        if said != note:
            ds.fail(f"trilumod {args}: the error stream said {said!r}")
        print(f"ok: refresh {args} {env}: {rate:.2f} frames a second")
    # With vsync asked for, SDL paces the virtual server's presents by a timer of its own:
    # the demo follows that pace, or says that it cannot and keeps the standard rate.
    rate, said = frame_rate(work, ["--refresh", "screen"], {})
    if said == NO_VSYNC_NOTE:
        if abs(rate - 70.086) > 70.086 * 0.03:
            ds.fail(f"--refresh screen fell back, yet ran {rate:.2f} frames a second")
    elif said or not 30 <= rate <= 68:
        ds.fail(f"--refresh screen ran {rate:.2f} frames a second and said {said!r}")
    print(f"ok: refresh --refresh screen on the virtual server: {rate:.2f} frames a second"
          f"{' (no usable vsync)' if said else ''}")


def main():
    work = tempfile.mkdtemp()
    try:
        for name in sys.argv[1:]:
            globals()[name](work)
            shutil.rmtree(work, ignore_errors=True)
            os.mkdir(work)
    finally:
        for root, dirs, _ in os.walk(work):
            for d in dirs:
                os.chmod(os.path.join(root, d), stat.S_IRWXU)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
