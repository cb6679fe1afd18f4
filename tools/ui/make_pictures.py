#!/usr/bin/env python3
"""Draws the game's small pictures as PNG files under resources/textures and
lists them in picture lists under resources/settings: the country flags
(simple patterns in each country's colours, named by lower-case country code,
entry 135 the flag of no country), the level themes' button pictures and the
difficulty badges. Run from anywhere; the files are committed."""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


class Picture:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(colour) for _ in range(w * h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                self.px[y * self.w + x] = list(c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def star(self, cx, cy, r, c):
        # A five-pointed star: inside when the point lies within the polygon of ten corners.
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.42
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def polygon(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 2):
            for x in range(int(min(xs)), int(max(xs)) + 2):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def write(self, path):
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(png)


def inside(pts, x, y):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def picture_list(path, entries):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": "PictureListSO", "fields": {"pictures": [{"name": n, "file": p} for n, p in entries]}}, f,
                  ensure_ascii=False, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- flags

W, H = 48, 32
R, WH, B, G, Y, K, O, SKY, GR = ("#CE1126", "#FFFFFF", "#0033A0", "#009A44", "#FCD116", "#000000", "#FF8200",
                                 "#75AADB", "#8C96A8")

# code: (pattern, colours[, emblem]) -- patterns: h (horizontal bands), v (vertical bands), nordic (a cross
# shifted to the hoist), disc (a centred disc on a field), canton (bands with a corner block), diag (a diagonal
# split), star (a field with a star), tri (bands with a hoist triangle).
FLAGS = {
    "ad": ("v", [B, Y, R]), "ae": ("tri", [G, WH, K, R]), "af": ("v", [K, R, G]), "al": ("star", [R, K]),
    "am": ("h", [R, B, O]), "ao": ("h", [R, K]), "ar": ("h", [SKY, WH, SKY]), "at": ("h", [R, WH, R]),
    "au": ("canton", [B, B, R]), "az": ("h", [SKY, R, G]), "ba": ("diag", [B, Y]), "bd": ("disc", [G, R]),
    "be": ("v", [K, Y, R]), "bf": ("h", [R, G]), "bg": ("h", [WH, G, R]), "bh": ("tri", [R, WH]),
    "bo": ("h", [R, Y, G]), "br": ("disc", [G, Y]), "bs": ("tri", [SKY, Y, SKY, K]), "bt": ("diag", [Y, O]),
    "bw": ("h", [SKY, K, SKY]), "by": ("h", [R, R, G]), "ca": ("v", [R, WH, R]), "cd": ("diag", [SKY, R]),
    "cf": ("h", [B, WH, G, Y]), "cg": ("diag", [G, Y]), "ch": ("cross", [R, WH]), "ci": ("v", [O, WH, G]),
    "cl": ("canton", [WH, R, B]), "cm": ("v", [G, R, Y]), "cn": ("star", [R, Y]), "co": ("h", [Y, Y, B, R]),
    "cr": ("h", [B, WH, R, R, WH, B]), "cu": ("tri", [B, WH, B, WH, B, R]), "cy": ("disc", [WH, O]),
    "cz": ("tri", [WH, R, B]), "de": ("h", [K, R, Y]), "dk": ("nordic", [R, WH]), "do": ("cross", [B, WH]),
    "dz": ("v", [G, WH]), "ec": ("h", [Y, Y, B, R]), "ee": ("h", [B, K, WH]), "eg": ("h", [R, WH, K]),
    "es": ("h", [R, Y, Y, R]), "et": ("h", [G, Y, R]), "fi": ("nordic", [WH, B]), "fj": ("canton", [SKY, SKY, B]),
    "fr": ("v", [B, WH, R]), "ga": ("h", [G, Y, B]), "gb": ("cross", [B, R]), "ge": ("cross", [WH, R]),
    "gh": ("h", [R, Y, G]), "gm": ("h", [R, B, G]), "gn": ("v", [R, Y, G]), "gr": ("h", [B, WH, B, WH, B]),
    "gt": ("v", [SKY, WH, SKY]), "hk": ("star", [R, WH]), "hn": ("h", [B, WH, B]), "hr": ("h", [R, WH, B]),
    "ht": ("h", [B, R]), "hu": ("h", [R, WH, G]), "id": ("h", [R, WH]), "ie": ("v", [G, WH, O]),
    "il": ("h", [WH, B, WH]), "in": ("h", [O, WH, G]), "iq": ("h", [R, WH, K]), "ir": ("h", [G, WH, R]),
    "is": ("nordic", [B, R]), "it": ("v", [G, WH, R]), "jm": ("diag", [G, Y]), "jo": ("tri", [K, WH, G, R]),
    "jp": ("disc", [WH, R]), "ke": ("h", [K, R, G]), "kg": ("disc", [R, Y]), "kh": ("h", [B, R, R, B]),
    "kp": ("h", [B, R, R, B]), "kr": ("disc", [WH, B]), "kw": ("tri", [G, WH, R, K]), "kz": ("disc", [SKY, Y]),
    "la": ("disc", [B, WH]), "lb": ("h", [R, WH, R]), "lk": ("v", [O, Y, R]), "lt": ("h", [Y, G, R]),
    "lu": ("h", [R, WH, SKY]), "lv": ("h", [R, WH, R]), "ly": ("h", [R, K, G]), "ma": ("star", [R, G]),
    "md": ("v", [B, Y, R]), "me": ("h", [R, Y, R]), "mg": ("tri", [WH, R, G]), "mk": ("disc", [R, Y]),
    "ml": ("v", [G, Y, R]), "mm": ("h", [Y, G, R]), "mn": ("v", [R, B, R]), "mo": ("star", [G, Y]),
    "mt": ("v", [WH, R]), "mu": ("h", [R, B, Y, G]), "mv": ("disc", [R, G]), "mx": ("v", [G, WH, R]),
    "my": ("canton", [R, WH, B]), "mz": ("tri", [G, K, Y, R]), "na": ("diag", [B, G]), "ne": ("h", [O, WH, G]),
    "ng": ("v", [G, WH, G]), "ni": ("h", [B, WH, B]), "nl": ("h", [R, WH, B]), "no": ("nordic", [R, B]),
    "np": ("tri", [R, R, B]), "nz": ("canton", [B, B, R]), "om": ("h", [WH, R, G]), "pa": ("cross", [WH, R]),
    "pe": ("v", [R, WH, R]), "pg": ("diag", [K, R]), "ph": ("tri", [B, R, WH]), "pk": ("v", [WH, G, G, G]),
    "pl": ("h", [WH, R]), "pr": ("tri", [R, WH, R, WH, R, B]), "ps": ("tri", [K, WH, G, R]),
    "pt": ("v", [G, R, R]), "py": ("h", [R, WH, B]), "qa": ("v", [WH, "#8A1538", "#8A1538"]),
    "ro": ("v", [B, Y, R]), "rs": ("h", [R, B, WH]), "ru": ("h", [WH, B, R]), "rw": ("h", [SKY, SKY, Y, G]),
    "sa": ("star", [G, WH]), "sd": ("tri", [R, WH, K, G]), "se": ("nordic", [B, Y]), "sg": ("h", [R, WH]),
    "si": ("h", [WH, B, R]), "sk": ("h", [WH, B, R]), "sn": ("v", [G, Y, R]), "so": ("star", [SKY, WH]),
    "sv": ("h", [B, WH, B]), "sy": ("h", [R, WH, K]), "th": ("h", [R, WH, B, B, WH, R]), "tj": ("h", [R, WH, G]),
    "tn": ("disc", [R, WH]), "tr": ("star", [R, WH]), "tt": ("diag", [R, K]), "tw": ("canton", [R, R, B]),
    "tz": ("diag", [G, B]), "ua": ("h", [B, Y]), "ug": ("h", [K, Y, R, K, Y, R]), "us": ("canton", [R, WH, B]),
    "uy": ("h", [WH, B, WH, B, WH]), "uz": ("h", [SKY, WH, G]), "ve": ("h", [Y, B, R]), "vn": ("star", [R, Y]),
    "ye": ("h", [R, WH, K]), "za": ("tri", [R, WH, B, G]), "zm": ("v", [G, G, R, K, O]), "zw": ("h", [G, Y, R, K]),
}
FALLBACK = "xx"
FALLBACK_INDEX = 135


def draw_flag(pattern, colours):
    p = Picture(W, H, rgb(colours[0]))
    c = [rgb(x) for x in colours]
    if pattern == "h":
        n = len(c)
        for i, col in enumerate(c):
            p.rect(0, H * i / n, W, H * (i + 1) / n, col)
    elif pattern == "v":
        n = len(c)
        for i, col in enumerate(c):
            p.rect(W * i / n, 0, W * (i + 1) / n, H, col)
    elif pattern == "nordic":
        p.rect(0, 0, W, H, c[0])
        p.rect(14, 0, 21, H, c[1])
        p.rect(0, 13, W, 19, c[1])
    elif pattern == "cross":
        p.rect(0, 0, W, H, c[0])
        p.rect(20, 0, 28, H, c[1])
        p.rect(0, 12, W, 20, c[1])
    elif pattern == "disc":
        p.rect(0, 0, W, H, c[0])
        p.disc(W / 2, H / 2, 9, c[1])
    elif pattern == "star":
        p.rect(0, 0, W, H, c[0])
        p.star(W / 2, H / 2, 10, c[1])
    elif pattern == "diag":
        p.rect(0, 0, W, H, c[0])
        p.polygon([(W, 0), (W, H), (0, H)], c[1])
    elif pattern == "canton":
        for i in range(7):
            p.rect(0, H * i / 7, W, H * (i + 1) / 7, c[0] if i % 2 == 0 else c[1])
        p.rect(0, 0, 22, 16, c[2])
    elif pattern == "tri":
        bands = c[1:-1] if len(c) > 2 else c[1:]
        n = max(1, len(bands))
        for i, col in enumerate(bands):
            p.rect(0, H * i / n, W, H * (i + 1) / n, col)
        p.polygon([(0, 0), (18, H / 2), (0, H)], c[-1] if len(c) > 2 else c[0])
    else:
        raise ValueError(pattern)
    # A thin dark frame keeps white flags visible on light panels.
    frame = (0, 0, 0, 90)
    p.rect(0, 0, W, 1, frame)
    p.rect(0, H - 1, W, H, frame)
    p.rect(0, 0, 1, H, frame)
    p.rect(W - 1, 0, W, H, frame)
    return p


def write_flags():
    codes = sorted(FLAGS)
    assert len(codes) >= FALLBACK_INDEX, len(codes)
    names = codes[:FALLBACK_INDEX] + [FALLBACK] + codes[FALLBACK_INDEX:]
    entries = []
    for code in names:
        if code == FALLBACK:
            p = Picture(W, H, rgb(GR))
            p.rect(18, 6, 30, 10, rgb(WH))
            p.rect(26, 10, 30, 17, rgb(WH))
            p.rect(20, 15, 28, 19, rgb(WH))
            p.rect(22, 22, 26, 26, rgb(WH))
        else:
            p = draw_flag(*FLAGS[code])
        file = "textures/flags/" + code + ".png"
        p.write(file)
        entries.append((code, file))
    picture_list("settings/FlagPictures.json", entries)


# ---------------------------------------------------------------- level themes

THEMES = [
    # name, sky top, sky bottom, ground, sun
    ("Arizona", "#F2A65A", "#FBD38D", "#B5651D", "#FFF3B0"),
    ("Port", "#5DADE2", "#AED6F1", "#34495E", "#FFFFFF"),
    ("LA", "#FF7E5F", "#FEB47B", "#5D4157", "#FFE29A"),
    ("City", "#2C3E50", "#4CA1AF", "#1C2833", "#F7DC6F"),
    ("Arizona_Road", "#E67E22", "#F5CBA7", "#6E2C00", "#FDEBD0"),
    ("Beach", "#48C9B0", "#A3E4D7", "#F7DC6F", "#FFFFFF"),
    ("Industrial", "#7F8C8D", "#BDC3C7", "#4D5656", "#F5B041"),
    ("Rocky_Mountains", "#85C1E9", "#D6EAF8", "#F8F9F9", "#FFFFFF"),
    ("Ancient_Ruins", "#A9CCE3", "#F9E79F", "#9A7D0A", "#FFFFFF"),
    ("SkyFleet", "#1B4F72", "#5DADE2", "#D5D8DC", "#FFFFFF"),
    ("Ocean", "#2E86C1", "#85C1E9", "#1A5276", "#FFFFFF"),
    ("Spanish_Town", "#F5B041", "#FAD7A0", "#A04000", "#FFFFFF"),
    ("Spanish_Countryside", "#58D68D", "#ABEBC6", "#7D6608", "#FFF9C4"),
]


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def draw_theme(size, sky_top, sky_bottom, ground, sun, index):
    p = Picture(size, size)
    top, bottom, g, s = rgb(sky_top), rgb(sky_bottom), rgb(ground), rgb(sun)
    horizon = size * 0.62
    for y in range(size):
        col = mix(top, bottom, min(1.0, y / horizon)) if y < horizon else mix(g, (0, 0, 0), (y - horizon) / size)
        p.rect(0, y, size, y + 1, col)
    p.disc(size * (0.25 + 0.05 * (index % 5)), size * 0.3, size * 0.11, s)
    # Hills of the ground's colour along the horizon, a different rhythm per theme.
    for i in range(4):
        cx = size * (i + 0.5 + 0.13 * (index % 3)) / 3.5
        p.disc(cx, horizon + size * 0.05, size * (0.12 + 0.03 * ((i + index) % 3)), g)
    # The road the cars drive on.
    p.rect(0, size * 0.78, size, size * 0.83, (60, 60, 66, 255))
    return p


def write_themes():
    entries = []
    for i, (name, top, bottom, ground, sun) in enumerate(THEMES):
        for kind, size in (("basic", 128), ("large", 192)):
            file = "textures/themes/" + name + "_" + kind + ".png"
            draw_theme(size, top, bottom, ground, sun, i).write(file)
            entries.append((name + "_" + kind, file))
    default = draw_theme(128, "#566573", "#ABB2B9", "#2C3E50", "#FFFFFF", 0)
    default.write("textures/themes/Default_basic.png")
    draw_theme(192, "#566573", "#ABB2B9", "#2C3E50", "#FFFFFF", 0).write("textures/themes/Default_large.png")
    entries += [("Default_basic", "textures/themes/Default_basic.png"),
                ("Default_large", "textures/themes/Default_large.png")]
    return entries


DIFFICULTIES = [("#2ECC71", 1), ("#58D68D", 2), ("#F4D03F", 3), ("#F5B041", 4), ("#EB984E", 5), ("#E74C3C", 6),
                ("#C0392B", 7), ("#8E44AD", 8)]


def write_difficulties():
    entries = []
    for i, (colour, bars) in enumerate(DIFFICULTIES):
        p = Picture(64, 64)
        p.disc(32, 32, 30, rgb(colour))
        p.disc(32, 32, 25, (34, 48, 74, 255))
        for k in range(bars):
            a = -math.pi / 2 + k * 2 * math.pi / 8
            p.disc(32 + 15 * math.cos(a), 32 + 15 * math.sin(a), 4, rgb(colour))
        file = "textures/difficulty/" + str(i) + ".png"
        p.write(file)
        entries.append(("difficulty_" + str(i), file))
    p = Picture(64, 64)
    p.disc(32, 32, 30, rgb(GR))
    p.write("textures/difficulty/default.png")
    entries.append(("difficulty_default", "textures/difficulty/default.png"))
    return entries


if __name__ == "__main__":
    write_flags()
    picture_list("settings/ui/MenuPictures.json", write_themes() + write_difficulties())
