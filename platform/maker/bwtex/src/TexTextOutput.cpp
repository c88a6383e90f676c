/*
 * Draws and measures text through a context's settings and font. The setters only store values and
 * return the old ones; TexTextOut applies them to the attached device context and puts back what
 * it found there. The window-layer font is made anew for each call and deleted after it.
 */
#include "bwtex/TexTextOutput.h"

#include <utility>

#include "TexContext.h"
#include "win/ByteOrder.h"
#include "win/Font.h"

namespace {

// The window layer's font of the context's selected font; the caller
// deletes it.
HFONT RealiseFont(HTEXCONTEXT context) {
  const uint8_t* description = context->description.data();
  int em = context->em;
  // A selected font replaces both the description and the em of the context.
  if (const HTEXFONT font = context->selected) {
    description = font->description.data();
    em = font->em;
  }
  const LOGFONTW lf = TexLogFontOf(description, em);
  return ::CreateFontIndirectW(&lf);
}

}  // namespace

void TexFontDescOfLogFont(const LOGFONTW& font, uint8_t* description) {
  if (!description) return;
  // Supplies the fields a LOGFONTW has no value for, such as the style name, before the others are
  // overwritten.
  TexInitFontDesc(description);
  win::PutI32LE(description + kTexFontHeightAt, font.lfHeight);
  win::PutI32LE(description + kTexFontWeightAt, font.lfWeight);
  description[kTexFontItalicAt] = font.lfItalic;
  description[kTexFontCharSetAt] = font.lfCharSet;
  description[kTexFontPitchAt] = font.lfPitchAndFamily;
  // Clears the default face first: "Ab" written over its five units would otherwise keep the last
  // three.
  for (int i = 0; i < kTexFontNameUnits; ++i) {
    win::PutU16LE(description + kTexFontFaceAt + 2 * i, 0);
  }
  for (int i = 0; i + 1 < kTexFontNameUnits && font.lfFaceName[i]; ++i) {
    win::PutU16LE(description + kTexFontFaceAt + 2 * i, font.lfFaceName[i]);
  }
}

// The context only borrows the device context; detaching does not release it.
void TexAttachDC(HTEXCONTEXT context, HDC dc) {
  if (context) context->dc = dc;
}

void TexDetachDC(HTEXCONTEXT context) {
  if (context) context->dc = nullptr;
}

COLORREF TexSetForegroundColor(HTEXCONTEXT context, COLORREF colour) {
  if (!context) return CLR_INVALID;
  return std::exchange(context->foreground, colour);
}

COLORREF TexSetBackgroundColor(HTEXCONTEXT context, COLORREF colour) {
  if (!context) return CLR_INVALID;
  return std::exchange(context->background, colour);
}

int TexSetBkMode(HTEXCONTEXT context, int mode) {
  // A refused mode leaves the setting as it was, and 0 is neither of the two modes.
  if (!context || (mode != kTexTransparent && mode != kTexOpaque)) return 0;
  return std::exchange(context->bkMode, mode);
}

UINT TexSetAlign(HTEXCONTEXT context, UINT align) {
  if (!context) return 0;
  return std::exchange(context->align, align);
}

BOOL TexTextOut(HTEXCONTEXT context, int x, int y, LPCWSTR text, int count) {
  if (!context || !context->dc || !text || count < 0) return FALSE;
  HDC dc = context->dc;
  HFONT font = RealiseFont(context);
  if (!font) return FALSE;
  // The old font must be selected again before the new one is deleted, as GDI does not delete a
  // font still in use.
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  const COLORREF oldText = ::SetTextColor(dc, context->foreground);
  const COLORREF oldBack = ::SetBkColor(dc, context->background);
  const int oldMode = ::SetBkMode(dc, context->bkMode == kTexOpaque ? OPAQUE : TRANSPARENT);
  const UINT oldAlign = ::SetTextAlign(dc, context->align);
  const BOOL drawn = ::ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
  ::SetTextAlign(dc, oldAlign);
  ::SetBkMode(dc, oldMode);
  ::SetBkColor(dc, oldBack);
  ::SetTextColor(dc, oldText);
  ::SelectObject(dc, oldFont);
  ::DeleteObject(font);
  return drawn;
}

BOOL TexMeasureText(HTEXCONTEXT context, LPCWSTR text, int count, SIZE* size) {
  if (!context || !text || !size || count < 0) return FALSE;
  // Measuring works without an attached device context by using a temporary one, and only that one
  // is deleted below.
  HDC dc = context->dc ? context->dc : ::CreateCompatibleDC(nullptr);
  if (!dc) return FALSE;
  HFONT font = RealiseFont(context);
  BOOL measured = FALSE;
  if (font) {
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    measured = ::GetTextExtentPoint32W(dc, text, count, size);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
  }
  if (dc != context->dc) ::DeleteDC(dc);
  return measured;
}
