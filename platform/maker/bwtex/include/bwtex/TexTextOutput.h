// Text output through a text-output context (TexCreateFont): the context is
// attached to a device context, takes its colours, background mode and
// alignment, and draws and measures texts in its selected font (the scaled
// font selected with TexSelectFont, else its own description). The font is
// realised as the window layer's font of the description's LOGFONTW
// (TexLogFontOf) at the font's em, so the output matches what GDI calls
// with that font would give.
#pragma once

#include <cstdint>

#include "bwtex/TexFont.h"
#include "win/Gdi.h"

// TexCreateScaledFont's flags for a font made from a window font's
// LOGFONTW (TexFontDescOfLogFont) for the controls' text output.
inline constexpr uint32_t kTexScaledWindowFont = 0x3C0000;
// Background modes of TexSetBkMode.
inline constexpr int kTexTransparent = 1;
inline constexpr int kTexOpaque = 2;

// A description of a window font: its height, weight, italic byte,
// character set, pitch and family and face name; the rest as
// TexInitFontDesc leaves it.
void TexFontDescOfLogFont(const LOGFONTW& font, uint8_t* description);

// Attaches the device context the output goes to; a context attached
// before is replaced. Detaching leaves the context without one.
void TexAttachDC(HTEXCONTEXT context, HDC dc);
void TexDetachDC(HTEXCONTEXT context);
// Each answers the setting before (CLR_INVALID, 0 without a context); a
// mode other than 1 or 2 is refused (0 and the mode kept).
COLORREF TexSetForegroundColor(HTEXCONTEXT context, COLORREF colour);
COLORREF TexSetBackgroundColor(HTEXCONTEXT context, COLORREF colour);
int TexSetBkMode(HTEXCONTEXT context, int mode);
UINT TexSetAlign(HTEXCONTEXT context, UINT align);
// Draws count units of text at (x, y) of the attached device context, the
// context's settings applied for the call and the device context's own
// restored after it; FALSE without a context, device context or text.
BOOL TexTextOut(HTEXCONTEXT context, int x, int y, LPCWSTR text, int count);
// The extent of count units of text in the selected font, measured on the
// attached device context or, without one, on a memory context; FALSE
// without a context, text or size, or with a negative count.
BOOL TexMeasureText(HTEXCONTEXT context, LPCWSTR text, int count, SIZE* size);
