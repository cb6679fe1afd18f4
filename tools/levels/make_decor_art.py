#!/usr/bin/env python3
"""Writes the pictures and materials of the level decor and the trains:
resources/textures/decor/*.png (river water, a lightning bolt with a clear
background) and resources/materials/decor/*.json.

    python3 tools/levels/make_decor_art.py [--check]
"""
import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
from make_sky import png, rgb  # noqa: E402

RESOURCES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "resources")


def river_picture(w=128, h=64):
    """Ripples of blue, light crests running across; it tiles both ways."""
    rnd = random.Random(7)
    deep, crest = rgb("#1F5E96"), rgb("#8CC8F0")
    waves = [(rnd.randint(1, 4), rnd.randint(1, 3), rnd.random() * math.tau) for _ in range(5)]
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            v = sum(math.sin(math.tau * (kx * x / w + ky * y / h) + p) for kx, ky, p in waves) / len(waves)
            t = max(0.0, v) ** 2 * 1.6
            c = [int(deep[i] + (crest[i] - deep[i]) * min(1.0, t)) for i in range(3)]
            row += bytes(c + [235])
        rows.append(bytes(row))
    return png(w, h, rows)


def lightning_picture(w=64, h=256):
    """A jagged bright bolt down the middle on a clear background; it tiles up and down."""
    rnd = random.Random(11)
    xs = []
    x = w / 2
    for y in range(h):
        if y % 16 == 0:
            x = w / 2 + rnd.uniform(-w * 0.28, w * 0.28)
        xs.append(x)
    # ease the path between its corners, ending where it started
    path = []
    for y in range(h):
        a = xs[(y // 16) * 16]
        b = xs[((y // 16 + 1) * 16) % h] if (y // 16 + 1) * 16 < h else xs[0]
        t = (y % 16) / 16
        path.append(a + (b - a) * t)
    rows = []
    core, glow = rgb("#FFFFFF"), rgb("#9FC8FF")
    for y in range(h):
        row = bytearray()
        for x in range(w):
            d = abs(x + 0.5 - path[y])
            if d < 1.6:
                row += bytes(core + [255])
            elif d < 7:
                a = int(220 * (1 - (d - 1.6) / 5.4))
                row += bytes(glow + [a])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return png(w, h, rows)


def material(name, **fields):
    f = {"name": name, "color": "#FFFFFF"}
    f.update(fields)
    return json.dumps({"type": "Material", "fields": f}, indent=2) + "\n"


def outputs():
    tex = os.path.join(RESOURCES, "textures", "decor")
    mat = os.path.join(RESOURCES, "materials", "decor")
    return {
        os.path.join(tex, "River.png"): river_picture(),
        os.path.join(tex, "Lightning.png"): lightning_picture(),
        os.path.join(mat, "River.json"): material("River", transparent=True, renderQueue=3000, mainTextureScale=[8, 1]),
        os.path.join(mat, "Lightning.json"): material("Lightning", unlit=True, transparent=True, fog=False,
                                                      doubleSided=True, renderQueue=3100),
        os.path.join(mat, "TrainEngine.json"): material("TrainEngine", color="#C8412E"),
        os.path.join(mat, "TrainWagon.json"): material("TrainWagon", color="#3C5A78"),
        os.path.join(mat, "Rails.json"): material("Rails", color="#4A4440"),
        os.path.join(mat, "Pump.json"): material("Pump", color="#2C2C30"),
        os.path.join(mat, "Ring.json"): material("Ring", color="#FFB43C", unlit=True),
        os.path.join(mat, "Cloud.json"): material("Cloud", color="#F4F6FAE0", transparent=True, unlit=True),
        os.path.join(mat, "Flag.json"): material("Flag", color="#E8D040"),
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    differ = []
    for path, data in outputs().items():
        blob = data.encode() if isinstance(data, str) else data
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == blob:
            continue
        differ.append(path)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(blob)
            os.replace(tmp, path)
    if args.check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
