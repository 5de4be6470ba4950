"""The transport bar: a brushed-metal panel with recessed trays for the buttons, sockets
for the four lights and dark windows for the cyan read-outs, a metal strip that tiles
to the right, an end cap, the read-out font and the button and light faces.

The bar places its buttons and the background at (left border + x), its read-outs at
x: the windows are drawn for the default left border of 2."""
from . import font
from .canvas import Canvas, mix, scale
from .look import (GRAPHITE, LAMP_RED, LED_BACK, LED_GHOST, LED_GLOW, LED_ON, METAL, WHITE, YELLOW,
                   bevel, disc_shape, lit, noise, polygon_shape, rounded, sphere)

LEFT_BORDER = 2
WIDTH = 761          # where the blank metal starts and the right end may begin
HEIGHT = 64
TILE = 64
END_WIDTH = 36
KEY = (29, 24)
TEMPO_KEY = (20, 17)
LIGHT = (15, 8)
CELL = (9, 11)
FIRST_CHAR, LAST_CHAR = 32, 126

# name, x, y, size: the faces "transport_<name>_up.bmp" and "..._down.bmp"
BUTTONS = [("rewind_full", 29, 33, KEY), ("rewind", 60, 33, KEY), ("stop", 95, 33, KEY), ("play", 126, 33, KEY),
           ("replay", 157, 33, KEY), ("record", 202, 33, KEY), ("compose", 233, 34, (29, 23)),
           ("fast_forward", 268, 33, KEY), ("fast_forward_full", 299, 33, KEY),
           ("decrement_button", 638, 14, TEMPO_KEY), ("increment_button", 698, 14, TEMPO_KEY)]
LIGHTS_AT = [(102, 23), (133, 23), (209, 23), (240, 23)]
# read-out x, y (bar coordinates) and characters
READOUTS = [(34, 8, 10), (136, 8, 10), (283, 8, 5), (384, 7, 10), (486, 7, 10), (384, 27, 10), (486, 27, 10),
            (384, 47, 10), (486, 47, 10), (666, 17, 3), (643, 40, 13)]
# recessed trays behind groups of buttons: x0, y0, x1, y1
TRAYS = [(26, 31, 91, 59), (92, 31, 188, 59), (199, 31, 264, 59), (265, 31, 330, 59), (635, 12, 721, 32)]
GROOVES = [19, 334, 581]
LABELS = [("SYNC", 273, 10), ("SELECT", 375, 9), ("PUNCH", 375, 29), ("LOOP", 375, 49), ("TEMPO", 632, 19),
          ("KEY", 632, 42)]   # text, right end, top

TRAY = (86, 91, 98, 255)
ENGRAVE = (72, 78, 86, 255)
ENGRAVE_LIGHT = (226, 229, 233, 255)
ICON = (228, 232, 236, 255)


def _metal_table():
    """Brushed metal, one period of the tile: long horizontal streaks, lighter at the top,
    with a bright top edge and a dark bottom edge."""
    rows = []
    for y in range(HEIGHT):
        streak = noise(y, 0, 7) * 4 + noise(y // 3, 1, 7) * 3
        light = (0.5 - y / (HEIGHT - 1)) * 18
        grain = [noise(u, y, 11) for u in range(TILE)]
        row = []
        for u in range(TILE):
            g = sum(grain[(u + k) % TILE] for k in range(-4, 5)) / 9 * 7 + grain[u] * 1.5
            row.append(tuple(max(0, min(255, int(round(v + streak + light + g)))) for v in METAL[:3]) + (255,))
        rows.append(row)
    for u in range(TILE):
        rows[0][u] = mix(rows[0][u], WHITE, 0.6)
        rows[1][u] = mix(rows[1][u], WHITE, 0.25)
        rows[HEIGHT - 2][u] = scale(rows[HEIGHT - 2][u], 0.8)
        rows[HEIGHT - 1][u] = scale(rows[HEIGHT - 1][u], 0.45)
    return rows


_METAL = _metal_table()


def metal(x_bar, y):
    """The metal at a bar position, in phase with the tile that starts at WIDTH."""
    return _METAL[y][(x_bar - WIDTH) % TILE]


def _panel(w, x_offset):
    c = Canvas(w, HEIGHT)
    for y in range(HEIGHT):
        for x in range(w):
            c.px[y][x] = metal(x + x_offset, y)
    return c


def _groove(c, x, y0=4, y1=HEIGHT - 5):
    for y in range(y0, y1 + 1):
        c.put(x, y, mix(c.get(x, y), ENGRAVE, 0.7))
        c.put(x + 1, y, mix(c.get(x + 1, y), ENGRAVE_LIGHT, 0.7))


def _screw(c, cx, cy):
    """A slotted screw head sunk in its hole."""
    c.paint(disc_shape(cx, cy, 4.0), (108, 112, 118, 255))
    c.paint(disc_shape(cx - 0.3, cy - 0.3, 3.2), sphere(cx - 0.3, cy - 0.3, 3.2, (214, 218, 223, 255), 0.3))
    c.paint(polygon_shape([(cx - 2.6, cy + 1.9), (cx - 1.9, cy + 2.6), (cx + 2.6, cy - 1.9), (cx + 1.9, cy - 2.6)]),
            (82, 86, 92, 255))


def _tray(c, x0, y0, x1, y1):
    c.paint(rounded(x0, y0, x1, y1, 3), bevel(x0, y0, x1, y1, TRAY, depth=2, raised=False, gradient=-0.08))


def _window(c, x, y, chars):
    """The dark window a read-out is shown in: a sunken bezel around the cells."""
    w = chars * CELL[0] - 2
    x0, y0, x1, y1 = x - 3, y - 3, x + w + 2, y + CELL[1] + 2
    c.paint(rounded(x0, y0, x1, y1, 2), bevel(x0, y0, x1, y1, GRAPHITE, depth=2, raised=False, gradient=0))
    c.fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, LED_BACK)


def _socket(c, x, y):
    w, h = LIGHT
    c.paint(rounded(x - 1, y - 1, x + w, y + h, 2), (52, 56, 62, 255))


def background():
    c = _panel(WIDTH, LEFT_BORDER)
    for y in range(1, HEIGHT - 1):
        c.put(0, y, mix(c.get(0, y), WHITE, 0.5))
    for x in GROOVES:
        _groove(c, x)
    for cx in (9,):
        _screw(c, cx, 12)
        _screw(c, cx, HEIGHT - 13)
    for t in TRAYS:
        _tray(c, *t)
    for x, y in LIGHTS_AT:
        _socket(c, x, y)
    for x, y, n in READOUTS:
        _window(c, x - LEFT_BORDER, y, n)
    for text, right, top in LABELS:
        font.draw_text(c, right - font.text_width(text) + 1, top, text, ENGRAVE, ENGRAVE_LIGHT)
    return c


def blank_metal():
    return _panel(TILE, WIDTH)


def right_end():
    """The end cap: a groove, then metal that rolls away to the right, with two screws."""
    c = Canvas(END_WIDTH, HEIGHT)
    for y in range(HEIGHT):
        for x in range(END_WIDTH):
            roll = max(0.0, (x - (END_WIDTH - 9)) / 9)
            c.px[y][x] = lit(metal(x + WIDTH, y), 0.85 * roll, 0)
    _groove(c, 1)
    for x in (2, 3):
        for y in range(HEIGHT):
            c.put(x, y, scale(c.get(x, y), 1.04))
    _screw(c, 17, 12)
    _screw(c, 17, HEIGHT - 13)
    return c


def led_font():
    """One row of 9 x 11 cells from character 32 to 126: 5 x 7 dots in cyan with a soft
    glow, the unlit dots faintly visible, the last two columns left dark (the gap)."""
    n = LAST_CHAR - FIRST_CHAR + 1
    c = Canvas(n * CELL[0], CELL[1], LED_BACK)
    for i in range(n):
        ox, oy = i * CELL[0] + 1, 2
        for gy in range(font.HEIGHT):
            for gx in range(font.WIDTH):
                c.put(ox + gx, oy + gy, LED_GHOST)
        lit_dots = set(font.glyph(chr(FIRST_CHAR + i)))
        for y in range(CELL[1]):
            for x in range(font.WIDTH + 2):
                if (x - 1, y - oy) in lit_dots:
                    continue
                near = sum(0.32 if abs(dx) + abs(dy) == 1 else 0.16
                           for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx or dy) and (x - 1 + dx, y - oy + dy) in lit_dots)
                if near:
                    c.put(ox - 1 + x, y, mix(c.get(ox - 1 + x, y), LED_GLOW, min(1.0, near)))
        for gx, gy in lit_dots:
            c.put(ox + gx, oy + gy, LED_ON)
    return c


def _triangle(x, y, w, h, left):
    return polygon_shape([(x + w, y), (x + w, y + h), (x, y + h / 2)] if left else [(x, y), (x, y + h), (x + w, y + h / 2)])


def _box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def _symbol(name, cx, cy):
    """Shapes and colours of the symbol on a key, centred on (cx, cy)."""
    if name in ("rewind_full", "rewind", "fast_forward", "fast_forward_full"):
        left = name.startswith("rewind")
        parts = [_triangle(cx - 7, cy - 5, 7, 10, left), _triangle(cx, cy - 5, 7, 10, left)]
        if name.endswith("full"):
            parts.append(_box(cx - 9, cy - 5, cx - 7.5, cy + 5) if left else _box(cx + 7.5, cy - 5, cx + 9, cy + 5))
        return [(p, ICON) for p in parts]
    if name == "stop":
        return [(_box(cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5), ICON)]
    if name == "play":
        return [(_triangle(cx - 4, cy - 6, 10, 12, False), (150, 236, 150, 255))]
    if name == "replay":
        return [(_box(cx - 7, cy - 5, cx - 5, cy + 5), ICON), (_triangle(cx - 3, cy - 5, 9, 10, False), (150, 236, 150, 255))]
    if name == "record":
        return [(disc_shape(cx, cy, 5.2), sphere(cx, cy, 5.2, LAMP_RED, 0.7))]
    if name == "compose":
        note = [(lambda x, y: (x - (cx - 3)) ** 2 / 9 + (y - (cy + 4)) ** 2 / 5 <= 1, ICON),
                (_box(cx - 0.5, cy - 6, cx + 1, cy + 4), ICON),
                (polygon_shape([(cx + 1, cy - 6), (cx + 5, cy - 3), (cx + 5, cy - 1), (cx + 1, cy - 4)]), ICON)]
        star = polygon_shape([(cx + 6, cy + 0), (cx + 7, cy + 2), (cx + 9, cy + 3), (cx + 7, cy + 4), (cx + 6, cy + 6),
                              (cx + 5, cy + 4), (cx + 3, cy + 3), (cx + 5, cy + 2)])
        return note + [(star, YELLOW)]
    if name == "decrement_button":
        return [(_box(cx - 4, cy - 1, cx + 4, cy + 1), ICON)]
    return [(_box(cx - 4, cy - 1, cx + 4, cy + 1), ICON), (_box(cx - 1, cy - 4, cx + 1, cy + 4), ICON)]


def key(name, size, down):
    """A graphite key lying in its tray; pressed it sits lower and darker."""
    w, h = size
    c = Canvas(w, h, TRAY)
    body = scale(GRAPHITE, 0.82) if down else GRAPHITE
    c.paint(rounded(0, 0, w - 1, h - 1, 3), (28, 30, 34, 255))
    c.paint(rounded(1, 1, w - 2, h - 2, 2), bevel(1, 1, w - 2, h - 2, body, depth=1 if down else 2, raised=not down,
                                                   gradient=0.06 if down else 0.18))
    shift = 1 if down else 0
    for shape, colour in _symbol(name, w / 2 + shift, h / 2 + shift - 0.5):
        c.paint(shape, colour)
    return c


def light(on):
    """A red lamp behind a round-cornered lens; lit it glows and catches the light."""
    w, h = LIGHT
    c = Canvas(w, h, (52, 56, 62, 255))
    lens = (255, 70, 46, 255) if on else (96, 24, 20, 255)
    c.paint(rounded(0, 0, w - 1, h - 1, 2.5), bevel(0, 0, w - 1, h - 1, lens, depth=1, raised=True, gradient=0.25))
    cx, cy = w / 2, h / 2
    if on:
        c.paint(lambda x, y: ((x - cx) / 5.5) ** 2 + ((y - cy) / 2.6) ** 2 <= 1, (255, 190, 150, 255))
    c.paint(lambda x, y: ((x - 4.5) / 2.2) ** 2 + ((y - 2.5) / 1.0) ** 2 <= 1, mix(lens, WHITE, 0.55 if on else 0.3))
    return c


def draw():
    """File name -> picture."""
    files = {
        "transport_background_cyan.bmp": background(),
        "transport_background_blank_metal.bmp": blank_metal(),
        "transport_background_right_end.bmp": right_end(),
        "transport_led_font_cyan.bmp": led_font(),
        "transport_red_light_off.bmp": light(False),
        "transport_red_light_on.bmp": light(True),
    }
    for name, _, _, size in BUTTONS:
        for state in ("up", "down"):
            files["transport_%s_%s.bmp" % (name, state)] = key(name, size, state == "down")
    return files
