"""The dialogs' pictures: the tiled backgrounds, the pictures on the dialog buttons
(magenta is transparent; the first of a pair shows under the mouse, the second, quieter,
otherwise), the small bitmap buttons of the forms and the dialogs' static pictures."""
from . import font, icons
from .canvas import Canvas, mix, scale
from .look import GRAPHITE_DARK, SLATE, WHITE, bevel, muted, noise, rounded

FORM_TEXT = (244, 255, 204, 255)    # the text colour of the style editor's forms
BUTTON = (206, 208, 212, 255)


def texture(base, size, seed, depth):
    """A linen-like surface that tiles without seams: threads along the rows and the
    columns, a soft mottle, and grain. Every term repeats with the size."""
    rows = [noise(y, 0, seed) for y in range(size)]
    cols = [noise(x, 1, seed) for x in range(size)]
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            mottle = sum(noise((x // 16 + dx) % (size // 16), (y // 16 + dy) % (size // 16), seed + 2)
                         for dx in (0, 1) for dy in (0, 1)) / 4
            v = depth * (0.9 * rows[y] + 0.9 * cols[x] + 0.8 * mottle + 0.6 * noise(x, y, seed + 3))
            c.px[y][x] = tuple(max(0, min(255, int(round(ch + v)))) for ch in base[:3]) + (255,)
    return c


def pair(draw, s=16):
    vivid = icons.keyed(draw, s)
    return vivid, icons.keyed_map(vivid, muted)


def small_button(draw, pressed, w=24, h=22):
    """A light bitmap button with a dark rim; pressed it is sunk and its picture moves
    down and right."""
    c = Canvas(w, h, GRAPHITE_DARK)
    face = scale(BUTTON, 0.9) if pressed else BUTTON
    c.paint(rounded(1, 1, w - 2, h - 2, 1.5), bevel(1, 1, w - 2, h - 2, face, depth=2, raised=not pressed,
                                                     gradient=0.0 if pressed else 0.14), aa=False)
    art = Canvas(w, h)
    d = 1 if pressed else 0
    draw(icons.Icon(art, (w - 16) // 2 + d, (h - 16) // 2 + d, 16))
    c.blit(art, 0, 0)
    return c


def plate(w, h, base, draw=None):
    """A framed picture: a bevelled plate with a drawing on it."""
    c = Canvas(w, h, scale(base, 0.5))
    c.paint(rounded(0, 0, w - 1, h - 1, 2), bevel(0, 0, w - 1, h - 1, base, depth=2, gradient=0.12))
    if draw:
        art = Canvas(w, h)
        draw(art)
        c.blit(art, 0, 0)
    return c


def choose_picture():
    def art(c):
        i = icons.Icon(c, 4, 2, 16)
        icons.track_rows(i, highlight=1)
        icons.pointer(icons.Icon(c, 15, 10, 13))
    return plate(30, 24, BUTTON, art)


def metronome_picture():
    return plate(32, 32, BUTTON, lambda c: icons.metronome(icons.Icon(c, 4, 4, 24)))


def separator(w):
    c = Canvas(w, 2, WHITE)
    for x in range(w):
        c.put(x, 0, (128, 132, 140, 255))
        c.put(x, 1, mix(WHITE, (128, 132, 140, 255), 0.1))
    return c


def progression_header():
    text = "SONG PROGRESSION STYLE"
    w, h = font.text_width(text) * 1 + 44, 24

    def art(c):
        icons.compose(icons.Icon(c, 5, 4, 16))
        font.draw_text(c, 28, 8, text, FORM_TEXT, shadow=(16, 22, 28, 255))
    return plate(w, h, scale(SLATE, 1.25), art)


def draw():
    images = {
        113: texture((226, 228, 232, 255), 128, 113, 3.0),
        309: texture(SLATE, 128, 309, 4.0),
        132: separator(200),
        133: choose_picture(),
        120: metronome_picture(),
        306: progression_header(),
        151: icons.keyed(icons.gear, 16),
        182: icons.keyed(icons.stop, 16),
    }
    for ids, draw_ in (((100, 101), icons.cancel), ((145, 146), icons.cancel), ((147, 148), icons.help_),
                       ((149, 150), icons.open_file), ((152, 153), icons.floppy), ((180, 181), icons.compose)):
        images[ids[0]], images[ids[1]] = pair(draw_)
    for ids, draw_ in (((159, 160), icons.floppy), ((338, 339), icons.trash), ((342, 343), icons.explore),
                       ((117, 118), icons.explore), ((123, 124), icons.folder)):
        images[ids[0]], images[ids[1]] = small_button(draw_, False), small_button(draw_, True)
    return images
