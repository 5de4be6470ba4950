"""The piano roll: its tool bar's buttons (drawn opaque on the bar's grey), the four-way
lane panel with its pressed quarters, the zoom buttons beside the scroll bars, the
measure ruler's tile and marker, the black-key row pattern and the size grip."""
from . import icons
from .canvas import Canvas, mix, scale
from .look import BLUE, GRAPHITE, GRAPHITE_DARK, GREEN, INK, LIGHT_BLUE, ORANGE, WHITE, YELLOW, bevel, lit, rounded

BAR = (192, 192, 192, 255)        # the tool bar's grey
FACE = (214, 214, 210, 255)
ON = mix(FACE, LIGHT_BLUE, 0.55)   # a tool that is chosen
BUTTON = 30                        # the tool bar's buttons are 30 x 30 (the bar is 2 + 30 + 2)
MENU_BUTTON = 38                   # buttons that open a menu carry a drop arrow
ICON = 20


def button(draw, w, h, down, face=FACE, icon=ICON, menu=False):
    """A bar button: a bevelled face inside a dark rim, raised or sunk; sunk, its picture
    moves down and right by one pixel."""
    c = Canvas(w, h, BAR)
    c.paint(rounded(0, 0, w - 1, h - 1, 2), GRAPHITE_DARK, aa=False)
    c.paint(rounded(1, 1, w - 2, h - 2, 1.5), bevel(1, 1, w - 2, h - 2, scale(face, 0.93) if down else face, depth=2,
                                                     raised=not down, gradient=0.0 if down else 0.14), aa=False)
    d = 1 if down else 0
    art = Canvas(w, h)
    left = (h - icon) // 2
    draw(icons.Icon(art, left + d, (h - icon) // 2 + d, icon))
    if menu:
        icons.drop_arrow(art, w - 10 + d, h // 2 - 1 + d)
    c.blit(art, 0, 0)
    return c


def toggle(draw):
    """The off and on looks of a two-state button: raised, and sunk and tinted."""
    return button(draw, BUTTON, BUTTON, False), button(draw, BUTTON, BUTTON, True, ON)


def push(draw, menu=False):
    """The normal and pressed looks of a push button."""
    w = MENU_BUTTON if menu else BUTTON
    return button(draw, w, BUTTON, False, menu=menu), button(draw, w, BUTTON, True, menu=menu)


def _scrub(i):
    icons.speaker(i)


def _lane(i):
    """A controller lane: stems of rising values on a dark strip."""
    i.solid(i.box(0.5, 1.5, 15.5, 14.5, 1), (58, 62, 70, 255), dome=0.1)
    for k, top in enumerate((10, 8, 6, 4.5, 3)):
        x = 2.5 + k * 2.6
        i.solid(i.box(x, top, x + 1.4, 13), GREEN, rim=False)


def _edit_menu(i):
    i.solid(i.box(1.5, 0.5, 12, 15.5, 0.5), (250, 250, 244, 255), dome=0.15)
    for y in (3, 5.5, 8, 10.5):
        i.solid(i.box(3.5, y, 10, y + 1), (150, 158, 168, 255), rim=False)
    icons.pencil(i)


# --- the lane panel -----------------------------------------------------------------

PANEL = (31, 30)
CELL = (14, 13)
# region -> its place; the pressed pictures are 280, 277, 279 and 278 for regions 0 to 3
CELLS = [(1, 1), (16, 1), (1, 16), (16, 16)]
PRESSED = [280, 277, 279, 278]


def _velocity(c, x, y, d):
    for k, top in enumerate((7, 4, 1)):
        cx = x + 3 + k * 4 + d
        c.fill(cx, y + top + 2 + d, cx, y + 11 + d, scale(GREEN, 0.7))
        c.fill(cx - 1, y + top + d, cx + 1, y + top + 2 + d, GREEN)
        c.put(cx - 1, y + top + d, lit(GREEN, -0.6, -0.6, shine=0.6))


def _expression(c, x, y, d):
    """A crescendo hairpin."""
    for k in range(11):
        spread = k * 4 // 10
        c.put(x + 2 + k + d, y + 6 - spread + d, ORANGE)
        c.put(x + 2 + k + d, y + 6 + spread + d, scale(ORANGE, 0.8))


def _pitch_wheel(c, x, y, d):
    """A note bending up and back down."""
    ys = [8, 8, 8, 7, 5, 3, 2, 2, 3, 5, 7, 8]
    for k, v in enumerate(ys):
        c.fill(x + 1 + k + d, y + v + d, x + 1 + k + d, y + v + 1 + d, BLUE)


def _sustain(c, x, y, d):
    """A piano pedal seen from the side."""
    c.fill(x + 2 + d, y + 9 + d, x + 11 + d, y + 10 + d, GRAPHITE)
    for k in range(8):
        c.put(x + 3 + k + d, y + 8 - k // 2 + d, (196, 170, 96, 255))
        c.put(x + 3 + k + d, y + 9 - k // 2 + d, scale((196, 170, 96, 255), 0.75))


QUARTERS = [_velocity, _expression, _pitch_wheel, _sustain]


def _cell(down, region):
    w, h = CELL
    c = Canvas(w, h, FACE)
    face = scale(ON, 0.95) if down else FACE
    c.paint(rounded(0, 0, w - 1, h - 1, 0), bevel(0, 0, w - 1, h - 1, face, depth=1, raised=not down,
                                                  gradient=0.0 if down else 0.14), aa=False)
    QUARTERS[region](c, 0, 0, 1 if down else 0)
    return c


def lane_panel():
    """Four quick lane choices in one frame: velocity, expression, pitch wheel and sustain."""
    w, h = PANEL
    c = Canvas(w, h, GRAPHITE_DARK)
    for region, (x, y) in enumerate(CELLS):
        c.blit(_cell(False, region), x, y)
    return c


# --- zoom buttons, ruler, rows and grip ----------------------------------------------

ZOOM = 16


def _triangle(c, x, y, direction, colour):
    """A 3-row arrow head at (x, y) pointing left, right, up or down."""
    for k in range(3):
        if direction in ("left", "right"):
            col = x + (k if direction == "left" else 2 - k)
            c.fill(col, y - k, col, y + k, colour)
        else:
            row = y + (k if direction == "up" else 2 - k)
            c.fill(x - k, row, x + k, row, colour)


def zoom(horizontal, zoom_in, down):
    """A 16 x 16 zoom button: a plus or minus between two arrow heads that point apart
    (zoom in) or together (zoom out), along the axis it zooms."""
    c = Canvas(ZOOM, ZOOM, GRAPHITE_DARK)
    face = scale(FACE, 0.9) if down else FACE
    c.paint(rounded(0, 0, 15, 15, 0), bevel(0, 0, 15, 15, face, depth=1, raised=not down, gradient=0.14), aa=False)
    d = 1 if down else 0
    cx, cy = 7 + d, 7 + d
    c.fill(cx - 2, cy, cx + 2, cy, INK)
    if zoom_in:
        c.fill(cx, cy - 2, cx, cy + 2, INK)
    arrow = BLUE
    if horizontal:
        _triangle(c, cx - 6, cy, "left" if zoom_in else "right", arrow)
        _triangle(c, cx + 4, cy, "right" if zoom_in else "left", arrow)
    else:
        _triangle(c, cx, cy - 6, "up" if zoom_in else "down", arrow)
        _triangle(c, cx, cy + 4, "down" if zoom_in else "up", arrow)
    return c


SCALE = (64, 17)      # the ruler is 17 high; the tile repeats to the right


def _ruler(y):
    h = SCALE[1]
    base = lit(scale(GRAPHITE, 1.1 - 0.25 * y / (h - 1)), 0, 0)
    if y == 0:
        return mix(base, WHITE, 0.35)
    if y == h - 1:
        return scale(base, 0.45)
    return base


def scale_tile():
    w, h = SCALE
    c = Canvas(w, h)
    for y in range(h):
        c.fill(0, y, w - 1, y, _ruler(y))
    return c


def measure_marker():
    """A groove cut into the ruler at a measure's end: its left wall in shadow, its right
    wall catching the light."""
    h = SCALE[1]
    c = Canvas(2, h)
    for y in range(h):
        c.put(0, y, scale(_ruler(y), 0.55))
        c.put(1, y, mix(_ruler(y), WHITE, 0.4))
    return c


def black_key_rows():
    """The pattern of the black keys' rows: fine pinstripes two pixels high, so every row
    height (all even) starts the pattern afresh."""
    c = Canvas(8, 2)
    c.fill(0, 0, 7, 0, (216, 221, 229, 255))
    c.fill(0, 1, 7, 1, (232, 235, 241, 255))
    return c


def size_grip():
    """32 x 32 at the window's bottom-right corner, of which the corner square between the
    scroll bars shows: a face with three ridges running down to the corner."""
    c = Canvas(32, 32, BAR)
    for k in range(3):
        for t in range(0, 11 - 4 * k, 2):
            x, y = 29 - t, 18 + 4 * k + t
            c.put(x, y, WHITE)
            c.put(x + 1, y + 1, (118, 118, 118, 255))
    return c


def draw():
    images = {}
    for (on, off), art in (((273, 274), lambda i: icons.pointer(icons.Icon(i.c, i.ox + 3 * i.u, i.oy + 1 * i.u, 15 * i.u))),
                           ((289, 290), icons.big_pencil), ((283, 284), icons.eraser), ((298, 299), _scrub),
                           ((296, 297), lambda i: icons.badge(i, YELLOW, "S")), ((300, 301), _lane)):
        images[off], images[on] = toggle(art)
    for (normal, pressed), art, menu in (((293, 292), lambda i: icons.magnet(i, False), True),
                                         ((295, 294), lambda i: icons.magnet(i, True), True),
                                         ((282, 281), _edit_menu, True)):
        images[normal], images[pressed] = push(art, menu)
    images[276] = lane_panel()
    for region, rid in enumerate(PRESSED):
        images[rid] = _cell(True, region)
    for (normal, pressed), horizontal, zoom_in in (((286, 285), True, True), ((288, 287), True, False),
                                                   ((303, 302), False, True), ((305, 304), False, False)):
        images[normal], images[pressed] = zoom(horizontal, zoom_in, False), zoom(horizontal, zoom_in, True)
    images[267] = scale_tile()
    images[268] = measure_marker()
    images[291] = black_key_rows()
    images[275] = size_grip()
    return images
