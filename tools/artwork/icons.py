"""The small pictures on buttons, drawn on a 16-unit grid so that one drawing serves the
16-pixel dialog faces and the 24-pixel tool bar faces. Every part is a solid: crisp
edges (the faces are keyed, so an edge cannot be blended), a darker rim, and a gentle
dome of light from the top-left."""
import math

from . import font
from .canvas import Canvas, scale
from .look import (BLUE, GREEN, INK, LIGHT_BLUE, MAGENTA, ORANGE, PAPER, RED, WHITE, YELLOW, disc_shape, lit, minus,
                   polygon_shape, rounded, union)

GRAPHITE_ICON = (70, 76, 84, 255)
PLAY_GREEN = (60, 168, 72, 255)


class Icon:
    """A drawing surface for one picture: (x, y) in 16 units, painted at size s."""

    def __init__(self, canvas, ox=0, oy=0, s=16):
        self.c, self.ox, self.oy, self.u = canvas, ox, oy, s / 16

    def pt(self, x, y):
        return (self.ox + x * self.u, self.oy + y * self.u)

    def poly(self, *points):
        return polygon_shape([self.pt(x, y) for x, y in points])

    def box(self, x0, y0, x1, y1, r=0.0):
        (a, b), (c, d) = self.pt(x0, y0), self.pt(x1, y1)
        return rounded(a, b, c - 1, d - 1, r * self.u)

    def disc(self, cx, cy, r):
        x, y = self.pt(cx, cy)
        return disc_shape(x, y, r * self.u)

    def ellipse(self, cx, cy, rx, ry):
        x, y = self.pt(cx, cy)
        rx, ry = rx * self.u, ry * self.u

        def inside(px, py):
            return ((px - x) / rx) ** 2 + ((py - y) / ry) ** 2 <= 1
        inside.box = (int(x - rx) - 1, int(y - ry) - 1, int(x + rx) + 1, int(y + ry) + 1)
        return inside

    def bar(self, x0, y0, x1, y1, width):
        """A straight stroke of the given width between two points."""
        (ax, ay), (bx, by) = self.pt(x0, y0), self.pt(x1, y1)
        length = math.hypot(bx - ax, by - ay) or 1
        nx, ny = -(by - ay) / length * width * self.u / 2, (bx - ax) / length * width * self.u / 2
        return polygon_shape([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)])

    def solid(self, shape, base, rim=True, dome=0.5):
        """Fills a shape in base, lit as a low dome, with a rim one shade darker."""
        x0, y0, x1, y1 = shape.box
        inside = {(x, y) for y in range(max(0, y0), min(self.c.h - 1, y1) + 1)
                  for x in range(max(0, x0), min(self.c.w - 1, x1) + 1) if shape(x + 0.5, y + 0.5)}
        if not inside:
            return
        xs, ys = [p[0] for p in inside], [p[1] for p in inside]
        cx, cy = (min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2
        rx, ry = max(1, (max(xs) + 1 - min(xs)) / 2), max(1, (max(ys) + 1 - min(ys)) / 2)
        for x, y in inside:
            edge = any((x + dx, y + dy) not in inside for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if rim and edge:
                self.c.put(x, y, scale(base, 0.55))
            else:
                self.c.put(x, y, lit(base, (x + 0.5 - cx) / rx * dome, (y + 0.5 - cy) / ry * dome))

    def glyph(self, ch, cx, cy, colour, bold=False):
        """A character of the pixel font centred on (cx, cy), enlarged by whole pixels."""
        k = max(1, int(self.u + 0.25))
        x, y = self.pt(cx, cy)
        w = (font.WIDTH + (1 if bold else 0)) * k
        left, top = int(round(x - w / 2)), int(round(y - font.HEIGHT * k / 2))
        for gx, gy in font.glyph(ch):
            for b in ((0, 1) if bold else (0,)):
                self.c.fill(left + (gx + b) * k, top + gy * k, left + (gx + b) * k + k - 1, top + gy * k + k - 1, colour)


def keyed(draw, s, key=MAGENTA):
    """A face of size s x s: draw(icon) on a clear picture, the rest the key colour."""
    c = Canvas(s, s)
    draw(Icon(c, 0, 0, s))
    return c.map(lambda p: p if p[3] else key)


# --- the vocabulary -------------------------------------------------------------------

def cancel(i):
    i.solid(union(i.bar(3, 3, 13, 13, 2.3), i.bar(13, 3, 3, 13, 2.3)), (200, 40, 30, 255), rim=False, dome=0.8)


def check(i):
    i.solid(i.poly((2, 8.5), (4.5, 6.5), (7, 9), (12.5, 2.5), (15, 4.5), (7, 13.5)), GREEN)


def folder(i, open_=False):
    i.solid(i.box(1, 3, 7, 6, 1), scale(YELLOW, 0.85))
    i.solid(i.box(1, 4.5, 14, 14, 1), scale(YELLOW, 0.85))
    if open_:
        i.solid(i.poly((3.5, 7), (16, 7), (13, 14), (0.5, 14)), YELLOW)
    else:
        i.solid(i.box(1, 6, 14, 14, 1), YELLOW)


def open_file(i):
    folder(i, True)
    i.solid(i.poly((9, 0.5), (13.5, 4), (11.2, 4), (11.2, 7.5), (6.8, 7.5), (6.8, 4), (4.5, 4)), GREEN)


def floppy(i):
    i.solid(i.box(1.5, 1.5, 14.5, 14.5, 1), BLUE)
    i.solid(i.box(4, 1.5, 12, 6.5), PAPER, dome=0.2)
    i.solid(i.box(9.5, 2.5, 11, 5.5), BLUE, rim=False)
    i.solid(i.box(3.5, 9, 12.5, 14.5), LIGHT_BLUE, dome=0.2)


def help_(i):
    i.solid(i.disc(8, 8, 7), BLUE)
    i.glyph("?", 8, 8, WHITE, bold=True)


def gear(i):
    teeth = [i.bar(8 + 4 * math.cos(a), 8 + 4 * math.sin(a), 8 + 7.3 * math.cos(a), 8 + 7.3 * math.sin(a), 2.6)
             for a in (k * math.pi / 4 for k in range(8))]
    i.solid(minus(union(i.disc(8, 8, 5.3), *teeth), i.disc(8, 8, 2)), (150, 158, 168, 255))


def note(i, colour=INK, rim=True):
    i.solid(union(i.ellipse(5, 12, 3.2, 2.3), i.box(7, 2, 8.6, 12), i.poly((8.4, 2), (12.5, 5), (12.5, 7.5), (8.4, 4.8))),
            colour, rim=rim)


def sparkle(i, cx, cy, r, colour=YELLOW):
    q = r * 0.3
    i.solid(i.poly((cx, cy - r), (cx + q, cy - q), (cx + r, cy), (cx + q, cy + q), (cx, cy + r), (cx - q, cy + q),
                   (cx - r, cy), (cx - q, cy - q)), colour, rim=False)


def compose(i):
    note(i, BLUE)
    sparkle(i, 12.5, 11, 3.5)


def stop(i, colour=RED):
    i.solid(i.box(3.5, 3.5, 12.5, 12.5, 1), colour)


def play(i):
    i.solid(i.poly((4.5, 2.5), (13, 8), (4.5, 13.5)), PLAY_GREEN)


def rewind(i, full=True):
    i.solid(i.poly((9, 3.5), (9, 12.5), (3.5, 8)), GRAPHITE_ICON)
    i.solid(i.poly((14.5, 3.5), (14.5, 12.5), (9, 8)), GRAPHITE_ICON)
    if full:
        i.solid(i.box(1.5, 3.5, 3.5, 12.5), GRAPHITE_ICON)


def fast_forward(i):
    i.solid(i.poly((2, 3.5), (2, 12.5), (7.5, 8)), GRAPHITE_ICON)
    i.solid(i.poly((7.5, 3.5), (7.5, 12.5), (13, 8)), GRAPHITE_ICON)
    i.solid(i.box(12.5, 3.5, 14.5, 12.5), GRAPHITE_ICON)


def replay(i):
    i.solid(i.box(2.5, 3, 4.5, 13), GRAPHITE_ICON)
    i.solid(i.poly((6.5, 2.5), (14, 8), (6.5, 13.5)), PLAY_GREEN)


def magnifier(i):
    i.solid(i.bar(10, 10, 14.5, 14.5, 2.6), (120, 86, 52, 255))
    i.solid(i.disc(6.5, 6.5, 5.2), GRAPHITE_ICON)
    i.solid(i.disc(6.5, 6.5, 3.6), LIGHT_BLUE, rim=False, dome=0.8)


def explore(i):
    folder(i)
    magnifier(Icon(i.c, i.ox + 5 * i.u, i.oy + 5 * i.u, 11 * i.u))


def trash(i):
    i.solid(i.box(2.5, 2.5, 13.5, 4.5, 0.5), (150, 158, 168, 255))
    i.solid(i.box(6, 1, 10, 3), (150, 158, 168, 255))
    i.solid(i.poly((3.5, 4.5), (12.5, 4.5), (11.5, 15), (4.5, 15)), (170, 178, 188, 255))
    for x in (6, 8, 10):
        i.solid(i.box(x - 0.4, 6.5, x + 0.6, 13), (110, 118, 128, 255), rim=False)


def track_rows(i, highlight=None, colours=(GREEN, BLUE, ORANGE)):
    i.solid(i.box(0.5, 1, 15.5, 15, 1), PAPER, dome=0.15)
    for k, y in enumerate((3, 7, 11)):
        if k == highlight:
            i.solid(i.box(1.5, y - 0.5, 14.5, y + 2.5), LIGHT_BLUE, rim=False, dome=0.1)
        i.solid(i.box(2.5, y, 4.5, y + 2), colours[k], rim=False)
        i.solid(i.box(6, y, 6 + 2 * (k + 2), y + 2), scale(colours[k], 1.1), rim=False)


def badge(i, colour, letter=None):
    i.solid(i.disc(8, 8, 7.2), colour)
    if letter:
        i.glyph(letter, 8, 8, WHITE, bold=True)


def keyboard(i):
    i.solid(i.box(0.5, 2, 15.5, 14, 0.5), WHITE, dome=0.2)
    for x in (3, 6, 9, 12):
        i.solid(i.box(x - 0.4, 8, x + 0.6, 14), (150, 150, 150, 255), rim=False)
    for x in (2.2, 5.2, 9.8, 12.8):
        i.solid(i.box(x, 2, x + 1.8, 9), INK, rim=False)


def person(i, shirt=BLUE):
    i.solid(i.ellipse(6.5, 10.8 + 2.5, 5.8, 4.5), shirt)
    i.solid(i.disc(6.5, 5, 3.3), (236, 190, 150, 255))


def pencil(i):
    i.solid(i.bar(14.5, 5.5, 8.5, 11.5, 3), YELLOW)
    i.solid(i.poly((7.2, 10.2), (9.8, 12.8), (6.2, 14)), (236, 200, 160, 255), rim=False)


def big_pencil(i):
    """A pencil across the whole face, writing at the bottom-left."""
    i.solid(i.bar(14, 2, 5.5, 10.5, 4.2), YELLOW)
    i.solid(i.bar(14.8, 1.2, 13.2, 2.8, 4.2), (236, 140, 150, 255))
    i.solid(i.poly((4, 9), (7, 12), (1.5, 14.5)), (236, 200, 160, 255), rim=False)
    i.solid(i.poly((2.5, 13.4), (3, 13.9), (1.5, 14.5)), INK, rim=False)


def plus(i, cx=12, cy=12, colour=PLAY_GREEN, arm=4, half=1.5):
    i.solid(union(i.box(cx - arm, cy - half, cx + arm, cy + half), i.box(cx - half, cy - arm, cx + half, cy + arm)),
            colour)


def padlock(i, hole):
    """hole: the colour seen through the shackle."""
    i.solid(i.box(4.5, 2.5, 11.5, 9.5, 3.2), (150, 158, 168, 255))
    i.solid(i.box(6.3, 4.3, 9.7, 9.5, 1.6), hole, rim=False, dome=0)
    i.solid(i.box(3, 7.5, 13, 14.5, 1), YELLOW)


def eraser(i):
    i.solid(i.poly((2, 11), (8.5, 4.5), (14, 10), (10, 14), (5, 14)), (238, 140, 150, 255))
    i.solid(i.poly((2, 11), (5.5, 7.5), (11, 13), (10, 14), (5, 14)), (120, 150, 210, 255))


def measure_flag(i):
    i.solid(i.box(0.5, 5, 15.5, 15, 0.5), PAPER, dome=0.1)
    for y in (7, 9, 11, 13):
        i.solid(i.box(1.5, y, 14.5, y + 0.6), (150, 158, 168, 255), rim=False)
    for x in (5.5, 10.5):
        i.solid(i.box(x, 6.5, x + 0.8, 13.6), INK, rim=False)
    i.solid(i.poly((8, 0), (12, 0), (12, 2.5), (14, 2.5), (10, 6), (6, 2.5), (8, 2.5)), RED)


def metronome(i):
    i.solid(i.poly((5, 1), (11, 1), (14.5, 15), (1.5, 15)), (170, 110, 60, 255))
    i.solid(i.poly((5.8, 3), (10.2, 3), (12, 11), (4, 11)), PAPER, dome=0.1)
    i.solid(i.bar(8, 11.5, 11.5, 3, 1.2), INK, rim=False)
    i.solid(i.box(9.3, 5, 12.3, 7, 0.5), ORANGE, rim=False)


def pointer(i):
    i.solid(i.poly((0, 0), (0, 11), (3, 8.5), (5, 13), (7, 12), (5, 7.5), (9, 7.5)), WHITE)


def keyed_map(img, f, key=MAGENTA):
    """img with f applied to every pixel that is not the key colour."""
    return img.map(lambda p: p if p[:3] == key[:3] else f(p))


def staff(i, x0=0.5, x1=15.5, y0=4, gap=2):
    """A strip of a chord sheet: five staff lines and two bar lines on paper."""
    i.solid(i.box(x0, y0 - 1.5, x1, y0 + 4 * gap + 1.5, 0.5), PAPER, dome=0.1)
    for k in range(5):
        y = y0 + k * gap
        i.solid(i.box(x0 + 1, y, x1 - 1, y + 0.6), (120, 128, 138, 255), rim=False)
    for x in (x0 + 1, x1 - 1.8):
        i.solid(i.box(x, y0, x + 0.8, y0 + 4 * gap + 0.6), INK, rim=False)


def magnet(i, on=True):
    """A horseshoe magnet, opening downwards, with steel tips; lit red when on."""
    body = RED if on else (150, 154, 160, 255)
    i.solid(minus(union(i.disc(8, 7, 6.5), i.box(1.5, 7, 14.5, 12)), union(i.disc(8, 7, 2.6), i.box(5.4, 7, 10.6, 12))),
            body)
    tip = (226, 230, 236, 255) if on else (196, 200, 206, 255)
    i.solid(i.box(1.5, 11.5, 5.4, 15), tip)
    i.solid(i.box(10.6, 11.5, 14.5, 15), tip)


def drum(i):
    """A snare drum with two sticks."""
    i.solid(i.box(1.5, 8, 14.5, 14.5, 1.5), RED)
    i.solid(i.ellipse(8, 8, 6.5, 2.5), (236, 236, 228, 255))
    for x in (4, 8, 12):
        i.solid(i.box(x - 0.4, 10.5, x + 0.6, 14), (250, 220, 160, 255), rim=False)
    i.solid(i.bar(2, 1, 8, 6.5, 1.3), (196, 150, 96, 255))
    i.solid(i.bar(14, 1, 9, 6.5, 1.3), (196, 150, 96, 255))


def band(i):
    """Two musicians side by side: a band style."""
    person(Icon(i.c, i.ox + 5 * i.u, i.oy, 12 * i.u), ORANGE)
    person(Icon(i.c, i.ox - 0.5 * i.u, i.oy + 3 * i.u, 13 * i.u), BLUE)


def speaker(i):
    """A loudspeaker with two waves of sound."""
    i.solid(i.poly((1.5, 6), (5, 6), (9.5, 2), (9.5, 14), (5, 10), (1.5, 10)), GRAPHITE_ICON)
    for r in (3.2, 5.6):
        i.solid(minus(minus(i.disc(9.5, 8, r + 1.1), i.disc(9.5, 8, r)), i.box(0, 0, 11, 16)), BLUE, rim=False)


def loop_arrows(i):
    """Two arrows chasing each other round: looping."""
    ring = minus(i.ellipse(8, 8.5, 7.3, 5.8), i.ellipse(8, 8.5, 4.5, 3.0))
    i.solid(minus(ring, union(i.box(6, 0, 10, 6), i.box(6, 11, 10, 16))), BLUE)
    i.solid(i.poly((5.5, 0), (11, 4.2), (5.5, 8.4)), BLUE)
    i.solid(i.poly((10.5, 8.6), (5, 12.8), (10.5, 17)), BLUE)


def chord_card(i, text="C7"):
    """A card with a chord name on it."""
    i.solid(i.box(0.5, 2, 15.5, 14, 1), PAPER, dome=0.15)
    i.glyph(text[0], 5, 8, INK, bold=True)
    i.glyph(text[1], 11.5, 8, BLUE)


def drop_arrow(c, x, y, colour=INK):
    """The small downward triangle of a button that opens a menu: rows of 5, 3 and 1."""
    for k in range(3):
        c.fill(x + k, y + k, x + 4 - k, y + k, colour)
