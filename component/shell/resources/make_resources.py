#!/usr/bin/env python3
"""Writes the component's cursors and bitmaps into this folder and the list
of them, cursors.rc and bitmaps.rc, that BWDRAV11.rc includes. Run from this
folder; the outputs are committed.

Cursors (32 x 32, monochrome): a cross-hair with its hot spot at the centre
and the resource number written in binary as a row of dots under it, so that
every cursor is told apart at a glance. Handle images (8 x 8, 16 colours):
small handle marks in black on the light-grey key colour. Patterns (8 x 8,
monochrome): a dot grid and a diagonal hatch. The toolbox picture and
bitmap 374 (16 x 16, 16 colours): a pencil square and a handle frame. The
feedback handle bitmaps 382 to 390: plain cells of the sizes the overlays
copy, on black."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))
from winimages import bitmap_1bit, bitmap_4bit, cursor_file, icon_image  # noqa: E402

BLACK, GREY, KEY, WHITE, BLUE, RED = 0, 8, 7, 15, 12, 9

# Cursor resource numbers, in the order of the component's cursor table.
CURSORS = ([226, 294, 297, 298, 299, 325, 326, 324, 322, 323, 273, 227, 245, 246, 518,
            280, 281, 282, 333, 358, 340, 332, 360, 296, 355, 327, 228, 240, 361, 362, 283,
            330, 305, 306, 317, 318, 231, 301, 302, 310, 319, 244, 341, 311, 321, 316, 315,
            314] + list(range(232, 237)) +
           [328, 329, 300, 334, 356, 241, 495, 517, 516, 303, 304, 343, 344, 364] +
           list(range(366, 374)) + [455, 453, 454, 456, 499, 493] + list(range(505, 510)))
assert len(CURSORS) == 86


def write_4bit(name, pixels):
    open(name, "wb").write(bitmap_4bit(pixels))


def write_1bit(name, pixels):
    open(name, "wb").write(bitmap_1bit(pixels))


def write_cursor(name, number):
    size, centre = 32, 15
    colour = [[0] * size for _ in range(size)]
    mask = [[1] * size for _ in range(size)]  # 1: transparent
    for i in range(2, 29):
        mask[centre][i] = mask[i][centre] = 0  # black cross-hair
    for bit in range(10):  # the number in binary, least significant bit left
        x, y = 4 + 2 * bit, 26
        mask[y][x] = 0
        colour[y][x] = 0 if (number >> bit) & 1 else 1  # black for 1, white for 0
        mask[y + 1][x] = 0
    open(name, "wb").write(cursor_file(size, centre, centre, icon_image(size, colour, mask)))


def handle(shape, fill):
    """An 8 x 8 handle mark of one of four shapes on the key colour."""
    p = [[KEY] * 8 for _ in range(8)]
    for y in range(8):
        for x in range(8):
            inside = {
                "square": 1 <= x <= 6 and 1 <= y <= 6,
                "diamond": abs(x - 3.5) + abs(y - 3.5) <= 3.5,
                "small": 2 <= x <= 5 and 2 <= y <= 5,
                "cross": x in (3, 4) or y in (3, 4),
            }[shape]
            if inside:
                p[y][x] = fill
    return p


SHAPES = ["square", "diamond", "small", "cross"]
FILLS = [BLACK, WHITE, GREY]

rc_bitmaps = ["// Bitmaps of the component (made by make_resources.py)."]
for i in range(12):  # 212-223: the recoloured handle marks
    name = "handle%d.bmp" % (212 + i)
    write_4bit(name, handle(SHAPES[i % 4], FILLS[i // 4]))
    rc_bitmaps.append('%d BITMAP "%s"' % (212 + i, name))
for i in range(12):  # 255-266: further handle marks, bordered
    p = handle(SHAPES[i % 4], FILLS[i // 4])
    for x in range(8):
        p[0][x] = p[7][x] = BLUE if i % 2 else RED
    name = "mark%d.bmp" % (255 + i)
    write_4bit(name, p)
    rc_bitmaps.append('%d BITMAP "%s"' % (255 + i, name))

write_1bit("pattern224.bmp", [[0 if x % 2 == 0 and y % 2 == 0 else 1 for x in range(8)]
                              for y in range(8)])
write_1bit("pattern225.bmp", [[0 if (x + y) % 4 == 0 else 1 for x in range(8)] for y in range(8)])
rc_bitmaps.append('224 BITMAP "pattern224.bmp"')
rc_bitmaps.append('225 BITMAP "pattern225.bmp"')

toolbox = [[KEY] * 16 for _ in range(16)]
for i in range(16):
    toolbox[0][i] = toolbox[15][i] = toolbox[i][0] = toolbox[i][15] = BLACK
for i in range(3, 12):
    toolbox[15 - i][i] = toolbox[14 - i][i] = BLUE
write_4bit("toolbox1.bmp", toolbox)
rc_bitmaps.append('1 BITMAP "toolbox1.bmp"')

frame = [[KEY] * 16 for _ in range(16)]
for i in range(2, 14):
    frame[2][i] = frame[13][i] = frame[i][2] = frame[i][13] = GREY
for y, x in [(1, 1), (1, 13), (13, 1), (13, 13)]:
    for dy in range(2):
        for dx in range(2):
            frame[y + dy][x + dx] = BLACK
write_4bit("frame374.bmp", frame)
rc_bitmaps.append('374 BITMAP "frame374.bmp"')

# The zoom icon of the panes' status boxes (14 x 14): a magnifying glass,
# its lens a ring and its handle a diagonal bar, on the key colour.
zoom = [[KEY] * 14 for _ in range(14)]
for y in range(14):
    for x in range(14):
        d = (x - 5) ** 2 + (y - 5) ** 2
        if 12 <= d <= 25:
            zoom[y][x] = BLACK
for i in range(9, 13):
    zoom[i][i] = zoom[i][i - 1] = BLACK
write_4bit("zoom375.bmp", zoom)
rc_bitmaps.append('375 BITMAP "zoom375.bmp"')

# The feedback handle bitmaps: cells on black (black leaves the screen
# alone when a cell is copied by exclusive-or), one group of cells for
# light panes (white) and one for dark panes (yellow); bitmap 390 has a
# third group (magenta) for locked figures.
YELLOW, MAGENTA = 11, 13
GROUP_COLOURS = [WHITE, YELLOW, MAGENTA]


def canvas(width, height):
    return [[BLACK] * width for _ in range(height)]


def put(p, x0, y0, width, height, inside, colour):
    for y in range(height):
        for x in range(width):
            if inside(x, y):
                p[y0 + y][x0 + x] = colour


def filled(x, y):
    return True


def outline(size):
    return lambda x, y: x in (0, size - 1) or y in (0, size - 1)


def diamond(size, hollow):
    half = size // 2
    if hollow:
        return lambda x, y: abs(x - half) + abs(y - half) == half
    return lambda x, y: abs(x - half) + abs(y - half) <= half


def ring(x, y):  # 5 x 5: a round outline
    return (x in (0, 4) and 1 <= y <= 3) or (y in (0, 4) and 1 <= x <= 3)


def quarter_arc(cx, cy):  # 13 x 13: a quarter of a ring of radius 10 about a corner
    return lambda x, y: abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - 10) < 0.8


def target(x, y):  # 13 x 13: a circle with a cross through it
    d = ((x - 6) ** 2 + (y - 6) ** 2) ** 0.5
    return abs(d - 5) < 0.6 or x == 6 or y == 6


handles = {}
p = canvas(45, 18)  # 390: three groups of 15 columns
for g, colour in enumerate(GROUP_COLOURS):
    x0 = 15 * g
    put(p, x0, 0, 6, 6, filled, colour)
    put(p, x0, 6, 5, 5, ring, colour)
    put(p, x0, 11, 6, 6, outline(6), colour)
    put(p, x0 + 6, 0, 9, 9, diamond(9, False), colour)
    put(p, x0 + 6, 9, 9, 9, diamond(9, True), colour)
handles[390] = p
p = canvas(14, 7)  # 382: a filled square per group
for g in range(2):
    put(p, 7 * g, 0, 7, 7, filled, GROUP_COLOURS[g])
handles[382] = p
p = canvas(52, 26)  # 384: four corner arcs per group
for g in range(2):
    for cx, cy, ox, oy in [(12, 12, 0, 0), (0, 12, 13, 0), (12, 0, 0, 13), (0, 0, 13, 13)]:
        put(p, 26 * g + ox, oy, 13, 13, quarter_arc(cx, cy), GROUP_COLOURS[g])
handles[384] = p
p = canvas(17, 11)  # 386: vertical and horizontal bars
for g in range(2):
    put(p, 3 * g, 0, 3, 11, filled, GROUP_COLOURS[g])
    put(p, 6, 3 * g, 11, 3, filled, GROUP_COLOURS[g])
handles[386] = p
p = canvas(26, 13)  # 387: the target mark
for g in range(2):
    put(p, 13 * g, 0, 13, 13, target, GROUP_COLOURS[g])
handles[387] = p
p = canvas(14, 7)  # 388: a hollow square per group
for g in range(2):
    put(p, 7 * g, 0, 7, 7, outline(7), GROUP_COLOURS[g])
handles[388] = p
for number, pixels in sorted(handles.items()):
    name = "feedback%d.bmp" % number
    write_4bit(name, pixels)
    rc_bitmaps.append('%d BITMAP "%s"' % (number, name))
open("bitmaps.rc", "w").write("\n".join(rc_bitmaps) + "\n")

rc_cursors = ["// Cursors of the component (made by make_resources.py)."]
for number in sorted(set(CURSORS)):
    name = "cursor%d.cur" % number
    write_cursor(name, number)
    rc_cursors.append('%d CURSOR "%s"' % (number, name))
open("cursors.rc", "w").write("\n".join(rc_cursors) + "\n")
