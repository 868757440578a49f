#!/usr/bin/env python3
"""Recomputes the wireframe object of a scripted capture run from the object file and checks
every dump record: each visible end point of each edge holds the object's colour, and no
pixel of that colour lies outside the box of the projected points (the erase left nothing).
Usage: objects_dump_check.py OBJECT_FILE DUMP FRAMES 'F:KEY ...'"""
import math
import sys

RECORD = 64772


def wrap(v, bits):
    v &= (1 << bits) - 1
    return v - (1 << bits) if v >> (bits - 1) else v


def tdiv(a, b):  # signed division truncating toward zero
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def tables():
    fixed = {0: (0, 16383), 30: (8192, 14188), 60: (14188, 8191), 90: (16383, 0),
             120: (14188, -8192), 150: (8192, -14188), 180: (0, -16383), 210: (-8191, -14188),
             240: (-14188, -8191), 270: (-16383, 0), 300: (-14188, 8192), 330: (-8191, 14188)}
    sin = [int(math.sin(g / 180 * math.pi) * 16384) for g in range(360)]
    cos = [int(math.cos(g / 180 * math.pi) * 16384) for g in range(360)]
    for g, (s, c) in fixed.items():
        sin[g], cos[g] = s, c
    return sin, cos


def read_objects(path):
    lines = [l for l in open(path, newline="").read().replace("\r\n", "\n").split("\n")
             if l and l[0] != "%"]
    objs, i = [], 0
    while lines[i][0] != "#":
        i += 1
        pts, edges = [], []
        while lines[i][0] != "#":
            pts.append([int(v) for v in lines[i].split(",")]); i += 1
        i += 1
        while lines[i][0] != "#":
            edges.append([int(v) for v in lines[i].split(",")]); i += 1
        i += 1
        objs.append((pts, edges))
    return objs


class Model:
    def __init__(self, objs):
        self.objs, (self.sin, self.cos) = objs, tables()
        self.on, self.cur, self.zoom = False, 1, 8
        self.grad, self.dgrad, self.sgrad = [0, 0, 0], [2, 5, 2], 0
        self.xs = self.ys = 0
        self.load()

    def load(self):
        self.stage1 = [[wrap(c * 128, 32) for c in p] for p in self.objs[self.cur - 1][0]]

    def turn(self, a, b, g):
        s, c = self.sin[g], self.cos[g]
        return (tdiv(wrap(a * s + b * c, 32), 16384), tdiv(wrap(a * c - b * s, 32), 16384))

    def project(self):
        out = []
        for x, y, z in self.stage1:
            y, z = self.turn(z, y, self.grad[0])
            x, z = self.turn(z, x, self.grad[1])
            x, y = self.turn(y, x, self.grad[2])
            zd = wrap(16300 - z, 16) or 1
            qx, qy = tdiv(wrap(16300 * x, 32), zd), tdiv(wrap(16300 * y, 32), zd)
            out.append((wrap((qx >> self.zoom) + self.xm, 16), wrap((qy >> self.zoom) + self.ym, 16)))
        return out

    def frame(self, key):
        self.xs, self.ys = (self.xs + 5) % 360, (self.ys + 6) % 360
        self.xm, self.ym = 160 + tdiv(self.sin[self.xs], 256), 100 + tdiv(self.sin[self.ys], 256)
        drawn = None
        if self.on:
            drawn = self.project()
            self.grad = [(g + d) % 360 for g, d in zip(self.grad, self.dgrad)]
            self.sgrad = (self.sgrad + 20) % 360
            if self.cur == 3:
                w, stored = self.sin[self.sgrad], self.objs[2][0]
                for p, dy in ((8, tdiv(w, 4) + 2048), (9, tdiv(w, 4) + 2048), (6, tdiv(w, 8)),
                              (7, tdiv(w, 8)), (10, tdiv(w, 8)), (11, tdiv(w, 8))):
                    self.stage1[p - 1][1] = stored[p - 1][1] * 128 - dy
        if key == " ":
            self.on, drawn = not self.on, None
        elif key and "1" <= key <= chr(48 + len(self.objs)):
            self.cur = ord(key) - 48
            self.load()
            drawn = None if self.on else drawn
        elif key in ("+", "-"):
            self.zoom = min(10, self.zoom + 1) if key == "-" else max(6, self.zoom - 1)
        elif key and key in "xyzXYZ":
            k = "xyz".index(key.lower())
            self.dgrad[k] += 1 if key.isupper() else -1
        return drawn


def main():
    objfile, dump, frames, script = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    keys = {}
    for item in script.split():
        f, k = item.split(":", 1)
        keys[int(f)] = " " if k == "space" else k
    model = Model(read_objects(objfile))
    data = open(dump, "rb").read()
    assert len(data) == frames * RECORD, "dump size"
    checked = 0
    for f in range(1, frames):
        drawn = model.frame(keys.get(f))
        video = data[f * RECORD:f * RECORD + 64000]   # record f+1: after frame f
        ours = {k for k in range(16 * 320, 64000) if video[k] == 32}
        if drawn is None:
            assert not ours, f"frame {f}: object pixels while nothing is drawn"
            continue
        edges = model.objs[model.cur - 1][1]
        ends = {drawn[p - 1] for e in edges for p in e}
        for x, y in ends:
            if 0 <= x < 320 and 16 <= y < 200:
                assert video[y * 320 + x] == 32, f"frame {f}: end point ({x},{y}) not drawn"
                checked += 1
        xs, ys = [x for x, _ in ends], [y for _, y in ends]
        for k in ours:
            x, y = k % 320, k // 320
            assert min(xs) <= x <= max(xs) and min(ys) <= y <= max(ys), f"frame {f}: stray ({x},{y})"
    assert checked > 1000, f"only {checked} end points checked"
    print(f"{checked} end points match")


main()
