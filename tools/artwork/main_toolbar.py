"""The faces of the main tool bar (16 x 15, named by command id) and the program icon."""
import math

from .canvas import Canvas
from .look import BLUE, DARK_GREY, GREEN, GREY, INK, LIGHT_BLUE, ORANGE, PAPER, RED, WHITE, YELLOW


def page(c, x0=3, y0=1, x1=12, y1=14, fold=True):
    c.box(x0, y0, x1, y1, INK, PAPER)
    if fold:
        for i in range(4):
            c.put(x1 - i, y0 + 3 - i, INK)
        c.fill(x1 - 2, y0, x1, y0 + 1, (0, 0, 0, 0))
        c.put(x1, y0 + 2, (0, 0, 0, 0))


def arrow(c, left, y=6):
    # a curved arrow: an arc over the top and a head at one end
    cx = 8
    for a in range(0, 181, 6):
        t = math.radians(a)
        c.put(int(round(cx + 5 * math.cos(t))), int(round(y + 2 - 4 * math.sin(t))), BLUE)
        c.put(int(round(cx + 5 * math.cos(t))), int(round(y + 3 - 4 * math.sin(t))), BLUE)
    hx = 3 if left else 13
    c.fill(hx - 2, y + 4, hx + 2, y + 4, BLUE)
    c.fill(hx - 1, y + 5, hx + 1, y + 5, BLUE)
    c.put(hx, y + 6, BLUE)


def history(c):
    for i, y in enumerate((12, 14)):
        c.fill(4, y, 12, y, DARK_GREY if i else INK)


def icon(command):
    c = Canvas(16, 15)
    if command == 57600:      # New
        page(c)
        c.disc(11, 11, 2.5, YELLOW)
    elif command == 57601:    # Open
        c.box(1, 4, 13, 13, INK, YELLOW)
        c.fill(2, 3, 6, 3, INK)
        c.line(3, 8, 15, 8, INK)
        c.fill(3, 9, 14, 12, ORANGE)
    elif command == 57603:    # Save
        c.box(1, 1, 14, 13, INK, BLUE)
        c.fill(4, 2, 11, 6, WHITE)
        c.fill(4, 9, 11, 12, LIGHT_BLUE)
        c.fill(9, 10, 10, 11, INK)
    elif command == 57607:    # Print
        page(c, 4, 0, 11, 6, False)
        c.box(1, 6, 14, 11, INK, GREY)
        c.fill(4, 10, 11, 14, PAPER)
        c.box(4, 10, 11, 14, INK)
        c.put(12, 8, GREEN)
    elif command == 57635:    # Cut
        c.line(4, 1, 10, 9, INK)
        c.line(11, 1, 5, 9, INK)
        c.ring(4, 11, 2.5, RED)
        c.ring(11, 11, 2.5, RED)
    elif command == 57634:    # Copy
        page(c, 1, 0, 9, 10, False)
        page(c, 6, 4, 14, 14, False)
        for y in (7, 9, 11):
            c.fill(8, y, 12, y, GREY)
    elif command == 57637:    # Paste
        c.box(2, 2, 12, 14, INK, ORANGE)
        c.box(5, 0, 9, 3, INK, GREY)
        page(c, 7, 6, 14, 14, False)
    elif command == 57643:    # Undo
        arrow(c, True, 2)
    elif command == 32797:    # Undo History
        arrow(c, True, 1)
        history(c)
    elif command == 57644:    # Redo
        arrow(c, False, 2)
    elif command == 32793:    # Redo History
        arrow(c, False, 1)
        history(c)
    elif command == 33076:    # Tracks
        c.box(0, 1, 15, 13, INK, PAPER)
        for i, y in enumerate((3, 6, 9)):
            c.fill(2, y, 4, y + 1, GREEN)
            c.fill(6, y, 6 + 3 * (i + 1), y + 1, BLUE)
    elif command == 33073:    # Measures
        c.box(0, 1, 15, 13, INK, PAPER)
        for x in (5, 10):
            c.line(x, 2, x, 12, DARK_GREY)
        for x, y in ((2, 5), (7, 8), (12, 4)):
            c.fill(x, y, x + 1, y + 1, BLUE)
    elif command == 33071:    # Event List
        c.box(1, 0, 14, 14, INK, PAPER)
        for y in range(2, 14, 3):
            c.fill(3, y, 5, y, RED)
            c.fill(7, y, 12, y, INK)
    elif command == 33074:    # Piano Roll
        c.box(0, 0, 4, 14, INK, WHITE)
        for y in (2, 5, 9, 12):
            c.fill(0, y, 2, y, INK)
        c.box(5, 0, 15, 14, INK, PAPER)
        for x, y, w in ((6, 3, 4), (9, 7, 5), (7, 11, 3)):
            c.fill(x, y, x + w, y + 1, GREEN)
    elif command == 33075:    # Style Editor
        c.fill(2, 1, 5, 3, BLUE)
        c.line(3, 4, 3, 12, INK)
        for y in (7, 12):
            c.line(3, y, 7, y, INK)
            c.fill(8, y - 1, 13, y + 1, ORANGE)
    elif command == 33069:    # Chord Voicing Editor
        for y in (3, 7, 11):
            c.disc(6, y, 2.0, INK)
        c.line(8, 1, 8, 11, INK)
        c.line(8, 1, 12, 3, INK)
    elif command == 32978:    # Style Builder
        c.line(2, 13, 10, 5, DARK_GREY)
        c.line(3, 13, 11, 5, DARK_GREY)
        for dx, dy in ((0, -3), (0, 3), (-3, 0), (3, 0)):
            c.line(12, 3, 12 + dx, 3 + dy, YELLOW)
        c.disc(12, 3, 1.2, ORANGE)
    elif command == 32971:    # MIDI To Style
        c.ring(5, 7, 4.5, INK)
        for x, y in ((3, 5), (5, 4), (7, 5), (3, 8), (7, 8)):
            c.put(x, y, INK)
        c.line(10, 7, 15, 7, GREEN)
        c.line(13, 5, 15, 7, GREEN)
        c.line(13, 9, 15, 7, GREEN)
    elif command == 57669:    # Help
        c.disc(7.5, 7, 6.5, BLUE)
        c.fill(5, 3, 9, 3, WHITE)
        c.fill(10, 4, 10, 6, WHITE)
        c.fill(7, 7, 9, 7, WHITE)
        c.fill(7, 8, 7, 9, WHITE)
        c.put(7, 11, WHITE)
    return c


COMMANDS = [57600, 57601, 57603, 57607, 57635, 57634, 57637, 57643, 32797, 57644, 32793, 33076, 33073,
            33071, 33074, 33075, 33069, 32978, 32971, 57669]


def program_icon():
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 7.5, BLUE)
    c.ring(7.5, 7.5, 7.0, INK)
    c.line(4, 4, 7, 11, WHITE)
    c.line(5, 4, 8, 11, WHITE)
    c.line(11, 4, 8, 11, WHITE)
    c.disc(11, 10, 1.5, YELLOW)
    return c.scaled(2)


def draw():
    images = {cmd: icon(cmd) for cmd in COMMANDS}
    images[186] = program_icon()
    return images
