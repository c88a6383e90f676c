#!/usr/bin/env python3
"""Writes the small images of the window-system tests: a 16-colour 8 x 8
bitmap with a light-grey key, a monochrome 8 x 8 pattern, a 16 x 16 cursor
with its hot spot at (7, 8) and a 16 x 16 icon. Run from this folder."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[4] / "tools"))
from winimages import bitmap_1bit, bitmap_4bit, cursor_file, icon_file, icon_image  # noqa: E402

# Handle image: a frame of index 8 (dark grey) on light grey (index 7, the
# key), a centre of index 12 (blue) and one pixel of each of 9 and 10.
handle = [[7] * 8 for _ in range(8)]
for i in range(1, 7):
    handle[1][i] = handle[6][i] = handle[i][1] = handle[i][6] = 8
for y in range(3, 5):
    for x in range(3, 5):
        handle[y][x] = 12
handle[2][2] = 9
handle[5][5] = 10
open("handle.bmp", "wb").write(bitmap_4bit(handle))

# Pattern: a checkerboard of 2 x 2 cells (1 = white).
pattern = [[((x // 2) + (y // 2)) % 2 for x in range(8)] for y in range(8)]
open("pattern.bmp", "wb").write(bitmap_1bit(pattern))


size = 16
# Cursor: a white cross with black outline, transparent elsewhere.
cross_colour = [[1 if (x == 7 or y == 8) else 0 for x in range(size)] for y in range(size)]
cross_mask = [[0 if (6 <= x <= 8 or 7 <= y <= 9) else 1 for x in range(size)] for y in range(size)]
open("cross.cur", "wb").write(cursor_file(size, 7, 8, icon_image(size, cross_colour, cross_mask)))

# Icon: an opaque white square with a black border inside a transparent frame.
icon_colour = [[1 if 3 < x < 12 and 3 < y < 12 else 0 for x in range(size)] for y in range(size)]
icon_mask = [[0 if 2 < x < 13 and 2 < y < 13 else 1 for x in range(size)] for y in range(size)]
open("square.ico", "wb").write(icon_file(size, icon_image(size, icon_colour, icon_mask)))
