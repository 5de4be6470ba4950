"""The pictures the program's own controls are drawn from: the combo drop button, the
spin and drop-arrow tiles, the option switch, the tab strips, the tool bar separator,
the percent slider fills, the popup slider and its knobs, the key bed with its marks,
and the label font."""
from . import font
from .canvas import Canvas, mix, scale
from .look import (BLACK, GRAPHITE, GRAPHITE_DARK, INK, KEY_GREEN, METAL_DARK, WHITE, bevel, disc_shape, lit, rounded,
                   sphere)

FACE = (212, 214, 218, 255)
ARROW = (44, 48, 54, 255)
ARROW_OFF = (150, 154, 160, 255)
SLIDER_PANEL = (27, 27, 27, 255)     # the popup slider's value text is drawn on this colour
LABEL_PAPER = (232, 236, 226, 255)


def _face(c, x0, y0, x1, y1, base, raised=True):
    c.paint(rounded(x0, y0, x1, y1, 0), bevel(x0, y0, x1, y1, base, depth=1, raised=raised, gradient=0.12), aa=False)


def _arrow(c, cx, top, down, colour, half=2):
    """A small solid arrow: rows of 1, 3, 5 ... pixels from its tip."""
    for k in range(half + 1):
        reach = half - k if down else k
        c.fill(cx - reach, top + k, cx + reach, top + k, colour)


def combo_button():
    c = Canvas(18, 21, BLACK)
    _face(c, 1, 1, 16, 19, FACE)
    for y in range(1, 20):
        c.put(0, y, (120, 124, 130, 255))
    _arrow(c, 8, 9, True, ARROW, 3)
    return c


def spin(state):
    """The spin's tile: an up half above row 8 and a down half below, 9 x 50."""
    base = {"normal": FACE, "pressed": scale(FACE, 0.86), "disabled": mix(FACE, WHITE, 0.35)}[state]
    arrow = ARROW_OFF if state == "disabled" else ARROW
    raised, d = state != "pressed", 1 if state == "pressed" else 0
    c = Canvas(9, 50, base)
    _face(c, 0, 0, 8, 7, base, raised)
    _face(c, 0, 8, 8, 49, base, raised)
    _arrow(c, 4 + d, 2 + d, False, arrow)
    _arrow(c, 4 + d, 12 + d, True, arrow)
    return c


def drop_arrow(state, h):
    base = {"normal": FACE, "pressed": scale(FACE, 0.86), "disabled": mix(FACE, WHITE, 0.35)}[state]
    c = Canvas(9, h, base)
    _face(c, 0, 0, 8, h - 1, base, state != "pressed")
    d = 1 if state == "pressed" else 0
    _arrow(c, 4 + d, 7 + d, True, ARROW_OFF if state == "disabled" else ARROW)
    return c


def option(on):
    """A slide switch, 26 x 14: lit green with the knob to the right when on."""
    c = Canvas(26, 14, GRAPHITE_DARK)
    track = (70, 190, 90, 255) if on else (120, 124, 130, 255)
    c.paint(rounded(0, 0, 25, 13, 6.5), bevel(0, 0, 25, 13, track, depth=2, raised=False, gradient=-0.1))
    kx = 13 if on else 1
    c.paint(rounded(kx, 1, kx + 11, 12, 5.5), bevel(kx, 1, kx + 11, 12, FACE, depth=2, gradient=0.2))
    for x in (kx + 4, kx + 6, kx + 8):
        c.fill(x, 4, x, 9, (168, 172, 178, 255))
    return c


def tabs(selected):
    """The header strip of the chord voicing forms: two tabs ending at x 88 and 271."""
    w, h = 460, 25
    c = Canvas(w, h, METAL_DARK)
    for y in range(h):
        for x in range(w):
            c.px[y][x] = lit(scale(METAL_DARK, 1.05 - 0.1 * y / h), 0, 0)
    for k, (x0, x1, text) in enumerate(((0, 88, "VOICINGS"), (89, 271, "CHORD-SPECIFIC VOICINGS"))):
        on = k == selected
        top = 2 if on else 5
        base = FACE if on else (170, 175, 182, 255)
        c.paint(rounded(x0 + 1, top, x1 - 1, h + 3, 3), bevel(x0 + 1, top, x1 - 1, h + 3, base, depth=2, gradient=0.15))
        tx = (x0 + x1 + 1 - font.text_width(text)) // 2
        font.draw_text(c, tx, top + (h - top - font.HEIGHT) // 2, text, INK if on else (88, 94, 102, 255),
                       shadow=WHITE if on else None)
    for x in range(w):
        if not (0 <= x <= 88 and selected == 0) and not (89 <= x <= 271 and selected == 1):
            c.put(x, h - 1, scale(METAL_DARK, 0.6))
    return c


def tool_separator():
    c = Canvas(2, 32, WHITE)
    for y in range(32):
        c.put(0, y, (128, 132, 140, 255))
    return c


def percent_fill(base):
    """The percent slider's fill, 135 x 21: a rounded bar with faint diagonal stripes
    whose period divides the width, so the fill tiles to the right without a seam."""
    c = Canvas(135, 21)
    for y in range(21):
        ny = (y + 0.5 - 10.5) / 10.5 * 0.75
        for x in range(135):
            stripe = 1.06 if (x + y) % 9 < 4 else 1.0
            c.px[y][x] = lit(scale(base, stripe), 0, ny, shine=0.35)
    return c


def popup_slider(vertical):
    """The popup slider's dark panel with its slot, scale marks and the dark well where
    the value is written."""
    w, h = (69, 190) if vertical else (176, 69)
    c = Canvas(w, h)
    c.paint(rounded(0, 0, w - 1, h - 1, 3), bevel(0, 0, w - 1, h - 1, (44, 46, 50, 255), depth=2, gradient=0.1),
            aa=False)
    if vertical:
        slot, well, marks = (24, 22, 27, 153), (4, 175, 47, 187), [(8, 12, 24 + v) for v in range(0, 128, 16)] + [(8, 12, 151)]
    else:
        slot, well, marks = (22, 41, 153, 44), (64, 4, 113, 16), [(22 + v, 56, 60) for v in range(0, 128, 16)] + [(149, 56, 60)]
    x0, y0, x1, y1 = slot
    c.paint(rounded(x0, y0, x1, y1, 1.5), bevel(x0, y0, x1, y1, (12, 12, 14, 255), depth=1, raised=False))
    for m in marks:
        if vertical:
            c.fill(m[0], m[2], m[1], m[2], (120, 124, 130, 255))
        else:
            c.fill(m[0], m[1], m[0], m[2], (120, 124, 130, 255))
    x0, y0, x1, y1 = well
    c.fill(x0 - 1, y0 - 1, x1 + 1, y0 - 1, (20, 20, 22, 255))
    c.fill(x0 - 1, y1 + 1, x1 + 1, y1 + 1, (70, 72, 78, 255))
    c.fill(x0, y0, x1, y1, SLIDER_PANEL)
    return c


def knob(vertical):
    """A fader cap: graphite with grip ridges and a white line at the value."""
    w, h = (24, 44) if vertical else (44, 24)
    c = Canvas(w, h, (24, 24, 26, 255))
    c.paint(rounded(0, 0, w - 1, h - 1, 3), bevel(0, 0, w - 1, h - 1, GRAPHITE, depth=3, gradient=0.2, shine=0.2))
    for k in range(-3, 4):
        if k == 0:
            continue
        if vertical:
            y = h // 2 + k * 3
            c.fill(4, y, w - 5, y, scale(GRAPHITE, 0.7))
            c.fill(4, y + 1, w - 5, y + 1, scale(GRAPHITE, 1.3))
        else:
            x = w // 2 + k * 3
            c.fill(x, 4, x, h - 5, scale(GRAPHITE, 0.7))
            c.fill(x + 1, 4, x + 1, h - 5, scale(GRAPHITE, 1.3))
    if vertical:
        c.fill(2, h // 2 - 1, w - 3, h // 2, WHITE)
    else:
        c.fill(w // 2 - 1, 2, w // 2, h - 3, WHITE)
    return c


# pitch class -> key rectangle (left, top, right, bottom), inclusive, within one octave
KEY_RECTS = [(0, 0, 10, 55), (6, 0, 13, 34), (11, 0, 22, 55), (17, 0, 24, 34), (23, 0, 33, 55), (34, 0, 45, 55),
             (41, 0, 48, 34), (46, 0, 57, 55), (52, 0, 59, 34), (58, 0, 69, 55), (64, 0, 71, 34), (70, 0, 81, 55)]
OCTAVE = 82
BLACK_KEYS = (1, 3, 6, 8, 10)


def key_bed():
    """Five octaves and a top C, 420 x 55, keyed to the rectangles the keyboard hit-tests."""
    w, h = 420, 55
    c = Canvas(w, h, (60, 62, 66, 255))
    for o in range(0, w, OCTAVE):
        for pc, (l, _, r, _) in enumerate(KEY_RECTS):
            if pc in BLACK_KEYS or o + l >= w:
                continue
            x0, x1 = o + (0 if pc == 0 else l), o + r - 1
            for y in range(h):
                front = y >= h - 4
                t = y / h
                base = mix((250, 250, 246, 255), (226, 226, 220, 255), t) if not front else (206, 206, 200, 255)
                for x in range(x0, min(x1, w - 1) + 1):
                    c.put(x, y, lit(base, -0.3 if x == x0 else 0, 0.4 if y == h - 5 else 0))
    for o in range(0, w, OCTAVE):
        for pc in BLACK_KEYS:
            l, _, r, b = KEY_RECTS[pc]
            if o + r >= w:
                continue
            c.paint(rounded(o + l, -3, o + r, b, 1.5), bevel(o + l, -3, o + r, b, (40, 40, 44, 255), depth=2,
                                                             gradient=0.25, shine=0.4))
            c.fill(o + l + 2, b - 4, o + r - 2, b - 1, (70, 70, 76, 255))
    for x in range(w):
        c.put(x, 0, scale(c.get(x, 0), 0.7))
        c.put(x, 1, scale(c.get(x, 1), 0.88))
    return c


def mark(root):
    """A key mark, 5 x 5, on pure green (transparent): blue, or orange for the root."""
    c = Canvas(5, 5, KEY_GREEN)
    base = (236, 120, 30, 255) if root else (40, 120, 230, 255)
    c.paint(disc_shape(2.5, 2.5, 2.6), sphere(2.5, 2.5, 2.6, base, 0.6), aa=False)
    return c


def label_font():
    """Dark 5 x 7 letters on pale paper in 9 x 11 cells, characters 32 to 96; "[" is a flat."""
    n = 96 - 32 + 1
    c = Canvas(n * 9, 11, LABEL_PAPER)
    for i in range(n):
        for gx, gy in font.glyph(chr(32 + i), flat_bracket=True):
            c.put(i * 9 + 1 + gx, 2 + gy, INK)
    return c


def draw():
    images = {
        104: combo_button(),
        136: spin("normal"), 137: spin("pressed"), 138: spin("disabled"),
        139: drop_arrow("normal", 50), 140: drop_arrow("pressed", 50), 141: drop_arrow("disabled", 50),
        110: option(True), 111: option(False),
        102: tabs(1), 103: tabs(0),
        419: tool_separator(),
        142: percent_fill((68, 195, 255, 255)), 144: percent_fill((209, 54, 71, 255)),
        143: percent_fill((190, 190, 210, 255)),
        420: popup_slider(True), 421: popup_slider(False), 422: knob(True), 423: knob(False),
        173: key_bed(), 176: mark(False), 177: mark(True),
        135: label_font(),
    }
    return images
