#!/usr/bin/env python3
"""The window shows the refresh as the README describes it, pixel for pixel: a real program
under Xvfb is frozen (SIGSTOP) with a picture in its window, an X screenshot of the window is
taken, and it must equal one of the refreshes the capture tool records of the same run (its
lossless video of the 320x400 scan lines), letterboxed to 4:3 and scaled as documented: each
scan-line pixel made kx x ky by the smallest whole factors that reach the picture's size, then
one linear scale to that size (OpenGL's linear filter: texel centres at half-integers, the two
nearest mixed by distance, the edge texel past the edge), black bars around it.

usage: window_pixels.py --program P --capture C --data DIR --work DIR SIZE...
SIZE: full (the screen), WxH (a window of that size: --scale 2, then resized)
"""
import argparse
import os
import signal
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Session, fail, find_window, screen_size, window_geometry  # noqa: E402

FRAMES = 700  # the recorded refreshes: ten seconds from the title page's key
W, H = 320, 400


def record(capture, data, work):
    """The run's first FRAMES refreshes as 320x400 RGB, from the capture tool's video."""
    video, raw = os.path.join(work, "run.mkv"), os.path.join(work, "run.rgb")
    subprocess.run([capture, "--data", data, "--frames", str(FRAMES), "--video", video],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", video, "-an", "-f", "rawvideo",
                    "-pix_fmt", "rgb24", raw], check=True)
    return np.memmap(raw, dtype=np.uint8, mode="r").reshape(-1, H, W, 3)


def xwd_image(wid):
    """The window's pixels as an h x w x 3 array (a 32-bit X screenshot, xwd format)."""
    data = subprocess.run(["xwd", "-id", wid, "-silent"], capture_output=True, check=True).stdout
    header = np.frombuffer(data[:100], dtype=">u4")
    size, width, height, byte_order, bpp, line, ncolors = (int(header[i]) for i in (0, 4, 5, 7, 11, 12, 19))
    if bpp != 32:
        fail(f"screenshot has {bpp} bits per pixel, expected 32")
    px = np.frombuffer(data[size + 12 * ncolors:][:line * height], dtype="<u4" if byte_order == 0 else ">u4")
    px = px.reshape(height, line // 4)[:, :width]
    return np.stack([(px >> 16) & 255, (px >> 8) & 255, px & 255], axis=-1).astype(np.uint8)


def letterbox(w, h):
    pw, ph = (h * 4 // 3, h) if w * 3 > h * 4 else (w, w * 3 // 4)
    return (w - pw) // 2, (h - ph) // 2, pw, ph


def linear_taps(n_out, n_src):
    """For each output pixel: the two scanout pixels the linear scale of the prescaled picture
    mixes, and the weight of the second."""
    k = -(-n_out // n_src)  # the smallest whole factor that reaches n_out
    u = np.maximum((np.arange(n_out) + 0.5) * n_src * k / n_out - 0.5, 0)
    p = np.floor(u).astype(int)
    last = n_src * k - 1
    return np.minimum(p, last) // k, np.minimum(p + 1, last) // k, u - p


def expected(frame, w, h):
    """The picture for a window of w x h (float RGB) and where it is exactly one scanout pixel."""
    x0, y0, pw, ph = letterbox(w, h)
    ca, cb, cw = linear_taps(pw, W)
    ra, rb, rw = linear_taps(ph, H)
    f = frame.astype(np.float64)
    rows = f[ra] * (1 - rw)[:, None, None] + f[rb] * rw[:, None, None]
    pic = rows[:, ca] * (1 - cw)[None, :, None] + rows[:, cb] * cw[None, :, None]
    out = np.zeros((h, w, 3))
    out[y0:y0 + ph, x0:x0 + pw] = pic
    whole = np.zeros((h, w), dtype=bool)
    whole[y0:y0 + ph, x0:x0 + pw] = ((ra == rb) | (rw == 0))[:, None] & ((ca == cb) | (cw == 0))[None, :]
    return out, whole


def matching_frame(shot, frames):
    """The recorded refresh the screenshot shows, judged where it is one scanout pixel, or
    None."""
    h, w, _ = shot.shape
    _, whole = expected(frames[0], w, h)
    x0, y0, pw, ph = letterbox(w, h)
    ca, _, _ = linear_taps(pw, W)
    ra, _, _ = linear_taps(ph, H)
    ys, xs = np.nonzero(whole)
    seen = shot[ys, xs]
    for i in range(len(frames)):
        if np.array_equal(frames[i][ra[ys - y0], ca[xs - x0]], seen):
            return i
    return None


def mismatch(shot, frames):
    """What is wrong with the screenshot (None if nothing), and the refresh it shows."""
    h, w, _ = shot.shape
    i = matching_frame(shot, frames)
    if i is None:
        return f"the {w}x{h} window shows none of the first {len(frames)} refreshes", None
    want, whole = expected(frames[i], w, h)
    diff = np.abs(shot.astype(np.float64) - want).max(axis=-1)
    # Exact where one scanout pixel is shown (and in the bars); mixed pixels within the
    # rounding of 8-bit filter weights.
    bad = np.argwhere((whole & (diff > 0)) | (diff > 3))
    x0, y0, pw, ph = letterbox(w, h)
    bars = np.ones((h, w), dtype=bool)
    bars[y0:y0 + ph, x0:x0 + pw] = False
    bad = np.concatenate([bad, np.argwhere(bars & (shot.max(axis=-1) > 0))])
    if len(bad):
        y, x = bad[0]
        return (f"{len(bad)} pixels differ, the first at ({x},{y}): {shot[y, x]} where "
                f"refresh {i + 1} shows {want[y, x].round(1)}"), i
    return None, i


def shoot(program, data, size, frames, renderer):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    args = [] if size == "full" else ["--window", "--scale", "2"]
    s = Session([program, *args], data, env)
    try:
        s.wait_for_text("press any key", 30)
        s.type(b"\r")
        find_window(60)
        time.sleep(1.0)  # SDL may make its window anew as it sets up its renderer
        wid = find_window(5)
        want = screen_size() if size == "full" else tuple(int(v) for v in size.split("x"))
        if want != window_geometry(wid):  # on the screen, where xwd sees all of it
            subprocess.run(["xdotool", "windowmove", wid, "0", "0"], check=True)
            subprocess.run(["xdotool", "windowsize", wid, str(want[0]), str(want[1])], check=True)
        label = f"{size} {renderer or 'default'} renderer"
        # A loaded machine may not have drawn the new size yet: a few tries, a second apart.
        for _ in range(3):
            time.sleep(1.5)  # a few dozen refreshes at that size
            wid = find_window(5)
            s.proc.send_signal(signal.SIGSTOP)
            time.sleep(0.3)  # the last present reaches the X server
            shot = xwd_image(wid)
            s.proc.send_signal(signal.SIGCONT)
            if shot.shape[1::-1] != want:
                wrong, i = f"the window is {shot.shape[1]}x{shot.shape[0]}", None
            else:
                wrong, i = mismatch(shot, frames)
            if wrong is None:
                break
        if wrong:
            fail(f"{label}: {wrong}")
        subprocess.run(["xdotool", "key", "--window", wid, "Escape"], check=False)
        s.wait_exit(20)
    finally:
        if s.proc.poll() is None:
            s.proc.kill()
    print(f"ok: {label}: refresh {i + 1}, {shot.shape[1]}x{shot.shape[0]}, every pixel as documented")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--capture", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("sizes", nargs="+")
    a = ap.parse_args()
    frames = record(a.capture, a.data, a.work)
    for renderer in (None, "software"):
        for size in a.sizes:
            shoot(a.program, a.data, size, frames, renderer)


if __name__ == "__main__":
    main()
