"""The program's own mouse cursors, 32 x 32 with transparency, and their hot spots:
black outlines around white shapes, as the desktop's own cursors are drawn."""
from . import font
from .canvas import Canvas
from .look import BLACK, GREEN, WHITE, polygon_shape

SIZE = 32
OUTLINE = (0, 0, 0, 255)


def _outlined(c, shapes):
    """Fills the shapes in white with a one-pixel black outline around their union."""
    inside = {(x, y) for y in range(c.h) for x in range(c.w) if any(s(x + 0.5, y + 0.5) for s, _ in shapes)}
    for x, y in inside:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in inside:
                    c.put(x + dx, y + dy, OUTLINE)
    for s, colour in shapes:
        for x, y in inside:
            if s(x + 0.5, y + 0.5):
                c.put(x, y, colour)


def _arrow_shapes():
    return [(polygon_shape([(1, 1), (1, 17), (5, 13.5), (8, 20), (10.5, 19), (7.5, 12.5), (12.5, 12.5)]), WHITE)]


def hand(sparks=False):
    """A pointing hand; its hot spot is the tip of the finger."""
    c = Canvas(SIZE, SIZE)
    finger = polygon_shape([(9, 2), (12, 2), (12, 11), (9, 11)])
    palm = polygon_shape([(5, 13), (9, 11), (12, 11), (21, 12), (21, 22), (18, 26), (10, 26), (4, 18)])
    knuckles = [polygon_shape([(12 + 3 * k, 9.5 + 0.5 * k), (15 + 3 * k, 9.5 + 0.5 * k), (15 + 3 * k, 16), (12 + 3 * k, 16)])
                for k in range(3)]
    _outlined(c, [(finger, WHITE), (palm, WHITE)] + [(k, WHITE) for k in knuckles])
    for x in (15, 18):
        for y in range(12, 16):
            c.put(x, y, BLACK)
    if sparks:
        for (x0, y0, x1, y1) in ((3, 3, 6, 6), (2, 9, 6, 9), (15, 3, 17, 1)):
            c.line(x0, y0, x1, y1, BLACK)
    return c, (10, 2)


def splitter():
    """Two bars with arrows to the left and right; the hot spot is the middle."""
    c = Canvas(SIZE, SIZE)
    shapes = [(polygon_shape([(14, 6), (18, 6), (18, 26), (14, 26)]), WHITE),
              (polygon_shape([(3, 16), (9, 10), (9, 14), (13, 14), (13, 18), (9, 18), (9, 22)]), WHITE),
              (polygon_shape([(29, 16), (23, 10), (23, 14), (19, 14), (19, 18), (23, 18), (23, 22)]), WHITE)]
    _outlined(c, shapes)
    c.fill(15, 7, 15, 25, BLACK)
    c.fill(16, 7, 16, 25, (128, 128, 128, 255))
    return c, (16, 16)


def copy_arrow():
    """The arrow with a small box holding a plus."""
    c = Canvas(SIZE, SIZE)
    _outlined(c, _arrow_shapes() + [(polygon_shape([(13, 17), (23, 17), (23, 27), (13, 27)]), WHITE)])
    c.fill(15, 21, 21, 23, GREEN)
    c.fill(17, 19, 19, 25, GREEN)
    return c, (1, 1)


def move_arrow():
    """The arrow with a dashed box: a row being carried."""
    c = Canvas(SIZE, SIZE)
    _outlined(c, _arrow_shapes())
    for x in range(12, 27):
        for y in (18, 26):
            c.put(x, y, BLACK if (x // 2) % 2 else WHITE)
    for y in range(18, 27):
        for x in (12, 26):
            c.put(x, y, BLACK if (y // 2) % 2 else WHITE)
    return c, (1, 1)


def _carried(badge, copy):
    """The arrow carrying what a drag moves, drawn at (12, 16); a copy shows a plus below
    and to the right of it."""
    c = Canvas(SIZE, SIZE)
    _outlined(c, _arrow_shapes())
    badge(c, 12, 16)
    if copy:
        c.fill(20, 21, 30, 31, OUTLINE)
        c.fill(21, 22, 29, 30, WHITE)
        c.fill(22, 25, 28, 27, GREEN)
        c.fill(24, 23, 26, 29, GREEN)
    return c, (1, 1)


def _measures(c, x, y):
    """Two measures of a staff."""
    c.fill(x, y, x + 14, y + 10, OUTLINE)
    c.fill(x + 1, y + 1, x + 13, y + 9, WHITE)
    for k in range(5):
        c.fill(x + 1, y + 1 + 2 * k, x + 13, y + 1 + 2 * k, (150, 150, 150, 255))
    for bx in (x + 1, x + 7, x + 13):
        c.fill(bx, y + 1, bx, y + 9, BLACK)


def _chords(c, x, y):
    """A card with a chord name."""
    c.fill(x, y, x + 14, y + 10, OUTLINE)
    c.fill(x + 1, y + 1, x + 13, y + 9, WHITE)
    for gx, gy in font.glyph("C"):
        c.put(x + 2 + gx, y + 2 + gy, BLACK)
    for gx, gy in font.glyph("7"):
        c.put(x + 8 + gx, y + 2 + gy, (40, 80, 160, 255))


def _band_style(c, x, y):
    """A band style's name box, as the chord sheet shows it."""
    c.fill(x, y, x + 14, y + 8, OUTLINE)
    c.fill(x + 1, y + 1, x + 13, y + 7, (101, 113, 153, 255))
    c.fill(x + 3, y + 4, x + 11, y + 4, (244, 252, 254, 255))


def no_drop():
    """The arrow with a red ring struck through: nothing can be dropped here."""
    c = Canvas(SIZE, SIZE)
    _outlined(c, _arrow_shapes())
    cx, cy = 20.5, 22.5
    for y in range(13, 32):
        for x in range(11, 31):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = (dx * dx + dy * dy) ** 0.5
            if d > 8.6:
                continue
            if d > 7.5:
                c.put(x, y, OUTLINE)
            elif d >= 5.0 or abs(dx - dy) <= 1.9:
                c.put(x, y, (214, 36, 30, 255))
            else:
                c.put(x, y, WHITE)
    return c, (1, 1)


def pencil():
    """A pencil writing at the bottom-left, where its hot spot is."""
    c = Canvas(SIZE, SIZE)
    body = polygon_shape([(8, 20), (24, 4), (28, 8), (12, 24)])
    cap = polygon_shape([(24, 4), (26, 2), (30, 6), (28, 8)])
    wood = polygon_shape([(8, 20), (12, 24), (2, 30)])
    _outlined(c, [(body, (242, 193, 78, 255)), (cap, (236, 140, 150, 255)), (wood, (236, 200, 160, 255))])
    c.line(9, 21, 25, 5, (200, 150, 50, 255))
    for x, y in ((2, 29), (3, 29), (2, 28), (3, 28), (4, 28)):
        c.put(x, y, BLACK)
    return c, (2, 29)


def eraser():
    """An eraser rubbing out at its bottom-left edge, where its hot spot is."""
    c = Canvas(SIZE, SIZE)
    back = polygon_shape([(12, 14), (22, 4), (30, 12), (20, 22)])
    front = polygon_shape([(2, 24), (12, 14), (20, 22), (10, 32 - 0.5)])
    _outlined(c, [(back, (238, 140, 150, 255)), (front, (120, 150, 210, 255))])
    return c, (3, 25)


def scrub():
    """The arrow with a loudspeaker: the notes under it sound."""
    def speaker(c, x, y):
        _outlined_at = [(polygon_shape([(x, y + 4), (x + 4, y + 4), (x + 9, y), (x + 9, y + 13), (x + 4, y + 9),
                                        (x, y + 9)]), WHITE)]
        _outlined(c, _outlined_at)
        for r in (3, 6):
            for k in range(-r, r + 1):
                c.put(x + 11 + r - abs(k) // 2, y + 6 + k, OUTLINE)
    return _carried(speaker, False)


def draw():
    """id -> (picture, hot spot)"""
    return {5246: hand(), 5252: hand(sparks=True), 5247: splitter(), 5204: copy_arrow(), 5725: move_arrow(), 5738: move_arrow(),
            5249: _carried(_measures, False), 5248: _carried(_measures, True),
            5245: _carried(_chords, False), 5244: _carried(_chords, True),
            5251: _carried(_band_style, False), 5250: _carried(_band_style, True),
            5758: no_drop(), 6021: pencil(), 6020: eraser(), 6022: scrub()}
