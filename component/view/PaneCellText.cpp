/*
 * IsSingleWidthChar sorts characters by their length in Shift_JIS, and DrawPaneText asks it after
 * each character how far to step before the next.
 */
#include "view/PaneCellText.h"

#include "win/Text.h"

namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kLastPrintable = 0x7E;
constexpr char16_t kPaneFontFace[] = u"ＭＳ ゴシック";

}  // namespace

bool IsSingleWidthChar(char16_t c) {
  if (c >= kFirstPrintable && c <= kLastPrintable) return true;
  char bytes[2]{};
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(CP_SHIFT_JIS, 0, reinterpret_cast<LPCWSTR>(&c), 1, bytes,
                                         sizeof bytes, nullptr, &lost);
  // A character that Shift_JIS cannot hold may come back as a one-byte default character, so lost
  // is tested too.
  return length == 1 && !lost;
}

void DrawPaneText(HDC dc, int x, int y, COLORREF colour, std::u16string_view text,
                  const PaneTextFormat& format, const RECT* clip) {
  HFONT font = CreateFontW(format.fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                           0, 0, kPaneFontFace);
  // The saved state brings back the caller's clip region, text colour, background mode and
  // alignment at the end.
  const int saved = SaveDC(dc);
  if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  for (char16_t c : text) {
    TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(&c), 1);
    x += IsSingleWidthChar(c) ? format.singleAdvance : format.wideAdvance;
  }
  SelectObject(dc, oldFont);
  RestoreDC(dc, saved);
  DeleteObject(font);
}
