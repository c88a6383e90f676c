#include "bwtex/TexCharCode.h"

#include "bwtex/TexConvert.h"
#include "bwtex/TexInputLanguage.h"

namespace {

bool IsLeadByte(UINT b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(UINT b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

WCHAR TexCharCode(UINT code) {
  if (code > 0xFFFF) return 0;
  const UINT lead = code >> 8, trail = code & 0xFF;
  if (TexGetInputCharset() != SHIFTJIS_CHARSET || !IsLeadByte(lead) || !IsTrailByte(trail)) {
    return static_cast<WCHAR>(code);
  }
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  WCHAR wide[3] = {};
  // One double-byte character gives one unit; anything else is no
  // character of the code page.
  if (TexConvertText(kTexConvertMultiByteToWide, bytes, 2, wide, 3) != 1) return 0;
  return wide[0];
}
