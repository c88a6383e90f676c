// What a pane's window shows, for the tests of the panes' drawing and
// scrolling: the pixels of a colour in its client area, a line record
// across what it shows, and zooming it in so that it can scroll.
#pragma once

#include <vector>

#include "view/EditPane.h"
#include "shared/ByteOrder.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace panetest {

inline constexpr COLORREF kProbeColour = 0x0000FF;

// Pixels of colour in the pane's client area as its window shows them,
// within 4 pixels of the document point (x, y).
inline int CountPanePixels(CEditPane* pane, COLORREF colour, int32_t x, int32_t y) {
  constexpr int kReach = 4;
  const int cx = pane->DocToClientX(x);
  const int cy = pane->DocToClientY(y);
  HDC dc = GetDC(pane->m_hWnd);
  int count = 0;
  for (int py = cy - kReach; py <= cy + kReach; ++py) {
    for (int px = cx - kReach; px <= cx + kReach; ++px) {
      count += GetPixel(dc, px, py) == colour ? 1 : 0;
    }
  }
  ReleaseDC(pane->m_hWnd, dc);
  return count;
}

// The same around the middle of a line record.
inline int CountPanePixels(CEditPane* pane, COLORREF colour, const std::vector<uint8_t>& line) {
  const int32_t x = (shared::ReadI32LE(line.data() + 16) + shared::ReadI32LE(line.data() + 24)) / 2;
  const int32_t y = (shared::ReadI32LE(line.data() + 20) + shared::ReadI32LE(line.data() + 28)) / 2;
  return CountPanePixels(pane, colour, x, y);
}

// Paints the pane's client area white, so that later drawing shows.
inline void ClearPane(CEditPane* pane) {
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  HDC dc = GetDC(pane->m_hWnd);
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  FillRect(dc, &client, white);
  DeleteObject(white);
  ReleaseDC(pane->m_hWnd, dc);
}

// A line record of plane 1, 1 mm wide in colour, from the middle of what
// the pane shows 4 mm to the right.
inline std::vector<uint8_t> VisibleLineRecord(const CEditPane* pane,
                                              COLORREF colour = kProbeColour) {
  constexpr int32_t kWeight = 40;
  constexpr int32_t kLength = 160;
  const RECT v = pane->GetVisibleRect();
  const int32_t x = (v.left + v.right) / 2;
  const int32_t y = (v.top + v.bottom) / 2;
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 6, 1);
  shared::PutU16LE(r.data() + 8, kWeight);
  shared::PutU32LE(r.data() + 10, colour);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  shared::PutI32LE(r.data() + 24, x + kLength);
  shared::PutI32LE(r.data() + 28, y);
  return r;
}

// The pane's paint when its view is first shown. The view's first paint
// of a pane places its page once, so a test that zooms, places or scrolls
// a pane paints it first, as a user's view has been painted before the
// user acts on it.
inline void FirstPaint(CEditPane* pane) {
  InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  UpdateWindow(pane->m_hWnd);
}

// Shows the pane at the fixed zoom of code from its page's top-left corner,
// without the desk top; ApplyZoom's answer.
inline int ShowPageCorner(CEditPane* pane, uint8_t code) {
  pane->SetDisplayDeskTop(0);
  pane->SetZoomSpecial(code);
  return pane->ApplyZoom(code, 1, 0);
}

// Shows the pane at 200 % from its page's top-left corner, so that it can
// scroll every way but up and left.
inline void ZoomIn(CEditPane* pane) {
  constexpr uint8_t kTwoHundredPercent = 108;
  ShowPageCorner(pane, kTwoHundredPercent);
}

}  // namespace panetest
