"""Decodes the capture tool's MP4 or WebM again with ffmpeg and checks it against the dump and
the WAV of the same run: codecs, size, frame rate and count, pictures, sound length and level."""
import array
import math
import sys

from recording_check import DOT_CLOCK, DOTS_PER_FRAME, LINES, RATE, W, fail, probe, records, run, scanout

CODECS = {"mp4": ("h264", "aac"), "webm": ("vp9", "opus")}
AAC_FRAME = 1024   # the last AAC frame is padded to its full length


def check_streams(path, kind, width, height, n):
    streams = probe(path, "-show_streams")["streams"]
    video = next(s for s in streams if s["codec_type"] == "video")
    audio = next(s for s in streams if s["codec_type"] == "audio")
    want_video, want_audio = CODECS[kind]
    got = (video["codec_name"], video["width"], video["height"], video["pix_fmt"])
    if got != (want_video, width, height, "yuv420p"):
        fail(f"video stream is {got}")
    if video.get("sample_aspect_ratio", "1:1") not in ("1:1", "0:1"):
        fail(f"pixels are not square: {video['sample_aspect_ratio']}")
    num, den = map(int, video["r_frame_rate"].split("/"))
    if abs(num / den - DOT_CLOCK / DOTS_PER_FRAME) > 0.01:
        fail(f"frame rate {num}/{den}")
    if (audio["codec_name"], int(audio["sample_rate"]), audio["channels"]) != (want_audio, RATE, 1):
        fail(f"audio stream is {audio['codec_name']} {audio['sample_rate']} Hz")
    packets = probe(path, "-select_streams", "v", "-show_entries", "packet=pts_time")["packets"]
    if len(packets) != n:
        fail(f"video has {len(packets)} frames, the dump {n}")


def decode(path, frames, pix_fmt, filters=""):
    """The pictures of the given frames (counting from 1), decoded to pix_fmt."""
    pick = "select='%s'" % "+".join("eq(n,%d)" % (k - 1) for k in frames)
    return run("ffmpeg", "-v", "error", "-i", path, "-map", "0:v", "-fps_mode", "passthrough",
               "-vf", pick + filters, "-f", "rawvideo", "-pix_fmt", pix_fmt, "-")


def bt709(rgb):
    """Y' (0 to 1), Cb and Cr (-0.5 to 0.5) of an 8-bit RGB colour."""
    r, g, b = (c / 255 for c in rgb)
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    return y, (b - y) / 1.8556, (r - y) / 1.5748


def check_luma(frame, decoded, scan):
    """Averaged back to 320 x 400, the luma matches every pixel up to the codec's loss."""
    errors = sorted(abs(decoded[i] - 255 * bt709(rgb(p))[0]) for i, p in enumerate(scan) if p is not None)
    mean, high = sum(errors) / len(errors), errors[len(errors) * 98 // 100]
    if mean > 2 or high > 24:
        fail(f"frame {frame}: luma error {mean:.1f} on average, {high:.0f} at the 98th percentile")


def check_colour(frame, planes, scan, width, height):
    """Where the four screen pixels of a chroma sample show one scan-line pixel, the sample
    is that pixel's Cb and Cr (limited range: 128 + 224 x), up to the codec's loss. Only the
    pixels that are not black are looked at: they are the few that carry colour."""
    cb_plane, cr_plane = width * height, width * height * 5 // 4
    source = lambda x, y: (y * LINES // height) * W + x * W // width
    errors = []
    for v in range(height // 2):
        for u in range(width // 2):
            at = {source(2 * u + dx, 2 * v + dy) for dx in (0, 1) for dy in (0, 1)}
            p = scan[at.pop()] if len(at) == 1 else None
            if not p:
                continue
            _, cb, cr = bt709(rgb(p))
            i = v * (width // 2) + u
            errors.append(max(abs(planes[cb_plane + i] - (128 + 224 * cb)),
                              abs(planes[cr_plane + i] - (128 + 224 * cr))))
    if not errors:
        return
    errors.sort()
    mean, high = sum(errors) / len(errors), errors[len(errors) * 95 // 100]
    if mean > 12 or high > 32:
        fail(f"frame {frame}: colour error {mean:.1f} on average, {high:.0f} at the 95th percentile")


def rgb(p):
    return p >> 16, (p >> 8) & 255, p & 255


def check_pictures(path, recs, width, height):
    """Each scan-line pixel is a block of width/320 x height/400 screen pixels."""
    frames = sorted({2, len(recs) // 2, len(recs)})
    lumas = decode(path, frames, "gray", ",extractplanes=y,scale=%d:%d:flags=area" % (W, LINES))
    planes = decode(path, frames, "yuv420p")
    size = width * height * 3 // 2
    for n, k in enumerate(frames):
        scan = scanout(recs[k - 1])
        check_luma(k, lumas[n * W * LINES:(n + 1) * W * LINES], scan)
        check_colour(k, planes[n * size:(n + 1) * size], scan, width, height)


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def check_sound(path, kind, wav_path, n):
    sound = array.array("h", run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-f", "s16le", "-"))
    want = n * DOTS_PER_FRAME * RATE // DOT_CLOCK
    slack = AAC_FRAME if kind == "mp4" else 0
    if not want - 1 <= len(sound) <= want + slack:
        fail(f"sound has {len(sound)} samples for {n} frames ({want})")
    wav = array.array("h", open(wav_path, "rb").read()[44:])
    heard, recorded = rms(sound[:want]), rms(wav[len(wav) - want:])
    if recorded < 100 or abs(heard - recorded) > 0.2 * recorded:
        fail(f"sound level {heard:.0f}, the recording's {recorded:.0f}")


def main():
    path, dump, wav, width, height = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
    kind = path.rsplit(".", 1)[1]
    recs = records(dump)
    check_streams(path, kind, width, height, len(recs))
    check_pictures(path, recs, width, height)
    check_sound(path, kind, wav, len(recs))


main()
