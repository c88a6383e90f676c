// A packed bitmap (BITMAPINFOHEADER, colour table, rows) of kSide x kSide
// pixels in a movable global block, as the test converters hand their
// frames and masks: each row's bytes are rowByte (8 bits per pixel), else
// its first byte is.
#pragma once

#include <cstring>

#include "win/Gdi.h"
#include "win/GlobalMemory.h"

namespace testconverters {

constexpr LONG kSide = 4;

inline HGLOBAL PackedBitmap(WORD bitCount, DWORD colours, const RGBQUAD* table, BYTE rowByte) {
  const DWORD stride = ((kSide * bitCount + 31) / 32) * 4;
  const SIZE_T size = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) + stride * kSide;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kSide;
  header.biHeight = kSide;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  header.biSizeImage = stride * kSide;
  header.biClrUsed = colours;
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, table, colours * sizeof(RGBQUAD));
  BYTE* rows = bytes + sizeof header + colours * sizeof(RGBQUAD);
  for (LONG y = 0; y < kSide; ++y) {
    if (bitCount == 8) {
      std::memset(rows + y * stride, rowByte, kSide);
    } else {
      rows[y * stride] = rowByte;
    }
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace testconverters
