"""The chord voicing editor: the dark tiled backgrounds of its forms (their texts are
drawn in a pale yellow-green) and the two keyboard strips. A strip is a graphite panel
with a well for the key bed at (35, 42)-(455, 97) and the places the keyboard control
draws on or hit-tests left for it: the label windows in the label font's paper colour,
the switch's recess, the play button, the octave buttons and the spinner."""
from . import font
from .canvas import Canvas, mix, scale
from .controls import LABEL_PAPER
from .dialogs import texture
from .look import GRAPHITE, GRAPHITE_DARK, WHITE, bevel, rounded

WIDTH, HEIGHT = 460, 102
KEYS = (35, 42, 455, 97)           # the key bed, exclusive right and bottom
CELL = (9, 11)                      # the label font's cells
ENGRAVE = (40, 43, 48, 255)
ENGRAVE_LIGHT = (122, 128, 136, 255)
ICON = (228, 232, 236, 255)
PLAY = (150, 236, 150, 255)

# label x, y and width in characters
RANGE_LABEL = (175, 22, 9)
NUMBER_LABEL = (36, 22, 2)
ROOT_LABEL = (364, 22, 4)
# inclusive areas the control hit-tests
SWITCH = (130, 21, 155, 34)
PLAY_AREA = (235, 21, 260, 34)
OCTAVE_AREA = (315, 21, 364, 34)
SPINNER = (402, 14, 415, 42)


def _panel():
    c = Canvas(WIDTH, HEIGHT)
    c.paint(rounded(0, 0, WIDTH - 1, HEIGHT - 1, 0), bevel(0, 0, WIDTH - 1, HEIGHT - 1, GRAPHITE, depth=2, gradient=0.1),
            aa=False)
    x0, y0, x1, y1 = KEYS
    # a thin rim on top, where the spinner comes down to the keys
    c.paint(rounded(x0 - 2, y0 - 1, x1 + 1, y1 + 1, 0), bevel(x0 - 2, y0 - 1, x1 + 1, y1 + 1, GRAPHITE_DARK, depth=1,
                                                              raised=False, gradient=0), aa=False)
    return c


def _caption(c, text, cx, top=9):
    font.draw_text(c, cx - font.text_width(text) // 2, top, text, ENGRAVE, ENGRAVE_LIGHT)


def _label_window(c, label):
    """A sunken window one pixel larger than the label's cells, in the cells' own paper."""
    x, y, n = label
    x0, y0, x1, y1 = x - 3, y - 3, x + n * CELL[0] + 2, y + CELL[1] + 2
    c.paint(rounded(x0, y0, x1, y1, 1), bevel(x0, y0, x1, y1, GRAPHITE_DARK, depth=2, raised=False, gradient=0), aa=False)
    c.fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, LABEL_PAPER)


def _recess(c, area):
    x0, y0, x1, y1 = area
    c.paint(rounded(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 2), bevel(x0 - 2, y0 - 2, x1 + 2, y1 + 2, GRAPHITE_DARK, depth=2,
                                                              raised=False, gradient=0), aa=False)


def _key(c, x0, y0, x1, y1):
    c.paint(rounded(x0, y0, x1, y1, 2), bevel(x0, y0, x1, y1, scale(GRAPHITE, 0.85), depth=1, gradient=0.2), aa=False)


def _arrow(c, cx, tip, up, colour, half=3):
    for k in range(half + 1):
        c.fill(cx - k, tip + (k if up else -k), cx + k, tip + (k if up else -k), colour)


def range_strip(caption="NOTE RANGE", label=RANGE_LABEL, octave=OCTAVE_AREA):
    """The strip of a note range: a range label and the octave buttons (the voicing
    table's places unless given)."""
    c = _panel()
    _caption(c, caption, label[0] + label[2] * CELL[0] // 2)
    _label_window(c, label)
    _caption(c, "OCTAVE", (octave[0] + octave[2]) // 2)
    _recess(c, octave)
    x0, y0, x1, y1 = octave
    mid = x0 + (x1 - x0) // 2
    _key(c, x0, y0, mid, y1)
    _key(c, mid + 1, y0, x1, y1)
    _arrow(c, (x0 + mid) // 2, y0 + 4, True, ICON)          # the left half shows an octave higher
    _arrow(c, (mid + 1 + x1) // 2 + 1, y1 - 4, False, ICON)
    return c


def voicing_strip():
    """The strip of one voicing: its number, the on/off switch, the play button, the
    preview note with its spinner."""
    c = _panel()
    _label_window(c, NUMBER_LABEL)
    _caption(c, "DISABLE", (SWITCH[0] + SWITCH[2]) // 2)   # the switch lights while the voicing is off
    _recess(c, SWITCH)
    _caption(c, "PLAY", (PLAY_AREA[0] + PLAY_AREA[2]) // 2)
    _recess(c, PLAY_AREA)
    x0, y0, x1, y1 = PLAY_AREA
    _key(c, x0, y0, x1, y1)
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    for k in range(5):
        c.fill(cx - 2 + k, cy - 4 + k, cx - 2 + k, cy + 4 - k, PLAY)
    _caption(c, "NOTE", ROOT_LABEL[0] + ROOT_LABEL[2] * CELL[0] // 2, 9)
    _label_window(c, ROOT_LABEL)
    x0, y0, x1, y1 = SPINNER
    mid = y0 + (y1 - y0) // 2               # the middle row belongs to the upper half; it parts the two
    y1 = KEYS[1] - 3                        # the key bed's rim takes the spinner's last rows
    _key(c, x0, y0, x1, mid - 1)
    _key(c, x0, mid + 1, x1, y1)
    _arrow(c, (x0 + x1) // 2, y0 + 4, True, ICON, 2)
    _arrow(c, (x0 + x1) // 2, y1 - 4, False, ICON, 2)
    return c


def draw():
    return {
        112: texture((36, 46, 62, 255), 128, 112, 4.0),
        109: texture((38, 56, 56, 255), 128, 109, 4.0),
        178: range_strip(),
        179: voicing_strip(),
    }
