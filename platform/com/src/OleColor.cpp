/*
 * Turns an OLE_COLOR into a COLORREF, choosing by the top byte between a system colour index and a
 * plain colour value.
 */
#include "com/OleControl.h"
#include "win/SystemInfo.h"

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* out) {
  (void)palette;
  constexpr DWORD kLastSystemColor = 30;
  COLORREF result = 0;
  switch (color >> 24) {
    case 0x80: {
      const DWORD index = color & 0xFFFFFF;
      if (index > kLastSystemColor) return E_INVALIDARG;
      result = GetSysColor(static_cast<int>(index));
      break;
    }
    case 0x00:
    case 0x01:
    case 0x02:
      // Drops the top byte: 0x02FF0000 gives 0x00FF0000.
      result = color & 0xFFFFFF;
      break;
    default:
      return E_INVALIDARG;
  }
  // A null out just checks the colour.
  if (out) *out = result;
  return S_OK;
}
