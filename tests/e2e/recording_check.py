"""Decodes the capture tool's GIF and video again with ffmpeg and checks them against the
dump of the same run: pixels, frame count and timing, sound length."""
import json
import struct
import subprocess
import sys

RECORD = 64772
DOT_CLOCK, DOTS_PER_FRAME, RATE = 25175000, 800 * 449, 48000
W, LINES, OUT_W, OUT_H = 320, 400, 640, 480


def fail(msg):
    sys.exit("recording check: " + msg)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def probe(path, *what):
    return json.loads(run("ffprobe", "-v", "error", "-of", "json", *what, path))


def records(path):
    data = open(path, "rb").read()
    return [data[i:i + RECORD] for i in range(0, len(data), RECORD)]


def scanout(rec):
    """What the display shows, 0xRRGGBB per scan-line pixel; None where the dump lacks the
    memory (offsets from 64,000 on)."""
    dac = [rec[64000 + 3 * i:64003 + 3 * i] for i in range(256)]
    c8 = lambda v: (v << 2) | (v >> 4)
    rgb = [c8(r) << 16 | c8(g) << 8 | c8(b) for r, g, b in dac]
    start, lc = struct.unpack("<HH", rec[64768:])
    out = []
    for s in range(LINES):
        row = start * 4 + (s // 2) * W if s <= lc else ((s - lc - 1) // 2) * W
        for x in range(W):
            at = (row + x) & 0xFFFF
            out.append(rgb[rec[at]] if at < 64000 else None)
    return out


def row_weights():
    rows = []
    for y in range(OUT_H):
        top, bottom = y * 400.0 / OUT_H, (y + 1) * 400.0 / OUT_H
        s, ws = int(top), []
        while s < bottom and s < LINES:
            ws.append((s, min(s + 1, bottom) - max(s, top)))
            s += 1
        rows.append((ws, bottom - top))
    return rows


ROWS = row_weights()


def scaled(scan):
    """The 640x480 picture: columns doubled, scan lines area-averaged; None if unknown."""
    out = []
    for ws, span in ROWS:
        for x in range(OUT_W):
            px = [scan[s * W + x // 2] for s, _ in ws]
            if None in px:
                out.append(None)
                continue
            acc = [sum(w * ((p >> sh) & 255) for (_, w), p in zip(ws, px)) for sh in (16, 8, 0)]
            out.append(tuple(int(a / span + 0.5) for a in acc))
    return out


def compare(name, decoded, expected, tolerance):
    known = 0
    for i, want in enumerate(expected):
        if want is None:
            continue
        known += 1
        got = decoded[3 * i:3 * i + 3]
        if max(abs(a - b) for a, b in zip(got, want)) > tolerance:
            fail(f"{name}: pixel {i} is {tuple(got)}, expected {want}")
    if known < len(expected) // 2:
        fail(f"{name}: too little of the picture is known from the dump")


def rgb_triples(scan):
    return [None if p is None else (p >> 16, (p >> 8) & 255, p & 255) for p in scan]


def sample_frames(n):
    return sorted({2, 3, n // 2, n - 1, n})


def check_video(path, recs):
    n = len(recs)
    info = probe(path, "-show_streams")["streams"]
    video = next(s for s in info if s["codec_type"] == "video")
    audio = next(s for s in info if s["codec_type"] == "audio")
    if (video["codec_name"], video["width"], video["height"]) != ("ffv1", W, LINES):
        fail(f"video stream is {video['codec_name']} {video['width']}x{video['height']}")
    if video["sample_aspect_ratio"] != "5:3":
        fail("the video's pixels are not 5:3")
    num, den = map(int, video["r_frame_rate"].split("/"))
    if abs(num / den - DOT_CLOCK / DOTS_PER_FRAME) > 1e-3:
        fail(f"frame rate {num}/{den}")
    if (audio["codec_name"], int(audio["sample_rate"]), audio["channels"]) != ("pcm_s16le", RATE, 1):
        fail("audio stream is not 48,000 Hz mono PCM")
    times = [float(p["pts_time"]) for p in probe(path, "-select_streams", "v", "-show_entries",
                                                  "packet=pts_time")["packets"]]
    if len(times) != n:
        fail(f"video has {len(times)} frames, the dump {n}")
    for k, t in enumerate(times):
        if abs(t - k * DOTS_PER_FRAME / DOT_CLOCK) > 0.001:
            fail(f"video frame {k + 1} at {t} s")
    sound = run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-f", "s16le", "-")
    if len(sound) // 2 != n * DOTS_PER_FRAME * RATE // DOT_CLOCK:
        fail(f"sound has {len(sound) // 2} samples for {n} frames")
    pictures = run("ffmpeg", "-v", "error", "-i", path, "-map", "0:v", "-f", "rawvideo",
                   "-pix_fmt", "rgb24", "-")
    size = W * LINES * 3
    for k in sample_frames(n):
        decoded = pictures[(k - 1) * size:k * size]
        compare(f"video frame {k}", decoded, rgb_triples(scanout(recs[k - 1])), 0)


END_FADE = RATE // 100


def check_sound_sync(video_path, wav_path, n):
    """The video's sound is the run's recording (the WAV, from power-on) from the moment of
    the first frame on: a retrace start. Each ends with its own 10 ms fade."""
    video = run("ffmpeg", "-v", "error", "-i", video_path, "-map", "0:a", "-f", "s16le", "-")
    wav = open(wav_path, "rb").read()[44:]
    if not any(wav):
        fail("the run is silent: nothing to check the sound's timing with")
    for f in range(n):
        start = (f * DOTS_PER_FRAME + 412 * 800) * RATE // DOT_CLOCK
        overlap = min(len(video), len(wav) - 2 * start) - 2 * END_FADE
        if overlap > 0 and video[:overlap] == wav[2 * start:2 * start + overlap]:
            return
    fail("the video's sound does not follow the recording from a retrace on")


def centiseconds(frames):
    return (frames * DOTS_PER_FRAME * 100 + DOT_CLOCK // 2) // DOT_CLOCK


def gif_frames(path, every, n):
    """The dump frame each GIF picture shows, checking the delays on the way."""
    frames = probe(path, "-show_entries", "packet=pts,duration")["packets"]
    start_of = {centiseconds(k - every): k for k in range(every, n + 1, every)}
    shown = []
    for p in frames:
        if int(p["duration"]) < 2:
            fail(f"GIF delay {p['duration']} is too short for viewers")
        if int(p["pts"]) not in start_of:
            fail(f"GIF picture at {p['pts']} cs starts between frames")
        shown.append(start_of[int(p["pts"])])
    end = int(frames[-1]["pts"]) + int(frames[-1]["duration"])
    if end != centiseconds(n - n % every):
        fail(f"GIF lasts {end} cs")
    return shown


def check_gif(path, recs, every):
    shown = gif_frames(path, every, len(recs))
    pictures = run("ffmpeg", "-v", "error", "-i", path, "-fps_mode", "passthrough",
                   "-f", "rawvideo", "-pix_fmt", "rgb24", "-")
    size = OUT_W * OUT_H * 3
    if len(pictures) != size * len(shown):
        fail("GIF pictures and timestamps disagree")
    for i in sorted({1, len(shown) // 2, len(shown) - 1}):
        k = shown[i]
        compare(f"GIF frame {k}", pictures[i * size:(i + 1) * size], scaled(scanout(recs[k - 1])), 1)


def main():
    work, every = sys.argv[1], int(sys.argv[2])
    recs = records(work + "/dump.bin")
    check_video(work + "/video.mkv", recs)
    check_gif(work + "/anim.gif", recs, every)
    check_sound_sync(work + "/video.mkv", work + "/sound.wav", len(recs))
    gif_frames(work + "/every1.gif", 1, len(recs))


if __name__ == "__main__":
    main()
