#!/usr/bin/env python3
"""Writes the small images of the window-system tests: a 16-colour 8 x 8
bitmap with a light-grey key, a monochrome 8 x 8 pattern, a 16 x 16 cursor
with its hot spot at (7, 8) and a 16 x 16 icon. Run from this folder."""
import struct

VGA = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
       0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]


def palette(colours):
    return b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in colours)


def info_header(width, height, bits, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, colours, 0)


def rows_4bit(pixels):
    """pixels: top-down rows of indices; DIB rows are bottom-up, 4-byte aligned."""
    out = b""
    for row in reversed(pixels):
        data = bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2))
        out += data + b"\0" * (-len(data) % 4)
    return out


def rows_1bit(pixels):
    out = b""
    for row in reversed(pixels):
        value = 0
        for bit in row:
            value = (value << 1) | bit
        data = value.to_bytes((len(row) + 7) // 8, "big")
        out += data + b"\0" * (-len(data) % 4)
    return out


def bmp_file(dib):
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + 40 + offset_colours(dib)) + dib


def offset_colours(dib):
    bits = struct.unpack_from("<H", dib, 14)[0]
    used = struct.unpack_from("<I", dib, 32)[0]
    return 4 * (used or (1 << bits if bits <= 8 else 0))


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
open("handle.bmp", "wb").write(bmp_file(info_header(8, 8, 4, 16) + palette(VGA) + rows_4bit(handle)))

# Pattern: a checkerboard of 2 x 2 cells (1 = white).
pattern = [[((x // 2) + (y // 2)) % 2 for x in range(8)] for y in range(8)]
open("pattern.bmp", "wb").write(
    bmp_file(info_header(8, 8, 1, 2) + palette([0x000000, 0xFFFFFF]) + rows_1bit(pattern)))


def icon_image(size, colour_rows, mask_rows):
    """A 1-bit XOR image plus AND mask, as an icon or cursor resource holds it."""
    return (info_header(size, size * 2, 1, 2) + palette([0x000000, 0xFFFFFF]) +
            rows_1bit(colour_rows) + rows_1bit(mask_rows))


size = 16
# Cursor: a white cross with black outline, transparent elsewhere.
cross_colour = [[1 if (x == 7 or y == 8) else 0 for x in range(size)] for y in range(size)]
cross_mask = [[0 if (6 <= x <= 8 or 7 <= y <= 9) else 1 for x in range(size)] for y in range(size)]
image = icon_image(size, cross_colour, cross_mask)
cur = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 7, 8, len(image), 22)
open("cross.cur", "wb").write(cur + image)

# Icon: an opaque white square with a black border inside a transparent frame.
icon_colour = [[1 if 3 < x < 12 and 3 < y < 12 else 0 for x in range(size)] for y in range(size)]
icon_mask = [[0 if 2 < x < 13 and 2 < y < 13 else 1 for x in range(size)] for y in range(size)]
image = icon_image(size, icon_colour, icon_mask)
ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, 1, 1, len(image), 22)
open("square.ico", "wb").write(ico + image)
