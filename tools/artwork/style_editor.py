"""The style editor's pictures: the header bars of its form pages with their tab
overlays, the tree pictures, the tool bar faces and the mixing board's skin.

The tab regions and the strip's element rectangles are the ones the windows hit-test
with (src/core/styleeditor/style_editor_layouts.h); a test holds the two together."""
from . import dialogs, font, icons
from .canvas import Canvas, mix, scale
from .look import (BLUE, GRAPHITE, GRAPHITE_DARK, GREEN, GREY, LED_BACK, LED_GHOST, LED_GLOW, LED_ON, METAL,
                   METAL_DARK, ORANGE, RED, SLATE, WHITE, YELLOW, bevel, disabled, lit, rounded, sphere)

# --- header bars ----------------------------------------------------------------------

BAR_W, BAR_H, TAB_H = 637, 42, 35
BAND = SLATE
TAB = (196, 192, 178, 255)
TAB_SELECTED = (72, 124, 188, 255)
TAB_DISABLED = (150, 152, 156, 255)

# background -> (title, [(selected overlay, disabled overlay or None, x, width, caption)])
BARS = {
    335: ("SONG", []),
    315: ("GROOVE / TRANSITION", []),
    310: ("BAND STYLE", [(312, None, 7, 54, "Main"), (313, None, 65, 59, "Mixer"), (314, None, 128, 101, "Progression")]),
    319: ("DRUM FILL MUSICIAN", [(325, None, 7, 54, "Main"), (320, None, 66, 94, "Drum Fills"),
                                 (321, 322, 165, 78, "Grooves")]),
    316: ("MUSICIAN", [(325, None, 7, 54, "Main"), (326, 327, 66, 64, "Range"), (317, 318, 135, 71, "Chords"),
                       (323, 324, 211, 87, "Harmony"), (321, 322, 303, 78, "Grooves"),
                       (328, 329, 386, 101, "Transitions")]),
    330: ("RIFF", [(331, None, 7, 54, "Main"), (332, None, 65, 90, "Piano Roll"), (333, 334, 159, 87, "Revoicing")]),
}


def _band(c):
    """Uniform along each row, so the gaps between tabs all show the same colour."""
    for y in range(BAR_H):
        colour = scale(BAND, 1.12 - 0.2 * y / BAR_H)
        for x in range(BAR_W):
            c.put(x, y, colour)
    c.fill(0, TAB_H, BAR_W - 1, TAB_H, scale(BAND, 0.6))


def tab(w, face, caption, ink):
    """One tab, filling its region: a bevelled plate with its caption centred."""
    c = Canvas(w, TAB_H, face)
    c.paint(rounded(0, 0, w - 1, TAB_H - 1, 0), bevel(0, 0, w - 1, TAB_H - 1, face, depth=2, gradient=0.14),
            aa=False)
    tw = len(caption) * (font.ADVANCE + 1) - 1
    font.draw_text(c, (w - tw) // 2, (TAB_H - font.HEIGHT) // 2, caption, ink, bold=True)
    return c


def header_bar(title, tabs):
    c = Canvas(BAR_W, BAR_H)
    _band(c)
    right = max((x + w for _, _, x, w, _ in tabs), default=0)
    for _, _, x, w, caption in tabs:
        c.blit(tab(w, TAB, caption, GRAPHITE_DARK), x, 0)
    tx = max(right + 16, BAR_W - 12 - font.text_width(title))
    font.draw_text(c, tx, (TAB_H - font.HEIGHT) // 2, title, (220, 226, 232, 255), scale(BAND, 0.5))
    return c


def header_bars():
    images = {}
    for rid, (title, tabs) in BARS.items():
        images[rid] = header_bar(title, tabs)
        for selected, off, _, w, caption in tabs:
            images[selected] = tab(w, TAB_SELECTED, caption, WHITE)
            if off:
                images[off] = tab(w, TAB_DISABLED, caption, scale(TAB_DISABLED, 0.78))
    return images


# --- tree pictures --------------------------------------------------------------------

TREE_KEY = (0, 128, 128, 255)


def _letter(colour, ch):
    return lambda i: icons.badge(i, colour, ch)


def _record(i):
    i.solid(i.disc(8, 8, 7.2), GRAPHITE_DARK, dome=0.3)
    i.solid(i.disc(8, 8, 2.6), RED, rim=False)


def _strings_body(i, colour):
    i.solid(i.ellipse(7, 11, 4.6, 4.2), colour)
    i.solid(i.ellipse(7, 6.5, 3.2, 3), colour)
    i.solid(i.bar(8, 8, 14, 1.5, 1.8), (120, 82, 44, 255), rim=False)
    i.solid(i.disc(7, 10, 1.3), GRAPHITE_DARK, rim=False)


def _banjo(i):
    i.solid(i.bar(8, 8, 14, 1.5, 1.8), (120, 82, 44, 255), rim=False)
    i.solid(i.disc(6.5, 10.5, 5), METAL_DARK)
    i.solid(i.disc(6.5, 10.5, 3.8), (236, 232, 214, 255), rim=False)


def _bass(i):
    _strings_body(i, (150, 40, 36, 255))


def _drum(i):
    icons.drum(i)


def _electric_guitar(i):
    i.solid(i.poly((2, 14), (2, 8), (5, 6), (8, 8), (11, 7), (11, 11), (7, 15)), BLUE)
    i.solid(i.bar(8, 9, 14.5, 1.5, 1.8), (120, 82, 44, 255), rim=False)


def _keys(i, body, top):
    i.solid(i.box(1, 5, 15, 12, 1), body)
    for k in range(7):
        i.solid(i.box(2 + 2 * k, 6, 3.6 + 2 * k, 11), top, rim=False)
    for k in (0, 1, 3, 4, 5):
        i.solid(i.box(3.2 + 2 * k, 6, 4.4 + 2 * k, 9), GRAPHITE_DARK, rim=False)


def _organ(i):
    i.solid(i.box(2, 2, 14, 14, 1), (120, 74, 40, 255))
    for k in range(5):
        i.solid(i.box(3.5 + 2 * k, 3, 4.8 + 2 * k, 7 + (k % 2) * 2), (236, 232, 214, 255), rim=False)
    i.solid(i.box(3, 10, 13, 13), WHITE, rim=False)


def _percussion(i):
    i.solid(i.ellipse(8, 10, 5, 4.5), ORANGE)
    i.solid(i.ellipse(8, 6, 5, 1.8), (236, 226, 200, 255))
    i.solid(i.bar(3, 2, 8, 6, 1.2), (120, 82, 44, 255), rim=False)


def _sax(i):
    gold = (218, 168, 58, 255)
    i.solid(i.bar(9, 1.5, 9, 10, 2.2), gold)
    i.solid(i.ellipse(7.5, 12, 3.6, 2.6), gold)
    i.solid(i.bar(4.5, 11, 3.5, 6.5, 2.6), gold)
    i.solid(i.bar(9, 1.5, 12, 1.5, 1.4), GRAPHITE_DARK, rim=False)


def _strings(i):
    _strings_body(i, (178, 104, 48, 255))
    i.solid(i.bar(12, 10, 15, 4, 1), GREY, rim=False)


def _synth(i):
    i.solid(i.box(1, 4, 15, 12, 1), GRAPHITE)
    for k in range(3):
        i.solid(i.disc(4 + 4 * k, 6.5, 1.2), LED_ON if k == 1 else YELLOW, rim=False)
    i.solid(i.box(2, 9, 14, 11.5), WHITE, rim=False)


def _trumpet(i):
    gold = (218, 168, 58, 255)
    i.solid(i.bar(1.5, 9, 11, 9, 2), gold)
    i.solid(i.poly((10, 9), (15, 4.5), (15, 13.5)), gold)
    i.solid(i.box(5, 5, 8, 9), gold)


def _violin(i):
    _strings_body(i, (196, 120, 52, 255))


TREE = [_record, _letter(BLUE, "B"), _letter(ORANGE, "F"), _letter(GREEN, "M"), _letter((130, 80, 170, 255), "G"),
        _letter((40, 140, 150, 255), "T"), _letter(RED, "R"),
        lambda i: _strings_body(i, (214, 160, 96, 255)), _banjo, _bass, _drum, _electric_guitar,
        lambda i: _keys(i, (150, 46, 40, 255), WHITE), _organ, _percussion,
        lambda i: _keys(i, GRAPHITE_DARK, WHITE), _sax, _strings, _synth, _trumpet, _violin]
# image list order: song, the six letter badges, then the instruments alphabetically
TREE_IDS = [448, 428, 429, 432, 430, 449, 447] + list(range(433, 446)) + [446]
LETTER_MASK = 431   # the one mask of the letter badges: black where they draw


def tree_pictures():
    """The 21 tree pictures, 16 x 16, teal where the tree shows through, and the mask
    the letter badges share (their badges have the same disc)."""
    images = {}
    for rid, art in zip(TREE_IDS, TREE):
        c = Canvas(16, 16)
        art(icons.Icon(c, 0, 0, 16))
        images[rid] = c.map(lambda p: p if p[3] else TREE_KEY)
    badge = images[TREE_IDS[1]]
    images[LETTER_MASK] = badge.map(lambda p: WHITE if p == TREE_KEY else (0, 0, 0, 255))
    return images


# --- tool bar -------------------------------------------------------------------------

FACE = 24


def _parent(i):
    icons.folder(i)
    i.solid(i.poly((8, 2), (12.5, 7), (9.5, 7), (9.5, 11), (6.5, 11), (6.5, 7), (3.5, 7)), GREEN)


def _expand(i):
    icons.track_rows(i)
    icons.plus(i, 12, 12)


def _scissors(i):
    for cx in (4.5, 11.5):
        i.solid(i.disc(cx, 12, 2.6), RED)
        i.solid(i.disc(cx, 12, 1.1), (255, 255, 255, 0), rim=False)
    i.solid(i.bar(5, 10, 11, 2, 1.4), GREY)
    i.solid(i.bar(11, 10, 5, 2, 1.4), GREY)


def _pages(i):
    i.solid(i.box(2, 2, 10, 12, 0.5), WHITE)
    i.solid(i.box(6, 5, 14, 15, 0.5), WHITE)
    for y in (8, 10, 12):
        i.solid(i.box(8, y, 12.5, y + 0.8), GREY, rim=False)


def _paste(i):
    i.solid(i.box(2, 3, 12, 15, 1), (150, 108, 60, 255))
    i.solid(i.box(4.5, 1.5, 9.5, 4.5, 0.5), METAL_DARK)
    i.solid(i.box(7, 7, 15, 15, 0.5), WHITE)


def _assign(i):
    icons.band(i)
    i.solid(i.poly((9, 10), (15, 10), (12, 14.5)), ORANGE)


def _builder(i):
    icons.band(i)
    icons.pencil(icons.Icon(i.c, i.ox + 7 * i.u, i.oy + 7 * i.u, 9 * i.u))


def _punch(i):
    icons.loop_arrows(i)


def _compile(i):
    icons.gear(i)
    icons.sparkle(i, 12, 4, 3)


def _go_measure(i):
    icons.measure_flag(i)


def _go_track(i):
    icons.track_rows(i, highlight=1)
    i.solid(i.poly((9, 10), (15, 13), (9, 16)), GREEN)


# normal face -> drawing; disabled face of a normal face
TOOL_FACES = {355: lambda i: (icons.band(i), icons.plus(i, 12, 12)), 397: icons.open_file, 415: icons.floppy,
              373: icons.trash, 379: _expand, 391: _parent, 370: _scissors, 367: _pages, 400: _paste, 358: _assign,
              376: _builder, 406: _punch, 364: icons.compose, 361: _compile, 385: _go_measure, 388: _go_track,
              412: icons.rewind, 418: icons.stop, 403: icons.play, 409: icons.replay, 382: icons.fast_forward}
TOOL_DISABLED = {415: 602, 373: 612, 379: 603, 391: 394, 370: 607, 367: 608, 400: 609, 358: 604, 376: 605,
                 406: 606, 361: 610, 385: 611, 388: 600}


def tool_faces():
    images = {rid: icons.keyed(art, FACE) for rid, art in TOOL_FACES.items()}
    for rid, off in TOOL_DISABLED.items():
        images[off] = disabled(images[rid])
    return images


# --- mixing board ---------------------------------------------------------------------

STRIP_W, STRIP_H = 76, 440
STRIP = (58, 62, 68, 255)
KNOB_ROWS = [6, 49, 91, 134]           # knob tops; displays and steppers keep their offsets
CAPTIONS = ["CHORUS", "REVERB", "VELOCITY", "PAN"]
DISPLAYS = [(37, 12), (37, 54), (37, 97), (37, 139), (23, 366)]
SPINNERS = [(66, 10, 9, 17), (66, 52, 9, 17), (66, 95, 9, 17), (66, 137, 9, 17), (52, 364, 11, 17)]
FADER = (13, 180, 48, 172)
LABEL = (4, 409, 67, 26)
CELL_W, CELL_H, GLYPHS = 9, 13, 65
THUMB_W, THUMB_H, GRAB = 24, 44, 21


def _spinner(c, x, y, w, h):
    """Up and down arrows: the upper half of the zone counts up, the lower half down."""
    c.paint(rounded(x, y, x + w - 1, y + h - 1, 1), bevel(x, y, x + w - 1, y + h - 1, scale(STRIP, 1.5), depth=1))
    mid = y + h / 2
    cx = x + w / 2
    arrow = (224, 228, 232, 255)
    c.paint(_tri(cx, y + 2, mid - 1.5, w / 2 - 1.5, True), arrow)
    c.paint(_tri(cx, y + h - 2, mid + 1.5, w / 2 - 1.5, False), arrow)
    c.fill(x + 1, int(mid), x + w - 2, int(mid), scale(STRIP, 0.7))


def _tri(cx, tip, base, half, up):
    from .look import polygon_shape
    return polygon_shape([(cx, tip), (cx + half, base), (cx - half, base)])


def _display_window(c, x, y):
    w = 3 * CELL_W
    c.box(x - 2, y - 2, x + w + 1, y + CELL_H + 1, scale(STRIP, 0.55), LED_BACK)
    c.fill(x - 1, y + CELL_H + 2, x + w + 2, y + CELL_H + 2, scale(STRIP, 1.35))
    c.fill(x + w + 2, y - 1, x + w + 2, y + CELL_H + 2, scale(STRIP, 1.35))


def _caption(c, y, text):
    font.draw_text(c, (STRIP_W - font.text_width(text)) // 2, y, text, (214, 220, 226, 255), scale(STRIP, 0.55))


def strip():
    c = Canvas(STRIP_W, STRIP_H)
    c.paint(lambda x, y: True, bevel(0, 0, STRIP_W - 1, STRIP_H - 1, STRIP, depth=2, gradient=0.06), aa=False)
    for top, caption in zip(KNOB_ROWS, CAPTIONS):
        c.paint(rounded(6, top - 2, 31, top + 24, 3), bevel(6, top - 2, 31, top + 24, STRIP, raised=False))
        _caption(c, top + 28, caption)
    for x, y in DISPLAYS:
        _display_window(c, x, y)
    for zone in SPINNERS:
        _spinner(c, *zone)
    x, y, w, h = FADER
    c.box(x - 2, y - 2, x + w + 1, y + h + 1, scale(STRIP, 0.55))
    _caption(c, 386, "LEVEL")
    x, y, w, h = LABEL
    c.paint(rounded(x, y, x + w - 1, y + h - 1, 2), bevel(x, y, x + w - 1, y + h - 1, (226, 222, 206, 255),
                                                          raised=False, depth=1))
    return c


def knob():
    """22 x 23: a knob centred on the board's pivot (11, 11) on the strip's colour, wide
    enough for the board's pointer of length 10."""
    c = Canvas(22, 23, scale(STRIP, 0.75))
    c.paint(lambda x, y: (x - 11.5) ** 2 + (y - 11.5) ** 2 <= 10.8 ** 2, sphere(11.5, 11.5, 10.8, METAL_DARK, 0.5))
    c.paint(lambda x, y: (x - 11.5) ** 2 + (y - 11.5) ** 2 <= 7.8 ** 2, sphere(9.5, 9, 12, METAL, 0.9))
    return c


# the narrow minus one of code 96: three-cell read-outs show -100 to -127
_MINUS_ONE = [(0, 3), (1, 3), (2, 3), (4, 1), (5, 0), (5, 1), (5, 2), (5, 3), (5, 4), (5, 5), (5, 6), (4, 6), (6, 6)]


def digits():
    """One row of 9 x 13 cells, codes 32 to 96, as the read-outs of the strip show them."""
    c = Canvas(GLYPHS * CELL_W, CELL_H, LED_BACK)
    for k in range(GLYPHS):
        code = 32 + k
        dots = set(_MINUS_ONE if code == 96 else font.glyph(chr(code)))
        ox, oy = k * CELL_W + (1 if code == 96 else 2), 3
        for gy in range(font.HEIGHT):
            for gx in range(font.WIDTH + (2 if code == 96 else 0)):
                c.put(ox + gx, oy + gy, LED_GHOST)
        for gx, gy in dots:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if (gx + dx, gy + dy) not in dots:
                    x, y = ox + gx + dx, oy + gy + dy
                    c.put(x, y, mix(c.get(x, y), LED_GLOW, 0.45))
        for gx, gy in dots:
            c.put(ox + gx, oy + gy, LED_ON)
    return c


def fader_back():
    """48 x 172: the slot the thumb's grab line travels (21 to 149, the thumb's top 0 to
    128) with a scale either side, its long ticks at the ends and the middle."""
    w, h = FADER[2], FADER[3]
    c = Canvas(w, h, scale(STRIP, 0.8))
    top, bottom = GRAB, h - THUMB_H + GRAB
    c.box(22, top - 2, 25, bottom + 2, GRAPHITE_DARK, (16, 18, 20, 255))
    for k in range(11):
        y = top + round(k * (bottom - top) / 10)
        long_ = k in (0, 5, 10)
        for x0, x1 in ((4 if long_ else 8, 15), (32, 43 if long_ else 39)):
            c.fill(x0, y, x1, y, (200, 206, 212, 255))
    return c


def fader_thumb():
    """24 x 44: a metal cap with its grab line at 21."""
    c = Canvas(THUMB_W, THUMB_H, GRAPHITE_DARK)
    c.paint(rounded(0, 0, THUMB_W - 1, THUMB_H - 1, 2), bevel(0, 0, THUMB_W - 1, THUMB_H - 1, METAL, depth=2,
                                                             gradient=0.2, shine=0.3))
    for y in (GRAB - 6, GRAB - 3, GRAB + 3, GRAB + 6):
        c.fill(3, y, THUMB_W - 4, y, METAL_DARK)
    c.fill(1, GRAB, THUMB_W - 2, GRAB, WHITE)
    c.fill(1, GRAB + 1, THUMB_W - 2, GRAB + 1, GRAPHITE_DARK)
    return c


def mixing_board():
    return {183: strip(), 184: knob(), 185: digits(), 187: dialogs.texture((34, 44, 56), 64, 187, 5),
            188: fader_back(), 189: fader_thumb()}


# --- Style Builder picture buttons ----------------------------------------------------

BUILDER_PICTURE = 48


def _corner(base, corner):
    def art(i):
        base(i)
        corner(icons.Icon(i.c, i.ox + 7 * i.u, i.oy + 7 * i.u, 9 * i.u))
    return art


def _empty_band(i):
    i.solid(i.box(1.5, 3, 14.5, 13, 1.5), (236, 236, 230, 255))
    icons.plus(i, 8, 8)


def _midi_file(i):
    i.solid(i.poly((3, 1), (10, 1), (13, 4), (13, 15), (3, 15)), WHITE)
    icons.note(icons.Icon(i.c, i.ox + 3 * i.u, i.oy + 4 * i.u, 10 * i.u))


# hover picture, normal picture: what the button offers
BUILDER_BUTTONS = {
    (450, 451): _corner(icons.band, lambda i: icons.plus(i, 8, 8)),   # create a new band style
    (452, 453): _corner(icons.band, icons.pencil),                    # edit an existing one
    (454, 455): _empty_band,                                          # start with no musicians
    (458, 459): _corner(icons.band, icons.band),                      # musicians of another band style
    (456, 457): _midi_file,                                           # start with a MIDI file
    (460, 461): _corner(lambda i: icons.track_rows(i, highlight=1), icons.measure_flag),   # the song's tracks
    (462, 463): _corner(_midi_file, icons.measure_flag),              # a MIDI file's tracks
}


def builder_buttons():
    images = {}
    for (hover, normal), art in BUILDER_BUTTONS.items():
        images[hover], images[normal] = dialogs.pair(art, BUILDER_PICTURE)
    return images


def draw():
    images = header_bars()
    for more in (tree_pictures(), tool_faces(), mixing_board(), builder_buttons()):
        assert not set(more) & set(images), "an id drawn twice"
        images.update(more)
    return images
