// The byte size of a packed device-independent bitmap: its header, its
// masks and colour table, and its pixels, in one block. Programs hand such
// blocks over as a bare pointer; the receiver learns from the header alone
// how many bytes to take.
#pragma once

#include <cstddef>

namespace win {

// The block's size read from its header: a BITMAPINFOHEADER (40 bytes) or a
// BITMAPCOREHEADER (12 bytes); 0 for any other header size or a width or
// height of 0.
//
// A 40-byte header counts 4 bytes per colour-table entry: biClrUsed
// entries when not 0, else 2 for 1 bit, 16 for 4 bits and 256 for 8 bits
// (deeper images count only biClrUsed; other depths have no table); 16 and 32 bits add 12 bytes of
// masks when compressed as BI_BITFIELDS. The pixels are biSizeImage bytes,
// or whole 32-bit rows times the height for an uncompressed image whose
// biSizeImage is 0 (which such a header may leave). A 12-byte header has 3
// bytes per entry (2, 16 or 256 by the bit count) and always whole rows.
size_t PackedDibSize(const void* dib);
// Where the pixels start: the header, masks and colour table counted as
// above; 0 where PackedDibSize is 0.
size_t PackedDibBitsOffset(const void* dib);

}  // namespace win
