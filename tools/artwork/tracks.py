"""The tracks window: the faces of its tool bar (24 x 24, magenta transparent, with the
disabled forms of the buttons that can be disabled) and its level meter strips."""
from . import icons
from .canvas import Canvas, mix, scale
from .look import BLUE, GREEN, ORANGE, RED, YELLOW, disabled, lit

SIZE = 24


def _badge_with(colour, draw):
    def art(i):
        icons.badge(i, colour)
        draw(icons.Icon(i.c, i.ox + 2.5 * i.u, i.oy + 2.5 * i.u, 11 * i.u))
    return art


def _with_corner(base, corner):
    def art(i):
        base(i)
        corner(icons.Icon(i.c, i.ox + 7 * i.u, i.oy + 7 * i.u, 9 * i.u))
    return art


def _white_note(i):
    icons.note(i, (250, 250, 250, 255), rim=False)


FACES = {
    621: _with_corner(lambda i: icons.track_rows(i, highlight=1), icons.gear),
    622: icons.keyboard,
    637: _with_corner(lambda i: icons.track_rows(i, highlight=0), icons.pointer),
    636: _with_corner(lambda i: icons.track_rows(i), icons.cancel),
    623: lambda i: icons.badge(i, YELLOW, "S"),
    624: lambda i: icons.badge(i, RED, "M"),
    634: icons.compose,
    626: _badge_with(GREEN, _white_note),
    627: _badge_with(BLUE, lambda i: icons.padlock(i, BLUE)),
    625: _badge_with(ORANGE, icons.eraser),
    639: _with_corner(icons.person, icons.pencil),
    638: lambda i: (icons.person(i), icons.plus(i, 12, 12)),
    628: icons.measure_flag,
    630: icons.rewind,
    629: icons.stop,
    632: icons.play,
    631: icons.replay,
    633: icons.fast_forward,
}
# enabled face -> its disabled form
DISABLED = {626: 643, 627: 644, 625: 645, 639: 640, 638: 641, 628: 642}

# The meters: lit and unlit strips of LED segments, green to yellow to red.
METERS = {424: (64, 12, True), 425: (64, 12, False), 427: (48, 8, True), 426: (48, 8, False)}


def meter(w, h, on):
    c = Canvas(w, h, (16, 18, 20, 255))
    for x in range(w):
        if x % 4 == 3:
            continue
        t = x / (w - 1)
        base = GREEN if t < 0.62 else (YELLOW if t < 0.85 else RED)
        base = scale(base, 1.25) if on else mix(base, (16, 18, 20, 255), 0.72)
        for y in range(1, h - 1):
            c.put(x, y, lit(base, 0, (y + 0.5 - h / 2) / (h / 2) * 0.7, shine=0.5 if on else 0))
    return c


def draw():
    images = {rid: icons.keyed(art, SIZE) for rid, art in FACES.items()}
    for rid, off in DISABLED.items():
        images[off] = disabled(images[rid])
    for rid, (w, h, on) in METERS.items():
        images[rid] = meter(w, h, on)
    return images
