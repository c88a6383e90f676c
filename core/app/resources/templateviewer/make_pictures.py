#!/usr/bin/env python3
"""Writes the template viewer's stand-in pictures: the folder tree's two
folders (612 closed, 616 open), the toolbar's six glyphs (613 grid, 614
enlarged, 615 next, 617 previous, 618 delete, 619 refresh), the bitmap of a
protected document (533) and its GIF picture (535, as {u32 n, n bytes})."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)
GREY = (192, 192, 192)
DARK = (64, 64, 64)
YELLOW = (240, 200, 64)
BROWN = (160, 120, 32)
BLUE = (32, 64, 192)
RED = (200, 32, 32)
GREEN = (32, 144, 64)


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = colour


def frame(img, x0, y0, x1, y1, colour):
    for x in range(x0, x1):
        img[y0][x] = colour
        img[y1 - 1][x] = colour
    for y in range(y0, y1):
        img[y][x0] = colour
        img[y][x1 - 1] = colour


def write_bmp(name, img):
    h = len(img)
    w = len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b""
    for row in reversed(img):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    data = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(rows), 0, 0, 54) + header + rows
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def write_bmp8(name, img):
    """An 8-bit picture with its colours in the table, as toolbar glyphs
    are read."""
    h = len(img)
    w = len(img[0])
    colours = []
    for row in img:
        for c in row:
            if c not in colours:
                colours.append(c)
    stride = (w + 3) & ~3
    rows = b""
    for row in reversed(img):
        line = bytes(colours.index(c) for c in row)
        rows += line + b"\0" * (stride - len(line))
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in colours)
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows), 2835, 2835,
                         len(colours), 0)
    offset = 14 + 40 + len(table)
    data = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset) + header + table + rows
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def folder(open_):
    img = canvas(16, 16, WHITE)
    rect(img, 1, 3, 7, 5, BROWN)
    rect(img, 1, 5, 15, 14, YELLOW)
    frame(img, 1, 5, 15, 14, BROWN)
    if open_:
        rect(img, 3, 8, 15, 14, (250, 230, 140))
        frame(img, 3, 8, 15, 14, BROWN)
    return img


def grid():
    img = canvas(16, 16, GREY)
    for x0 in (2, 9):
        for y0 in (2, 9):
            rect(img, x0, y0, x0 + 5, y0 + 5, WHITE)
            frame(img, x0, y0, x0 + 5, y0 + 5, DARK)
    return img


def enlarged():
    img = canvas(16, 16, GREY)
    rect(img, 2, 2, 14, 14, WHITE)
    frame(img, 2, 2, 14, 14, DARK)
    return img


def arrow(right):
    img = canvas(16, 16, GREY)
    for i in range(6):
        x = 5 + i if right else 10 - i
        rect(img, x, 2 + i, x + 1, 14 - i, BLUE)
    return img


def delete():
    img = canvas(16, 16, GREY)
    for i in range(10):
        for d in (0, 1):
            img[3 + i][3 + i + d] = RED
            img[3 + i][12 - i - d] = RED
    return img


def refresh():
    img = canvas(16, 16, GREY)
    for y in range(16):
        for x in range(16):
            r2 = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 16 <= r2 <= 36 and not (x > 8 and y < 7):
                img[y][x] = GREEN
    rect(img, 9, 2, 14, 4, GREEN)
    rect(img, 12, 2, 14, 7, GREEN)
    return img


def protected_page():
    """A portrait page with a padlock on it."""
    img = canvas(60, 85, WHITE)
    frame(img, 0, 0, 60, 85, DARK)
    for y in range(28, 42):
        for x in range(20, 40):
            r2 = (x - 29.5) ** 2 + (y - 41) ** 2
            if 49 <= r2 <= 100:
                img[y][x] = DARK
    rect(img, 18, 41, 42, 60, YELLOW)
    frame(img, 18, 41, 42, 60, BROWN)
    rect(img, 29, 46, 31, 54, DARK)
    return img


def gif_of(img):
    """An uncompressed GIF of a picture of up to four colours: every code
    is a literal, the table cleared before it grows past 3-bit codes."""
    colours = []
    for row in img:
        for c in row:
            if c not in colours:
                colours.append(c)
    assert len(colours) <= 4
    palette = colours + [(0, 0, 0)] * (4 - len(colours))
    h = len(img)
    w = len(img[0])
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, 0x81, 0, 0)
    out += b"".join(bytes(c) for c in palette)
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0)
    clear, end = 4, 5
    codes = [clear]
    since_clear = 0
    for row in img:
        for c in row:
            if since_clear == 2:
                codes.append(clear)
                since_clear = 0
            codes.append(colours.index(c))
            since_clear += 1
    codes.append(end)
    bits = 0
    count = 0
    data = bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    out += bytes([2])
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out += bytes([len(block)]) + bytes(block)
    out += b"\0;"
    return out


def main():
    write_bmp("folder612.bmp", folder(False))
    write_bmp("folder616.bmp", folder(True))
    write_bmp8("tool613.bmp", grid())
    write_bmp8("tool614.bmp", enlarged())
    write_bmp8("tool615.bmp", arrow(True))
    write_bmp8("tool617.bmp", arrow(False))
    write_bmp8("tool618.bmp", delete())
    write_bmp8("tool619.bmp", refresh())
    page = protected_page()
    write_bmp("protected533.bmp", page)
    gif = gif_of(page)
    with open(os.path.join(HERE, "protected535.bin"), "wb") as f:
        f.write(struct.pack("<I", len(gif)) + gif)


if __name__ == "__main__":
    main()
