"""The pictures of the style editor's pages and the Bender Profile dialog: the emblems
that head the Bender Profile's groups (one plate each, in the look of the Choose
dialog's picture, which heads the bend shapes), the lettering and divider of the weight
pages, the headings of the chords page, the weight pages' button pictures, the harmony
page's voice switches and source button, and the note range page's keyboard strips.

A picture that stands in a page template at a size in dialog units is drawn at that
size in pixels of the template's 8-point font (1.5 by 1.625 pixels a unit), so that it
fills the template's place."""
import math

from . import font, icons, voicing
from .canvas import Canvas, mix, scale
from .dialogs import BUTTON, FORM_TEXT, plate, small_button
from .look import BLUE, GRAPHITE_DARK, GREEN, INK, ORANGE, RED, SLATE, bevel, rounded, union


def units(w, h):
    """A template size in dialog units, in pixels of the template's font."""
    return int(w * 1.5 + 0.5), int(h * 1.625 + 0.5)


# --- Bender Profile / Effects: the group emblems -------------------------------------------

def _curve(c, points, colour, width=1.6):
    i = icons.Icon(c, 0, 0, 16)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        i.solid(i.bar(x0, y0, x1, y1, width), colour, rim=False, dome=0)


def _emblem(draw):
    return plate(30, 24, BUTTON, draw)


def _note_head(c, x, y, colour=INK):
    i = icons.Icon(c, 0, 0, 16)
    i.solid(i.ellipse(x, y, 2.6, 1.9), colour)


def held_notes(c):
    """A note held long: its head and a bar to the right."""
    _note_head(c, 6, 15)
    i = icons.Icon(c, 0, 0, 16)
    i.solid(i.box(9, 14, 26, 16.5), BLUE, rim=False)


def transition_notes(c):
    """Short notes stepping upwards, joined."""
    for k, (x, y) in enumerate(((5, 18), (12, 13), (19, 8))):
        _note_head(c, x, y, (INK, BLUE, INK)[k])
    _curve(c, [(7, 16.5), (10, 14.5)], ORANGE, 1.2)
    _curve(c, [(14, 11.5), (17, 9.5)], ORANGE, 1.2)


def modulation(c):
    """The modulation wheel's slow wave."""
    pts = [(3 + k, 12 + 5 * _sin(k / 22 * 2)) for k in range(23)]
    _curve(c, pts, GREEN)


def slides(c):
    """A straight glide from a low note to a high one."""
    _note_head(c, 5, 18)
    _note_head(c, 24, 7)
    _curve(c, [(7.5, 16.5), (21.5, 8.5)], ORANGE, 2)


def bends(c):
    """A pitch that rises in a curve and holds."""
    pts = [(3 + k, 18 - 10 * _ease(k / 14)) for k in range(15)] + [(18 + k, 8) for k in range(9)]
    _curve(c, pts, RED, 2)


def vibrato(c):
    """A held pitch that wavers."""
    pts = [(3 + k * 0.5, 12 + 3 * _sin(k * 0.5 / 6 * 3)) for k in range(49)]
    _curve(c, pts, BLUE)


def _sin(t):
    return -math.sin(t * math.pi)


def _ease(t):
    return (1 - math.cos(min(1.0, t) * math.pi)) / 2


# --- the style editor's pages ---------------------------------------------------------

LETTERING_BASE = scale(SLATE, 1.25)


def lettering(text, size):
    """A dark plate with light lettering, centred on its height, in the forms' text colour."""
    w, h = size

    def art(c):
        font.draw_text(c, 6, (h - font.HEIGHT) // 2, text, FORM_TEXT, shadow=(16, 22, 28, 255), bold=True)
    assert 6 + len(text) * (font.ADVANCE + 1) <= w, text
    return plate(w, h, LETTERING_BASE, art)


def divider(size):
    """A groove cut across the form: a dark line over a light one, on the form's slate."""
    w, h = size
    c = Canvas(w, h, SLATE)
    mid = h // 2
    for x in range(w):
        # the ends fade into the form
        t = min(1.0, min(x, w - 1 - x) / 24)
        c.put(x, mid - 1, mix(SLATE, GRAPHITE_DARK, t))
        c.put(x, mid, mix(SLATE, mix(SLATE, FORM_TEXT, 0.45), t))
    return c


def weights_menu(i):
    """Weight faders with a drop arrow: the weight commands' menu."""
    for k, (x, top) in enumerate(((3, 5), (7, 2), (11, 7))):
        i.solid(i.box(x - 0.6, 1.5, x + 0.6, 11), (150, 158, 168, 255), rim=False)
        i.solid(i.box(x - 1.8, top, x + 1.8, top + 2.5, 0.5), (BLUE, GREEN, ORANGE)[k])
    i.solid(i.poly((4, 12.5), (12, 12.5), (8, 15.5)), INK, rim=False)


def add_item(i):
    icons.track_rows(i)
    icons.plus(i, 12, 12, arm=3.5, half=1.3)


def delete_item(i):
    icons.track_rows(i)
    i.solid(union(i.bar(9, 9, 15, 15, 2), i.bar(15, 9, 9, 15, 2)), (200, 40, 30, 255), rim=False)


# --- the harmony page -----------------------------------------------------------------

SWITCH_SIZE = (64, 18)


def voice_switch(n, on):
    """A dark key with its voice's number and a lamp, lit when the voice is on."""
    w, h = SWITCH_SIZE
    c = Canvas(w, h, GRAPHITE_DARK)
    face = (86, 92, 100, 255) if on else (64, 68, 74, 255)
    c.paint(rounded(0, 0, w - 1, h - 1, 2), bevel(0, 0, w - 1, h - 1, face, depth=2, raised=not on,
                                                  gradient=0.0 if on else 0.14), aa=False)
    lamp = (120, 240, 120, 255) if on else (30, 58, 34, 255)
    icons.Icon(c, 0, 0, 16).solid(icons.Icon(c, 0, 0, 16).disc(8, 9, 3.2), lamp, dome=0.8 if on else 0.3)
    text = "VOICE %d" % n
    d = 1 if on else 0
    font.draw_text(c, 15 + d, (h - font.HEIGHT) // 2 + d, text, FORM_TEXT if on else scale(FORM_TEXT, 0.7),
                   shadow=(16, 22, 28, 255))
    return c


def harmony_source(i):
    """Notes taken from a track: a track row and a note with an arrow to it."""
    icons.track_rows(i, colours=(GREEN, BLUE, ORANGE))
    i.solid(i.poly((9, 8), (15, 8), (12, 12)), RED, rim=False)


def draw():
    images = {
        116: _emblem(held_notes),
        119: _emblem(transition_notes),
        122: _emblem(modulation),
        128: _emblem(slides),
        129: _emblem(bends),
        130: _emblem(vibrato),
        344: lettering("GROOVE WEIGHTS:", units(117, 13)),
        351: lettering("TRANSITION WEIGHTS:", units(107, 13)),
        348: lettering("RIFF WEIGHTS:", units(93, 13)),
        350: divider(units(316, 6)),
        336: lettering("VOICINGS", units(59, 14)),
        349: lettering("SCALE WEIGHTS", units(106, 14)),
        345: lettering("WILDCARDS", units(47, 14)),
        308: lettering("STRUM & POWER", units(96, 14)),
        307: icons.keyed(add_item, 16),
        337: icons.keyed(delete_item, 16),
        352: icons.keyed(weights_menu, 16),
        161: small_button(harmony_source, False),
        162: small_button(harmony_source, True),
        174: voicing.range_strip("VORBIN NOTE RANGE", (159, 22, 9), (299, 21, 348, 34)),
        175: voicing.range_strip("VOICING NOTE RANGE", (192, 22, 9), (332, 21, 381, 34)),
    }
    for n in range(5):
        images[163 + 2 * n] = voice_switch(n + 1, False)
        images[164 + 2 * n] = voice_switch(n + 1, True)
    return images
