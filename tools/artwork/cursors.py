"""The program's own mouse cursors, 32 x 32 with transparency, and their hot spots:
black outlines around white shapes, as the desktop's own cursors are drawn."""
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


def draw():
    """id -> (picture, hot spot)"""
    return {5246: hand(), 5252: hand(sparks=True), 5247: splitter(), 5204: copy_arrow(), 5725: move_arrow()}
