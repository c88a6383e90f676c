#!/usr/bin/env python3
"""Writes the class library's cursors. dragremove.cur (31120): the arrow
with a button frame crossed out below it, shown while a button dragged off
a toolbar would be removed where it is dropped; hot spot at the arrow's
tip (0, 0). Run from this folder."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))
from winimages import cursor_file, icon_image  # noqa: E402

# '#' black, 'o' white, anything else transparent.
DRAG_REMOVE = """
#
##
#o#
#oo#
#ooo#
#oooo#
#ooooo#
#oooooo#
#ooooooo#
#oooooooo#
#ooooo#####
#oo#oo#
#o# #oo#
##  #oo#
#    #oo#
     #oo#  ##############
      ##   #oooooooooooo#
           #o##oooooo##o#
           #o###oooo###o#
           #oo###oo###oo#
           #ooo######ooo#
           #oooo####oooo#
           #ooo######ooo#
           #oo###oo###oo#
           #o###oooo###o#
           #o##oooooo##o#
           #oooooooooooo#
           ##############
"""

SIZE = 32


def planes(art):
    rows = art.strip("\n").split("\n")
    colour = [[0] * SIZE for _ in range(SIZE)]
    mask = [[1] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c in "#o":
                mask[y][x] = 0
                colour[y][x] = 1 if c == "o" else 0
    return colour, mask


colour, mask = planes(DRAG_REMOVE)
open("dragremove.cur", "wb").write(cursor_file(SIZE, 0, 0, icon_image(SIZE, colour, mask)))
