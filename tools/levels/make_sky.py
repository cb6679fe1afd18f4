#!/usr/bin/env python3
"""Draws the level themes' sky pictures and writes their materials:

    resources/textures/sky/<Theme>.png         the dome: sky, clouds, far land
    resources/textures/sky/<Theme>_night.png   the same at night (stars, dark land), where a level needs it
    resources/textures/sky/<Theme>_layer.png   the near silhouette strip, transparent above
    resources/textures/sky/Sign.png            the roadside sign's face
    resources/materials/sky/<Theme>.json, <Theme>Layer.json, Sign.json

The dome's picture runs once around it, horizon at mid height (the sphere's
texture rows are linear in height). Everything is drawn from fixed seeds, so
a run writes the same files. Run from anywhere; the files are committed.

    python3 tools/levels/make_sky.py [--check]
"""
import argparse
import json
import math
import os
import random
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import atmosphere  # noqa: E402

RESOURCES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "resources")
SKY_W, SKY_H = 1024, 512
LAYER_W, LAYER_H = 1024, 128


def rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def png(w, h, rows):
    """rows: top row first, each a bytes of RGBA."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---- silhouettes: a height 0..1 per column, wrapping around ------------------

def wave(w, rnd, terms, amp):
    ph = [(k, rnd.random() * math.tau, rnd.uniform(0.4, 1.0)) for k in terms]
    s = sum(a for _, _, a in ph)
    return [amp * (0.5 + 0.5 * sum(a * math.sin(math.tau * k * x / w + p) for k, p, a in ph) / s) for x in range(w)]


def blocks(h, rnd, count, wmin, wmax, hmin, hmax, slope=0):
    w = len(h)
    for _ in range(count):
        x0 = rnd.randrange(w)
        bw = rnd.randint(wmin, wmax)
        bh = rnd.uniform(hmin, hmax)
        for dx in range(-slope, bw + slope):
            edge = min(dx + slope, bw + slope - 1 - dx)
            v = bh if edge >= slope else bh * (edge + 1) / (slope + 1)
            x = (x0 + dx) % w
            h[x] = max(h[x], v)


def spikes(h, rnd, count, width, hmin, hmax):
    w = len(h)
    for _ in range(count):
        x0 = rnd.randrange(w)
        top = rnd.uniform(hmin, hmax)
        for dx in range(-width, width + 1):
            x = (x0 + dx) % w
            h[x] = max(h[x], top * (1 - abs(dx) / (width + 1)))


def crowns(h, rnd, count, rmin, rmax, base_min, base_max):
    """Round tree crowns standing on the land."""
    w = len(h)
    for _ in range(count):
        x0 = rnd.randrange(w)
        r = rnd.uniform(rmin, rmax)
        base = rnd.uniform(base_min, base_max)
        for dx in range(-int(r), int(r) + 1):
            x = (x0 + dx) % w
            h[x] = max(h[x], base + math.sqrt(max(0.0, r * r - dx * dx)) / w * 18)


def silhouette(kind, w, seed):
    rnd = random.Random(seed)
    if kind == "mesas":
        h = wave(w, rnd, (3, 7, 13), 0.25)
        blocks(h, rnd, 9, 40, 140, 0.45, 0.8, slope=14)
    elif kind == "buttes":
        h = wave(w, rnd, (2, 5, 11), 0.2)
        blocks(h, rnd, 14, 15, 60, 0.4, 0.9, slope=8)
    elif kind == "port":
        h = [0.08] * w
        blocks(h, rnd, 16, 30, 90, 0.2, 0.4)
        for _ in range(7):  # cranes: a mast and an arm
            x0 = rnd.randrange(w)
            top = rnd.uniform(0.7, 0.95)
            blocks(h, random.Random(x0), 1, 3, 3, top, top)
            for dx in range(-30, 8):
                x = (x0 + dx) % w
                if abs(dx) > 1:
                    h[x] = max(h[x], top - 0.06) if h[x] < top - 0.1 else h[x]
    elif kind in ("skyline", "skyline_low"):
        h = [0.1] * w
        tall = 0.95 if kind == "skyline" else 0.5
        blocks(h, rnd, 70, 10, 40, 0.2, tall)
        if kind == "skyline_low":
            crowns(h, rnd, 18, 5, 8, 0.35, 0.5)  # palms' heads
    elif kind == "dunes":
        h = wave(w, rnd, (2, 4, 9, 17), 0.45)
        crowns(h, rnd, 10, 6, 10, 0.4, 0.55)  # palms' heads
    elif kind == "factory":
        h = [0.1] * w
        blocks(h, rnd, 30, 30, 90, 0.2, 0.5)
        blocks(h, rnd, 18, 4, 7, 0.6, 1.0)  # chimneys
    elif kind == "peaks":
        h = wave(w, rnd, (2, 3, 7), 0.3)
        spikes(h, rnd, 16, 70, 0.5, 1.0)
    elif kind == "ruins":
        h = wave(w, rnd, (3, 8), 0.15)
        for _ in range(12):
            x0 = rnd.randrange(w)
            top = rnd.uniform(0.4, 0.7)
            for c in range(rnd.randint(3, 7)):
                blocks(h, random.Random(x0 * 31 + c), 1, 5, 5, top * rnd.uniform(0.5, 1.0), top)
                for dx in range(5):
                    x = (x0 + c * 16 + dx) % w
                    h[x] = max(h[x], top * rnd.uniform(0.55, 1.0))
    elif kind == "clouds":
        h = wave(w, rnd, (5, 11, 23, 37), 0.55)
    elif kind == "islands":
        h = [0.02] * w
        blocks(h, rnd, 7, 40, 120, 0.15, 0.4, slope=30)
    elif kind == "town":
        h = wave(w, rnd, (4, 9), 0.18)
        blocks(h, rnd, 60, 12, 30, 0.2, 0.45, slope=4)
        blocks(h, rnd, 5, 6, 8, 0.7, 0.9)  # bell towers
    else:  # fields
        h = wave(w, rnd, (2, 3, 6, 11), 0.5)
        crowns(h, rnd, 40, 4, 9, 0.3, 0.5)  # trees on the hills
    return [max(0.0, min(1.0, v)) for v in h]


def cloud_field(w, hgt, rnd, count):
    """Cloud cover 0..1 per pixel of the upper half, wrapping sideways."""
    cover = [[0.0] * w for _ in range(hgt)]
    for _ in range(count):
        cx, cy = rnd.uniform(0, w), rnd.uniform(0.64, 0.9) * hgt  # low in the sky, where the camera sees them
        for _ in range(rnd.randint(4, 9)):
            bx, by = cx + rnd.uniform(-40, 40), cy + rnd.uniform(-6, 6)
            rx, ry = rnd.uniform(18, 46), rnd.uniform(6, 14)
            for y in range(max(0, int(by - ry)), min(hgt, int(by + ry) + 1)):
                dy = (y - by) / ry
                span = rx * math.sqrt(max(0.0, 1 - dy * dy))
                for x in range(int(bx - span), int(bx + span) + 1):
                    d = abs(x - bx) / max(span, 1)
                    c = cover[y]
                    c[x % w] = min(1.0, c[x % w] + (1 - d * d) * 0.55)
    return cover


def sky_picture(theme, seed, night):
    zenith, horizon = (rgb(c) for c in (atmosphere.NIGHT["sky"] if night else theme["sky"]))
    fog = rgb(theme["fog"][0])
    if night:
        far = rgb(atmosphere.NIGHT["land"])
        ground = mix(far, [0, 0, 0], 0.3)
    else:
        far = mix(rgb(theme["land"][1]), fog, 0.55)
        ground = mix(rgb(theme["land"][2]), fog, 0.35)
    rnd = random.Random(seed)
    land = silhouette(theme["land"][0], SKY_W, seed + 7)
    half = SKY_H // 2
    cover = cloud_field(SKY_W, half, random.Random(seed + 3), theme.get("clouds", 26))
    stars = set()
    if night:
        for _ in range(700):
            stars.add((rnd.randrange(SKY_W), rnd.randrange(half + 20, SKY_H)))
    band = 30  # rows the far land may rise above the horizon
    rows = []
    for r in range(SKY_H):  # top row first
        y = SKY_H - 1 - r  # from the bottom
        row = bytearray()
        for x in range(SKY_W):
            if y < half:
                t = (half - y) / half
                c = mix(ground, mix(ground, [0, 0, 0], 0.5), t * 0.6)
            else:
                up = (y - half) / half
                c = mix(horizon, zenith, 1 - (1 - up) ** 6)  # a hazy band over the horizon
                cl = cover[SKY_H - 1 - y][x] if (SKY_H - 1 - y) < half else 0.0
                if cl > 0:
                    cloud = [70, 80, 100] if night else mix([255, 255, 255], horizon, 0.25)
                    c = mix(c, cloud, min(1.0, cl) * (0.5 if night else 0.85))
                if (x, y) in stars:
                    c = mix(c, [255, 255, 240], rnd.uniform(0.5, 1.0))
                if y - half < land[x] * band:
                    c = far
            row += bytes((int(c[0]), int(c[1]), int(c[2]), 255))
        rows.append(bytes(row))
    return png(SKY_W, SKY_H, rows)


def layer_picture(theme, seed, night):
    near = rgb(theme["land"][2])
    fog = rgb(theme["fog"][0])
    top = mix(near, fog, 0.25)
    if night:
        near, top = [14, 16, 28], [24, 28, 44]
    land = silhouette(theme["land"][0], LAYER_W, seed)
    rows = []
    for r in range(LAYER_H):
        y = LAYER_H - 1 - r
        row = bytearray()
        for x in range(LAYER_W):
            hgt = land[x] * (LAYER_H - 8) + 8
            if y < hgt:
                c = mix(near, top, y / max(hgt, 1))
                a = 255 if y < hgt - 1 else 160
                row += bytes((int(c[0]), int(c[1]), int(c[2]), a))
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    return png(LAYER_W, LAYER_H, rows)


def sign_picture():
    w, h = 128, 64
    rows = []
    for r in range(h):
        y = h - 1 - r
        row = bytearray()
        for x in range(w):
            border = x < 4 or x >= w - 4 or y < 4 or y >= h - 4
            c = [30, 30, 34]
            if not border:
                c = [250, 196, 40]
                # three chevrons pointing right, the way the road goes
                for k in range(3):
                    cx = 30 + k * 32
                    if abs((x - cx) - abs(y - h / 2) * 0.9) < 6 and abs(y - h / 2) < 22:
                        c = [30, 30, 34]
            row += bytes((c[0], c[1], c[2], 255))
        rows.append(bytes(row))
    return png(w, h, rows)


def material(name, texture, **fields):
    # The pictures themselves are set by the backdrop's BackdropPicture.
    del texture
    f = {"name": name, "color": "#FFFFFF"}
    f.update(fields)
    return (json.dumps({"type": "Material", "fields": f}, indent=2) + "\n").encode()


def outputs():
    out = {}
    tex = os.path.join(RESOURCES, "textures", "sky")
    mat = os.path.join(RESOURCES, "materials", "sky")
    for index, theme in sorted(atmosphere.THEMES.items()):
        name = theme["name"]
        seed = 1000 + index * 17
        out[os.path.join(tex, name + ".png")] = sky_picture(theme, seed, False)
        if index in atmosphere.NIGHT_THEMES:
            out[os.path.join(tex, name + "_night.png")] = sky_picture(theme, seed, True)
        out[os.path.join(tex, name + "_layer.png")] = layer_picture(theme, seed + 5, False)
        out[os.path.join(mat, name + ".json")] = material(
            name + "Sky", name, unlit=True, fog=False, doubleSided=True,
            mainTextureScale=[atmosphere.SKY_REPEAT, 1],
            floats=[{"name": "_Offset", "value": 0}, {"name": "_LerpValue", "value": 0}])
        if index in atmosphere.NIGHT_THEMES:
            # its own material: the night blend must not reach the theme's other levels
            out[os.path.join(mat, name + "Night.json")] = material(
                name + "NightSky", name, unlit=True, fog=False, doubleSided=True,
                mainTextureScale=[atmosphere.SKY_REPEAT, 1],
                floats=[{"name": "_Offset", "value": 0}, {"name": "_LerpValue", "value": 0}])
        if index in atmosphere.NIGHT_THEMES:
            # the day's haze would light it up at night
            out[os.path.join(mat, name + "NightLayer.json")] = material(
                name + "NightLayer", name + "_layer", transparent=True, fog=False,
                mainTextureScale=[atmosphere.LAYER_REPEAT, 1])
        # lit, so that it darkens with the level's light
        out[os.path.join(mat, name + "Layer.json")] = material(
            name + "Layer", name + "_layer", transparent=True,
            mainTextureScale=[atmosphere.LAYER_REPEAT, 1])
    out[os.path.join(tex, "Sign.png")] = sign_picture()
    out[os.path.join(mat, "Sign.json")] = material("Sign", "Sign", unlit=True, doubleSided=True)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    differ = []
    for path, data in outputs().items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        differ.append(path)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
    if args.check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
