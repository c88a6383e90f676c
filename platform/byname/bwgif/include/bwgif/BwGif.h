// The GIF converter "BWGIF.DLL", loaded by its bare name: a packed
// device-independent bitmap in, the bytes of a GIF image out.
#pragma once

#include <cstdint>

namespace bwgif {

inline constexpr char16_t kLibraryName[] = u"BWGIF.DLL";
inline constexpr char kConvertEntry[] = "GFCConvertBmpToGif";
inline constexpr char kReleaseEntry[] = "GFCReleaseBmpToGif";

// The converter's status: 0 converted, kFailed nothing made.
inline constexpr int32_t kConverted = 0;
inline constexpr int32_t kFailed = -2;

// Converts the packed DIB of dibBytes bytes (a 40-byte header, the colour
// table, the pixel rows) into a GIF image whose bytes *gif points to and
// *gifBytes counts until released. Takes 8-bit DIBs with their colour
// table (the header's used-colour count, 256 when it is 0) and 24-bit DIBs,
// whose colours become the table when there are at most 256 of them, else
// a quantized table of 256; anything else, or a DIB shorter than its header
// says, fails with nothing made.
using ConvertEntry = int32_t (*)(const uint8_t* dib, uint32_t dibBytes, uint8_t** gif,
                                 uint32_t* gifBytes);
// Releases what a conversion made; null does nothing.
using ReleaseEntry = void (*)(uint8_t* gif);

}  // namespace bwgif
