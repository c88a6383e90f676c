"""Writes BrinEditMark.ttf, the edit-mark font the open text frame shows its
paragraph ends in: a TrueType font of one mark, a return arrow, at the code
of the letter 'A' (65). Run it from this folder; the font goes into the
component's resources (BWDRAV11.rc). With a family name and a file name it
writes the same mark under that family (the platform's font tests use one)."""
import struct
import sys

FAMILY = "BrinEditMark"
UNITS_PER_EM = 1024
ASCENT = 880
DESCENT = 144
MARK_CODE = 0x41

# The mark is half an em wide, as the paragraph end's cell is.
ADVANCE = UNITS_PER_EM // 2

# The return arrow, one closed outline turning clockwise (y up): a bar down
# the right side, a bar along the bottom and the arrow's head at its left.
ARROW = [(390, 700), (450, 700), (450, 240), (180, 240), (180, 110), (40, 275), (180, 440),
         (180, 310), (390, 310)]


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def glyph(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", 1, min(xs), min(ys), max(xs), max(ys))
    out += struct.pack(">H", len(points) - 1)  # the contour's last point
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([1]) * len(points)  # every point on the curve, 16-bit deltas
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out + b"\0" * (-len(out) % 4)


def cmap():
    # Format 4 with two segments: the mark's code and the closing 0xFFFF.
    ends = [MARK_CODE, 0xFFFF]
    starts = [MARK_CODE, 0xFFFF]
    deltas = [(1 - MARK_CODE) & 0xFFFF, 1]
    seg_count = len(ends)
    body = struct.pack(">HHHH", seg_count * 2, 4, 1, 0)
    body += struct.pack(">%dH" % seg_count, *ends) + struct.pack(">H", 0)
    body += struct.pack(">%dH" % seg_count, *starts)
    body += struct.pack(">%dH" % seg_count, *deltas)
    body += struct.pack(">%dH" % seg_count, *([0] * seg_count))
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def name(family):
    names = [(1, family), (2, "Regular"), (3, family), (4, family), (6, family)]
    strings = b""
    records = b""
    for name_id, text in names:
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings


def font(family):
    arrow = glyph(ARROW)
    xs = [p[0] for p in ARROW]
    ys = [p[1] for p in ARROW]
    tables = {}
    tables[b"head"] = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5,
                                  0x000B, UNITS_PER_EM, 0, 0, min(xs), min(ys), max(xs),
                                  max(ys), 0, 8, 2, 0, 0)
    tables[b"hhea"] = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, -DESCENT, 0,
                                  ADVANCE, 0, 0, max(xs), 1, 0, 0, 0, 0, 0, 0, 0, 2)
    tables[b"maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, 2, len(ARROW), 1, 0, 0, 2, 0,
                                  0, 0, 0, 0, 0, 0, 0)
    tables[b"OS/2"] = struct.pack(">HhHHH" + "h" * 11 + "10sIIII4sHHHhhhHHIIhhHHH", 4, ADVANCE,
                                  400, 5, 0, 512, 512, 0, 0, 512, 512, 0, 0, 50, 300, 0,
                                  b"\0" * 10, 0, 0, 0, 0, b"BRIN", 0x40, MARK_CODE, MARK_CODE,
                                  ASCENT, -DESCENT, 0, ASCENT, DESCENT, 1, 0, 500, 700, 0, 32,
                                  1)
    tables[b"hmtx"] = struct.pack(">HhHh", ADVANCE, 0, ADVANCE, min(xs))
    tables[b"loca"] = struct.pack(">HHH", 0, 0, len(arrow) // 2)
    tables[b"glyf"] = arrow
    tables[b"cmap"] = cmap()
    tables[b"name"] = name(family)
    tables[b"post"] = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)

    tags = sorted(tables)
    count = len(tags)
    entry_selector = count.bit_length() - 1
    search_range = (1 << entry_selector) * 16
    out = struct.pack(">IHHHH", 0x00010000, count, search_range, entry_selector,
                      count * 16 - search_range)
    offset = len(out) + 16 * count
    directory = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(out + directory + body)
    # The head's adjustment makes the whole file sum to the fixed number.
    head_at = offset + body.index(tables[b"head"])
    adjustment = (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF
    struct.pack_into(">I", whole, head_at + 8, adjustment)
    return bytes(whole)


if __name__ == "__main__":
    family, path = (sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else (FAMILY, FAMILY + ".ttf")
    with open(path, "wb") as f:
        f.write(font(family))
