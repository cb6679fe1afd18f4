"""The endless missions' trick icons, for make_endless.py: one 64 x 64 PNG per trick kind.

Each icon is a white glyph on a clear ground, so that the HUD's active and finished
colours tint it. The glyphs are drawn from a few shapes (discs, rings and their arcs,
polygons, thick lines), sampled 4 x 4 per pixel for soft edges.
"""
import math
import struct
import zlib

SIZE = 64
SAMPLES = 4


class Glyph:
    """Shapes in a 64 x 64 box, y down, painted in order: a later shape paints over an earlier one, a cut clears."""

    def __init__(self):
        self.shapes = []
        self.cutting = False

    def _add(self, hold):
        self.shapes.append((hold, not self.cutting))

    def cut(self, draw):
        """Runs `draw` with its shapes clearing what lies under them."""
        self.cutting = True
        draw()
        self.cutting = False

    def disc(self, cx, cy, r):
        self._add(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r)

    def ring(self, cx, cy, r0, r1, a0=None, a1=None):
        """The band between radii r0 and r1; from the angle a0 counter-clockwise to a1 (degrees, y up) when given."""
        def hold(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if not r0 * r0 <= d <= r1 * r1:
                return False
            if a0 is None:
                return True
            a = math.degrees(math.atan2(cy - y, x - cx)) % 360
            return (a - a0) % 360 <= (a1 - a0) % 360
        self._add(hold)

    def polygon(self, pts):
        def hold(x, y):
            hit = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self._add(hold)

    def line(self, x0, y0, x1, y1, w):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy)
        ox, oy = -dy / n * w / 2, dx / n * w / 2
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)])

    def rect(self, x0, y0, x1, y1):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def arrow_head(self, cx, cy, r, angle, clockwise, size=9):
        """A head at `angle` (degrees, y up) on a circle of radius r, pointing along the turn as seen."""
        a = math.radians(angle)
        px, py = cx + r * math.cos(a), cy - r * math.sin(a)
        # The tangent of the turn, in picture coordinates (y down).
        tx, ty = (math.sin(a), math.cos(a)) if clockwise else (-math.sin(a), -math.cos(a))
        nx, ny = math.cos(a), -math.sin(a)
        self.polygon([(px + tx * size * 1.3, py + ty * size * 1.3), (px + nx * size * 0.65, py + ny * size * 0.65),
                      (px - tx * size * 0.2 - nx * size * 0.65, py - ty * size * 0.2 - ny * size * 0.65)])

    def car(self, x, y, w=34, flip=False, tilt=0.0):
        """A side-on car facing right whose wheels stand on y (upside down when flip), its front raised by tilt
        degrees about its rear wheel."""
        s = -1 if flip else 1
        h = w / 36.0
        pivot = (x - w * 0.3, y)

        def turn(px, py):
            a = math.radians(-tilt)
            dx, dy = px - pivot[0], py - pivot[1]
            return (pivot[0] + dx * math.cos(a) - dy * math.sin(a), pivot[1] + dx * math.sin(a) + dy * math.cos(a))

        def poly(pts):
            self.polygon([turn(px, y - s * py * h) for px, py in pts])
        poly([(x - w / 2, 5), (x + w / 2, 5), (x + w / 2, 10), (x + w * 0.25, 12), (x - w / 2, 12.5)])
        poly([(x - w * 0.34, 12), (x - w * 0.22, 20), (x + w * 0.1, 20), (x + w * 0.24, 12)])
        self.cut(lambda: poly([(x - w * 0.26, 13.5), (x - w * 0.18, 18.5), (x + w * 0.07, 18.5),
                               (x + w * 0.16, 13.5)]))
        for wx in (x - w * 0.3, x + w * 0.3):
            cx, cy = turn(wx, y - s * 5 * h)
            self.cut(lambda: self.disc(cx, cy, 6.6 * h))
            self.disc(cx, cy, 4.8 * h)

    def covered(self, x, y):
        painted = False
        for hold, paints in self.shapes:
            if hold(x, y):
                painted = paints
        return painted


def glyph(kind):
    g = Glyph()
    if kind == 0:  # front flip: a turn the way the car turns nose down (clockwise), the car inside
        g.ring(32, 32, 23, 27, 125, 55)
        g.arrow_head(32, 32, 25, 125, True, 8)
        g.car(32, 42, 30)
    elif kind == 1:  # back flip: the other way round
        g.ring(32, 32, 23, 27, 125, 55)
        g.arrow_head(32, 32, 25, 55, False, 8)
        g.car(32, 42, 30)
    elif kind == 2:  # wheelie: the car up on its rear wheel
        g.rect(4, 55, 60, 59)
        g.car(30, 52, 40, tilt=24)
    elif kind == 3:  # speed: a dial with its needle far over
        g.ring(32, 38, 22, 27, 0, 180)
        for a in range(0, 181, 30):
            ra = math.radians(a)
            g.line(32 + 15 * math.cos(ra), 38 - 15 * math.sin(ra), 32 + 20 * math.cos(ra), 38 - 20 * math.sin(ra), 3)
        g.line(32, 38, 32 + 19 * math.cos(math.radians(25)), 38 - 19 * math.sin(math.radians(25)), 4)
        g.disc(32, 38, 5)
        g.rect(8, 46, 56, 50)
    elif kind == 4:  # airtime: the car high over the ground, lines of its rise beneath
        g.car(34, 30, 34)
        g.rect(4, 56, 60, 60)
        for x in (22, 34, 46):
            g.line(x, 40, x, 50, 3)
    elif kind in (5, 6):  # double and triple flip: two or three turns in one
        rings = 2 if kind == 5 else 3
        for k in range(rings):
            r0 = 27 - 8 * k
            g.ring(32, 32, r0 - 4, r0, 125, 55)
            g.arrow_head(32, 32, r0 - 2, 125, True, 6)
        g.disc(32, 32, 4 if kind == 6 else 7)
    elif kind == 7:  # stay grounded: the car pressed to the ground
        g.car(32, 44, 40)
        g.rect(4, 48, 60, 53)
        g.polygon([(26, 8), (38, 8), (38, 16), (44, 16), (32, 27), (20, 16), (26, 16)])
    elif kind == 8:  # distance: a flag at the end of a road
        g.rect(16, 8, 20, 58)
        for i in range(3):
            for j in range(4):
                if (i + j) % 2 == 0:
                    g.rect(20 + 8 * j, 8 + 7 * i, 28 + 8 * j, 15 + 7 * i)
        g.polygon([(20, 8), (52, 8), (52, 29), (20, 29), (20, 27), (50, 27), (50, 10), (20, 10)])
        g.rect(6, 56, 58, 60)
    elif kind == 9:  # hold the angle: the car standing on its nose, a half turn about it
        g.car(32, 22, 34, flip=True)
        g.ring(32, 32, 24, 28, 200, 340)
        g.arrow_head(32, 32, 26, 340, False, 8)
    else:  # flame wheels: a ring with flames round it
        g.ring(32, 34, 14, 19)
        for i in range(8):
            a = math.radians(90 + 45 * i)
            bx, by = 32 + 18 * math.cos(a), 34 - 18 * math.sin(a)
            tx, ty = 32 + 29 * math.cos(a + 0.25), 34 - 29 * math.sin(a + 0.25)
            px, py = -math.sin(a) * 5, -math.cos(a) * 5
            g.polygon([(bx + px, by + py), (tx, ty), (bx - px, by - py)])
    return g


def png(glyph_):
    rows = []
    step = 1.0 / SAMPLES
    for y in range(SIZE):
        row = bytearray(b"\x00")
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if glyph_.covered(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                        hits += 1
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row += bytes((255, 255, 255, alpha))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def path(kind):
    return "textures/endless/Trick%d.png" % kind


def icons(kinds):
    """(path under resources, PNG bytes) for each trick kind."""
    return [(path(k), png(glyph(k))) for k in range(kinds)]
