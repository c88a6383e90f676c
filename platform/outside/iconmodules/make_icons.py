#!/usr/bin/env python3
"""Writes the icons of the stand-in icon modules: the packager's one icon
(a filled square) and the OLE library's two (a frame, a cross), 32 x 32,
two colours. Run from this folder."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))
from winimages import icon_file, icon_image  # noqa: E402

size = 32
opaque = [[0] * size for _ in range(size)]
square = [[1 if 8 <= x < 24 and 8 <= y < 24 else 0 for x in range(size)] for y in range(size)]
frame = [[1 if x in (2, 29) or y in (2, 29) else 0 for x in range(size)] for y in range(size)]
cross = [[1 if x == y or x == size - 1 - y else 0 for x in range(size)] for y in range(size)]
open("packager.ico", "wb").write(icon_file(size, icon_image(size, square, opaque)))
open("ole2_frame.ico", "wb").write(icon_file(size, icon_image(size, frame, opaque)))
open("ole2_cross.ico", "wb").write(icon_file(size, icon_image(size, cross, opaque)))
