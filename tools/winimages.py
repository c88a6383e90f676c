"""The Windows image files that the resource and test image scripts write:
bitmaps (.bmp) of 1 or 4 bits a pixel, and 1-bit cursors (.cur) and icons
(.ico). Pixels are given as top-down rows of palette indices."""
import struct

# The 16 colours of a 4-bit bitmap's palette, as 0xRRGGBB.
VGA = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
       0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
MONOCHROME = [0x000000, 0xFFFFFF]

INFO_HEADER_SIZE = 40
FILE_HEADER_SIZE = 14
DIRECTORY_SIZE = 6 + 16  # the directory header and its one entry


def palette(colours):
    return b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in colours)


def info_header(width, height, bits, colours):
    return struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, width, height, 1, bits, 0, 0, 0, 0,
                       colours, 0)


def rows_4bit(pixels):
    """DIB rows are bottom-up and 4-byte aligned; an odd width ends its rows
    with a half-filled byte."""
    out = b""
    for row in reversed(pixels):
        row = row + [0] * (len(row) % 2)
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
    """A .bmp file around a DIB: the bits start after its header and palette."""
    bits = struct.unpack_from("<H", dib, 14)[0]
    used = struct.unpack_from("<I", dib, 32)[0]
    colours = used or (1 << bits if bits <= 8 else 0)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + 4 * colours
    return b"BM" + struct.pack("<IHHI", FILE_HEADER_SIZE + len(dib), 0, 0, offset) + dib


def bitmap_4bit(pixels):
    return bmp_file(info_header(len(pixels[0]), len(pixels), 4, 16) + palette(VGA) +
                    rows_4bit(pixels))


def bitmap_1bit(pixels):
    return bmp_file(info_header(len(pixels[0]), len(pixels), 1, 2) + palette(MONOCHROME) +
                    rows_1bit(pixels))


def icon_image(size, colour_rows, mask_rows):
    """A 1-bit XOR image plus AND mask (1: transparent), as an icon or cursor holds it."""
    return (info_header(size, size * 2, 1, 2) + palette(MONOCHROME) +
            rows_1bit(colour_rows) + rows_1bit(mask_rows))


def cursor_file(size, hot_x, hot_y, image):
    """A .cur file of one image from icon_image, with its hot spot."""
    return (struct.pack("<HHH", 0, 2, 1) +
            struct.pack("<BBBBHHII", size, size, 0, 0, hot_x, hot_y, len(image), DIRECTORY_SIZE) +
            image)


def icon_file(size, image):
    """A .ico file of one image from icon_image: 2 colours, 1 plane, 1 bit a pixel."""
    return (struct.pack("<HHH", 0, 1, 1) +
            struct.pack("<BBBBHHII", size, size, 2, 0, 1, 1, len(image), DIRECTORY_SIZE) + image)
