// The text-output context and the scaled font behind their handles, shared
// by the font and the text-output parts of the library.
#pragma once

#include <array>
#include <cstdint>

#include "bwtex/TexFont.h"
#include "win/Gdi.h"

struct TexContext {
  std::array<uint8_t, kTexFontDescriptionBytes> description{};
  int em = kTexAdvanceUnits;
  HTEXFONT selected = nullptr;
  // The output settings, applied to the attached device context for each
  // output and restored after it.
  HDC dc = nullptr;
  COLORREF foreground = 0x000000;
  COLORREF background = 0xFFFFFF;
  int bkMode = 1;  // 1 transparent, 2 opaque
  UINT align = 0;
};

struct TexScaledFont {
  std::array<uint8_t, kTexFontDescriptionBytes> description{};
  int em = 0;
  int widthPercent = 100;
};
