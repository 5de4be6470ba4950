"""A picture as rows of RGBA tuples, the drawing primitives every picture is made of,
and the two file writers (PNG for the program's resources, 24-bit BMP for the files
the user may replace)."""
import math
import struct
import zlib

CLEAR = (0, 0, 0, 0)


def mix(a, b, t):
    """Colour a moved towards b by t (0..1), alpha taken from a."""
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (a[3] if len(a) > 3 else 255,)


def scale(c, k):
    """Colour c brightened (k > 1) or darkened (k < 1)."""
    return tuple(max(0, min(255, int(round(v * k)))) for v in c[:3]) + (c[3] if len(c) > 3 else 255,)


def opaque(c):
    return tuple(c[:3]) + (255,)


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[opaque(fill) if len(fill) == 3 else fill] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = opaque(c) if len(c) == 3 else c

    def blend(self, x, y, c, t):
        """Lays c over the pixel with coverage t ("over" compositing)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or t <= 0:
            return
        t *= (c[3] / 255) if len(c) > 3 else 1
        p = self.px[y][x]
        below = p[3] / 255 * (1 - t)
        a = t + below
        if a <= 0:
            return
        self.px[y][x] = tuple(int(round((c[i] * t + p[i] * below) / a)) for i in range(3)) + (int(round(a * 255)),)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            for x in range(max(0, x0), min(self.w - 1, x1) + 1):
                self.put(x, y, c)

    def box(self, x0, y0, x1, y1, c, inside=None):
        if inside:
            self.fill(x0, y0, x1, y1, inside)
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if abs(d - r) < 0.6:
                    self.put(x, y, c)

    def paint(self, shape, colour, aa=True, box=None):
        """Fills shape(x, y) -> bool, sampled at pixel centres; colour is a colour or a
        function (x, y) -> colour. With aa the edges are blended by coverage (4 x 4
        samples), else a pixel is taken when its centre lies inside."""
        x0, y0, x1, y1 = box or getattr(shape, "box", None) or (0, 0, self.w - 1, self.h - 1)
        pick = colour if callable(colour) else (lambda x, y: colour)
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            for x in range(max(0, x0), min(self.w - 1, x1) + 1):
                if aa:
                    probe = [shape(x + dx, y + dy) for dx, dy in ((0.5, 0.5), (0.05, 0.05), (0.95, 0.05), (0.05, 0.95),
                                                                  (0.95, 0.95))]
                    if all(probe):
                        hits = 16
                    elif not any(probe):
                        hits = 0
                    else:
                        hits = sum(shape(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                    if hits:
                        self.blend(x, y, pick(x + 0.5, y + 0.5), hits / 16)
                elif shape(x + 0.5, y + 0.5):
                    self.put(x, y, pick(x + 0.5, y + 0.5))

    def blit(self, src, dx, dy):
        for y in range(src.h):
            for x in range(src.w):
                p = src.px[y][x]
                if p[3]:
                    self.put(dx + x, dy + y, p)

    def copy(self):
        out = Canvas(self.w, self.h)
        out.px = [row[:] for row in self.px]
        return out

    def map(self, f):
        out = self.copy()
        out.px = [[f(p) for p in row] for row in self.px]
        return out

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            for x in range(out.w):
                out.px[y][x] = self.px[y // k][x // k]
        return out

    def png(self):
        """RGB when every pixel is opaque (so a key colour stays a plain colour), else RGBA."""
        rgb = all(p[3] == 255 for row in self.px for p in row)
        n = 3 if rgb else 4
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p[:n]) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 2 if rgb else 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")

    def bmp(self):
        """A 24-bit, bottom-up, uncompressed BMP; rows padded to four bytes."""
        row_bytes = (self.w * 3 + 3) & ~3
        pad = b"\x00" * (row_bytes - self.w * 3)
        pixels = b"".join(bytes(v for p in row for v in (p[2], p[1], p[0])) + pad for row in reversed(self.px))
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
        return head + info + pixels
