"""The one palette and the one light source of every picture, and the shading built on
them: a surface tilted towards the top-left is lighter, one tilted away darker, and
round things catch a highlight up and to the left."""
import math

from .canvas import Canvas, mix, scale

# Ink and paper of the icons.
INK = (48, 56, 64, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 244, 255)
BLUE = (58, 110, 165, 255)
LIGHT_BLUE = (156, 195, 230, 255)
YELLOW = (242, 193, 78, 255)
ORANGE = (217, 130, 43, 255)
GREEN = (76, 154, 82, 255)
RED = (192, 57, 43, 255)
GREY = (160, 168, 176, 255)
DARK_GREY = (107, 117, 128, 255)
BLACK = (0, 0, 0, 255)
# Metal and plastic of the panels, buttons and knobs.
METAL = (184, 189, 195, 255)
METAL_DARK = (118, 124, 132, 255)
GRAPHITE = (74, 79, 86, 255)
GRAPHITE_DARK = (38, 41, 46, 255)
SLATE = (40, 54, 64, 255)
# The read-outs: cyan light on a near-black window.
LED_BACK = (9, 24, 28, 255)
LED_GHOST = (14, 32, 37, 255)
LED_GLOW = (30, 118, 136, 255)
LED_ON = (120, 240, 255, 255)
LAMP_RED = (255, 64, 40, 255)
# Transparent key colours: magenta for buttons, pure green for the keyboard marks.
MAGENTA = (255, 0, 255, 255)
KEY_GREEN = (0, 255, 0, 255)
# What a keyed face is laid on (the button face); edges are blended towards it.
FACE = (212, 210, 204, 255)

# Towards the light: up and to the left, somewhat in front of the picture.
_L = (-0.55, -0.65, 0.52)
_n = math.sqrt(sum(v * v for v in _L))
LIGHT = tuple(v / _n for v in _L)
_FLAT = LIGHT[2]


def lit(base, nx, ny, nz=None, shine=0.0):
    """base seen on a surface with normal (nx, ny, nz): a face turned to the viewer
    shows base itself; shine adds a white highlight where the surface mirrors the light."""
    if nz is None:
        nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
    d = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
    k = (0.45 + 0.55 * max(0.0, d)) / (0.45 + 0.55 * _FLAT)
    c = scale(base, k)
    if shine:
        # the mirror of the light about the normal, compared with the view (0, 0, 1)
        rz = 2 * d * nz - LIGHT[2]
        c = mix(c, WHITE, shine * max(0.0, rz) ** 12)
    return c


def hash01(x, y, seed):
    """A fixed pseudo-random value in 0..1 for a lattice point."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, seed):
    return hash01(x, y, seed) * 2 - 1


def rounded(x0, y0, x1, y1, r):
    """Inside test of a rounded rectangle over pixel edges x0..x1 + 1, y0..y1 + 1."""
    def inside(x, y):
        if not (x0 <= x <= x1 + 1 and y0 <= y <= y1 + 1):
            return False
        cx = min(max(x, x0 + r), x1 + 1 - r)
        cy = min(max(y, y0 + r), y1 + 1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    inside.box = (int(x0), int(y0), int(x1) + 1, int(y1) + 1)
    return inside


def bevel(x0, y0, x1, y1, base, depth=2, raised=True, gradient=0.12, shine=0.0):
    """Paint of a bevelled slab: within depth of an edge the surface tilts towards that
    edge (outwards when raised, inwards when sunk); the top is a little lighter than the
    bottom."""
    tilt = 0.62 if raised else -0.62

    def paint(x, y):
        dl, dr, dt, db = x - x0, x1 + 1 - x, y - y0, y1 + 1 - y
        m = min(dl, dr, dt, db)
        nx = ny = 0.0
        if m < depth:
            if m == dl:
                nx = -tilt
            elif m == dr:
                nx = tilt
            elif m == dt:
                ny = -tilt
            else:
                ny = tilt
        t = (y - y0) / max(1, y1 + 1 - y0)
        face = scale(base, 1 + gradient * (0.5 - t) * 2)
        return lit(face, nx, ny, shine=shine)
    return paint


def sphere(cx, cy, r, base, shine=0.8):
    """Paint of a ball (or a lens seen from the front) lit from the top-left."""
    def paint(x, y):
        nx, ny = (x - cx) / r, (y - cy) / r
        d = nx * nx + ny * ny
        if d >= 1:
            nx, ny = nx / math.sqrt(d) * 0.99, ny / math.sqrt(d) * 0.99
        return lit(base, nx, ny, shine=shine)
    return paint


def disc_shape(cx, cy, r):
    def inside(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    inside.box = (int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 1, int(cy + r) + 1)
    return inside


def polygon_shape(points):
    """Even-odd inside test of a polygon given by its corners (pixel-edge coordinates)."""
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            (xi, yi), (xj, yj) = points[i], points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    inside.box = (int(min(xs)) - 1, int(min(ys)) - 1, int(max(xs)) + 1, int(max(ys)) + 1)
    return inside


def luminance(c):
    return (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]) / 255


def muted(c):
    """The quieter twin of a colour (the not-hovered face of a button picture)."""
    g = int(luminance(c) * 255)
    return mix(mix(c, (g, g, g, 255), 0.55), (96, 96, 96, 255), 0.12)


def disabled(img, key=MAGENTA):
    """The disabled form of a keyed face: the picture pressed into the surface, grey with
    a light edge below and to the right of every dark part."""
    out = Canvas(img.w, img.h, key)
    for y in range(img.h):
        for x in range(img.w):
            if img.px[y][x][:3] != key[:3]:
                out.put(x + 1, y + 1, WHITE)
    for y in range(img.h):
        for x in range(img.w):
            p = img.px[y][x]
            if p[:3] != key[:3]:
                out.put(x, y, mix((128, 128, 128, 255), (190, 190, 190, 255), luminance(p)))
    return out


def union(*shapes):
    def inside(x, y):
        return any(s(x, y) for s in shapes)
    boxes = [s.box for s in shapes]
    inside.box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    return inside


def minus(shape, hole):
    def inside(x, y):
        return shape(x, y) and not hole(x, y)
    inside.box = shape.box
    return inside
