"""The measures view: the marks it paints into the boxes of its measure template (loop,
tempo, punch and progression style marks, magenta transparent unless opaque) and the
faces of its tool bar (normal, pressed and hovered, magenta transparent)."""
from . import icons
from .canvas import Canvas, mix, scale
from .look import BLUE, GREEN, GREY, MAGENTA, RED, WHITE, lit

# The chord sheet the marks are painted on.
SHEET = (255, 255, 252, 255)     # the view's background
STAFF = (0, 0, 0, 255)
LOOP = (40, 104, 178, 255)
PUNCH = (214, 40, 36, 255)


def _shaded_bar(c, x0, x1, y0, y1, base):
    """A bar lit from the left: its left column lighter, its right column darker."""
    for x in range(x0, x1 + 1):
        nx = 0.0 if x1 == x0 else (-0.5 if x == x0 else (0.5 if x == x1 else 0.0))
        for y in range(y0, y1 + 1):
            c.put(x, y, lit(base, nx, 0))


def _dot(c, x, y, base):
    """A 2 x 2 dot lit from the top-left."""
    c.put(x, y, lit(base, -0.5, -0.5))
    c.put(x + 1, y, base)
    c.put(x, y + 1, base)
    c.put(x + 1, y + 1, scale(base, 0.7))


def loop_start():
    """The repeat sign that opens the loop, 9 x 21 over the staff: a thick bar, a thin bar
    and two dots in the staff spaces on either side of the middle line."""
    c = Canvas(9, 21, MAGENTA)
    _shaded_bar(c, 0, 2, 0, 20, LOOP)
    _shaded_bar(c, 4, 4, 0, 20, LOOP)
    for y in (7, 12):
        _dot(c, 6, y, LOOP)
    return c


def loop_end():
    """The repeat sign that closes the loop, 7 x 21, right-aligned in the measure."""
    c = Canvas(7, 21, MAGENTA)
    for y in (7, 12):
        _dot(c, 0, y, LOOP)
    _shaded_bar(c, 3, 3, 0, 20, LOOP)
    _shaded_bar(c, 5, 6, 0, 20, LOOP)
    return c


def tempo(several):
    """A metronome, 16 x 19 on the staff; for several tempo changes in one measure a
    second one stands behind it."""
    c = Canvas(16, 19)
    if several:
        icons.metronome(icons.Icon(c, 5, 0, 11))
        icons.metronome(icons.Icon(c, 0, 6, 13))
    else:
        icons.metronome(icons.Icon(c, 0, 2, 16))
    return c.map(lambda p: p if p[3] else MAGENTA)


LOCK = ".###.|#...#|#...#|#####|##.##|##.##|#####"
NOTE = "..##.|..#.#|..#..|..#..|###..|###..|.##.."


def progression(kind):
    """The progression style mark, 10 x 12, drawn opaque over the staff (whose lines at
    rows 2 and 7 run on behind it): green while composing, blue with a padlock when
    kept, grey with the composer off."""
    c = Canvas(10, 12, SHEET)
    for y in (2, 7):
        c.fill(0, y, 9, y, STAFF)
    base = {"compose": GREEN, "keep": BLUE, "off": GREY}[kind]
    i = icons.Icon(c, 0, 1, 10)
    i.solid(i.disc(8, 8, 7.9), base, dome=0.7)
    mark = mix(WHITE, base, 0.3) if kind == "off" else WHITE
    for y, row in enumerate((LOCK if kind == "keep" else NOTE).split("|")):
        for x, v in enumerate(row):
            if v == "#":
                c.put(2 + x, 3 + y, mark)
    return c


def punch(start):
    """A punch mark, 5 x 8 under the staff: a stem at the punch clock and a triangle
    outside the range pointing at it (the punch-in stem is the last column, which the
    view places on the clock; the punch-out stem the first)."""
    c = Canvas(5, 8, MAGENTA)
    stem = 4 if start else 0
    _shaded_bar(c, stem, stem, 0, 7, PUNCH)
    for x in range(0, 4) if start else range(1, 5):
        half = 3 - x if start else x - 1      # widest farthest from the stem
        for y in range(3 - half, 5 + half):
            c.put(x, y, lit(PUNCH, 0, -0.4 if y < 3 else 0))
    return c


# --- the tool bar ---------------------------------------------------------------------

FACE = 24            # every face is 24 high; a plain face is square
MENU_WIDTH = 32      # faces of buttons that open a menu carry a drop arrow on the right
ICON = 20
LIGHT_EDGE = WHITE
DARK_EDGE = (128, 132, 140, 255)


def _with_corner(base, corner, at=7, size=9):
    def art(i):
        base(i)
        corner(icons.Icon(i.c, i.ox + at * i.u, i.oy + at * i.u, size * i.u))
    return art


def _open_with(corner):
    return _with_corner(lambda i: icons.folder(i, True), corner, 6, 10)


def _staff_with(corner):
    return _with_corner(lambda i: icons.staff(i, y0=3), corner)


def _punch_on_staff(start):
    def art(i):
        icons.staff(i, y0=5)
        x = 5 if start else 9
        i.solid(i.box(x, 1, x + 1.4, 15), RED)
        tri = ((x - 4.5, 1.5), (x, 4), (x - 4.5, 6.5)) if start else ((x + 5.9, 1.5), (x + 1.4, 4), (x + 5.9, 6.5))
        i.solid(i.poly(*tri), RED)
    return art


def _jump(i):
    """A staff with an arrow that bends down onto one of its measures."""
    icons.staff(i, y0=8)
    i.solid(i.poly((0.5, 5.5), (0.5, 2.5), (9, 2.5), (9, 0), (14, 4), (9, 8), (9, 5.5)), BLUE)


def _band_and_pencil(i):
    icons.band(icons.Icon(i.c, i.ox, i.oy, 12 * i.u))
    icons.pencil(i)


def _composer_badge(i):
    icons.badge(i, GREEN)
    icons.note(icons.Icon(i.c, i.ox + 2.5 * i.u, i.oy + 2.5 * i.u, 11 * i.u), (250, 250, 250, 255), rim=False)


# button -> (ids normal, pressed, hover), drawing, opens a menu
BUTTONS = {
    "load band style": ((240, 239, 238), _open_with(icons.band), False),
    "load drum style": ((243, 242, 241), _open_with(icons.drum), False),
    "edit band style": ((234, 233, 232), _band_and_pencil, False),
    "punch in": ((249, 248, 247), _punch_on_staff(True), False),
    "punch out": ((252, 251, 250), _punch_on_staff(False), False),
    "punch and loop": ((220, 217, 216), icons.loop_arrows, True),
    "compose": ((231, 230, 229), icons.compose, False),
    "chord entry": ((202, 201, 200), icons.chord_card, False),
    "progression composer": ((211, 210, 209), _composer_badge, True),
    "insert measures": ((199, 198, 197), _staff_with(lambda i: icons.plus(i, 8, 8, arm=7, half=2.6)), False),
    "delete measures": ((266, 265, 264), _staff_with(icons.cancel), False),
    "go to": ((208, 207, 206), _jump, False),
    "rewind": ((258, 257, 256), icons.rewind, False),
    "stop": ((261, 260, 259), icons.stop, False),
    "play": ((246, 245, 244), icons.play, False),
    "rewind and play": ((255, 254, 253), icons.replay, False),
    "fast forward": ((237, 236, 235), icons.fast_forward, False),
    "snap on": ((228, 227, 226), lambda i: icons.magnet(i, True), True),
    "snap off": ((225, 224, 223), lambda i: icons.magnet(i, False), True),
}


def _frame(c, top_left, bottom_right):
    w, h = c.w, c.h
    c.fill(0, 0, w - 1, 0, top_left)
    c.fill(0, 0, 0, h - 1, top_left)
    c.fill(0, h - 1, w - 1, h - 1, bottom_right)
    c.fill(w - 1, 0, w - 1, h - 1, bottom_right)


def tool_face(draw, menu, state):
    """One look of a tool bar button: the picture alone (normal), raised by a frame
    (hovered), or sunk with the picture moved down and right (pressed)."""
    w = MENU_WIDTH if menu else FACE
    art = Canvas(w, FACE)
    d = 1 if state == "pressed" else 0
    draw(icons.Icon(art, 2 + d, 2 + d, ICON))
    if menu:
        icons.drop_arrow(art, 25 + d, 11 + d)
    c = art.map(lambda p: p if p[3] else MAGENTA)
    if state == "hover":
        _frame(c, LIGHT_EDGE, DARK_EDGE)
    elif state == "pressed":
        _frame(c, DARK_EDGE, LIGHT_EDGE)
    return c


def draw():
    images = {
        221: loop_start(), 222: loop_end(),
        262: tempo(False), 263: tempo(True),
        212: progression("compose"), 214: progression("keep"), 215: progression("off"),
        218: punch(True), 219: punch(False),
    }
    for ids, art, menu in BUTTONS.values():
        for rid, state in zip(ids, ("normal", "pressed", "hover")):
            images[rid] = tool_face(art, menu, state)
    return images

