// What a text frame (kinds 20 and 22) holds, read as the store reads it to
// draw the frame: from either stored form (full or simple), its text in the
// record or in the page set's text block (the rules are in bwfdm/FdmView.h).
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

// The classes of a frame's four default fonts (the font ids at 40, 42, 44
// and 46; -2 stands for the Japanese font, -3 for the Latin one).
inline constexpr int FDM_FONT_JAPANESE = 0;
inline constexpr int FDM_FONT_SECOND = 1;
inline constexpr int FDM_FONT_LATIN = 2;
inline constexpr int FDM_FONT_FOURTH = 3;

// Copies into description (168 bytes, bwtex/TexFont.h) the entry of the
// frame's font table for its default font of the class. size is the number
// of bytes of record that can be read; a frame keeping its text in the
// record must hold it within them. 1 when found; 0 when the record is no
// text frame, its text cannot be read whole, or its table has no entry for
// that font (FDM_ERROR_BAD_ARGUMENT for a null argument or a class outside
// 0-3).
int FdmGetTextFrameFont(HFDM store, const FDMPAGESET* pageSet, const void* record, int size,
                        int fontClass, void* description);
