// Toolbar painting, frame, tool tips, hot tracking and mouse presses.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "ToolbarWindow.h"
#include "win/MouseTracking.h"
#include "win/Text.h"

namespace core::toolbar {

namespace {

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void HLine(HDC dc, int x1, int x2, int y, COLORREF color) {
  if (x2 > x1) Fill(dc, RECT{x1, y, x2, y + 1}, color);
}
void VLine(HDC dc, int x, int y1, int y2, COLORREF color) {
  if (y2 > y1) Fill(dc, RECT{x, y1, x + 1, y2}, color);
}

// A one-pixel frame: top and left in one colour, bottom and right in the
// other.
void Frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  HLine(dc, r.left, r.right - 1, r.top, topLeft);
  VLine(dc, r.left, r.top, r.bottom - 1, topLeft);
  HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
  VLine(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

RECT Inset(RECT r, int by) {
  InflateRect(&r, -by, -by);
  return r;
}

// The small arrow, or the triangle pointing in direction, centred in r.
void Glyph(HDC dc, const RECT& r, bool triangle, uint32_t direction, COLORREF color) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  if (!triangle) {
    // Three rows: 5, 3 and 1 pixels wide, pointing down.
    for (int k = 0; k < 3; ++k) HLine(dc, cx - 2 + k, cx + 3 - k, cy - 1 + k, color);
    return;
  }
  const int n = std::max(std::min(w, h) / 2 - 1, 2);
  for (int k = 0; k < n; ++k) {
    const int half = n - 1 - k;
    switch (direction) {
      case 1:  // up
        HLine(dc, cx - k, cx + k + 1, cy - n / 2 + k, color);
        break;
      case 2:  // left
        VLine(dc, cx - n / 2 + k, cy - k, cy + k + 1, color);
        break;
      case 3:  // right
        VLine(dc, cx - n / 2 + k, cy - half, cy + half + 1, color);
        break;
      default:  // down
        HLine(dc, cx - half, cx + half + 1, cy - n / 2 + k, color);
        break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- painting

void ToolbarItem::Paint(HDC dc) {
  if (!(layoutFlags & kTblCustomDraw)) return;
  ToolbarCustomDraw record{};
  record.dc = dc;
  record.rect = rect;
  record.kind = kind;
  const ToolbarItemInfo info = Info();
  std::memcpy(&record.info, &info, sizeof(ToolbarItemInfo));
  const int index = owner->IndexOfItem(this);
  if (owner->Notify(BFXTBN_PREPAINT, index, &record) == 1) return;
  owner->Notify(BFXTBN_POSTPAINT, index, &record);
}

void ToolbarButton::Paint(HDC dc) {
  ToolbarWindow& bar = *owner;
  const bool hot = bar.hotItem == this;
  ToolbarCustomDraw cd{};
  cd.dc = dc;
  cd.rect = rect;
  cd.kind = kind;
  cd.info = ButtonInfo();
  if (IsSplit()) cd.arrowRect = arrowPart;
  cd.isHot = hot ? 1 : 0;
  cd.checkedBrush = bar.ditherBrush;
  cd.hotCheckedBrush = bar.hotDitherBrush;
  cd.face = bar.Color(hot ? 14 : 1);
  cd.highlight = bar.Color(3);
  cd.dark = bar.Color(4);
  cd.shadow = bar.Color(2);
  cd.image = (style & kTbbImage) ? image : nullptr;
  cd.text = cd.arrowText = cd.markText = bar.Color(hot ? 15 : 10);
  cd.font = bar.font;
  const int index = bar.IndexOfItem(this);
  const bool custom = (layoutFlags & kTblCustomDraw) != 0;
  if (custom && bar.Notify(BFXTBN_PREPAINT, index, &cd) == 1) return;

  const bool flat = (bar.style & kTbsFlat) != 0;
  const bool enabled = (state & kTbstEnabled) != 0;
  const bool pressed = (state & kTbstPressed) != 0;
  const bool checked = (state & kTbstChecked) != 0;
  const bool indeterminate = (state & kTbstIndeterminate) != 0;
  const bool arrowPressed = (state & kTbstArrowPressed) != 0;
  const bool sunken = pressed || checked;
  const int shift = sunken ? 1 : 0;
  const RECT main = MainPart();
  const int inset = flat ? 1 : 2;

  // Face.
  if (!pressed && (checked || indeterminate)) {
    FillRect(dc, &main, hot ? cd.hotCheckedBrush : cd.checkedBrush);
  } else {
    Fill(dc, main, cd.face);
  }
  // Frame.
  const bool frame = hotFlags != 0 || (enabled && (pressed || checked || arrowPressed));
  if (frame && !(cd.skip & 1)) {
    if (sunken) {
      Frame(dc, main, cd.dark, cd.highlight);
      if (!flat) Frame(dc, Inset(main, 1), cd.shadow, cd.face);
    } else {
      Frame(dc, main, cd.highlight, cd.dark);
      if (!flat) Frame(dc, Inset(main, 1), cd.face, cd.shadow);
    }
  }
  const bool showText = (style & kTbbText) && !text.empty() && !(cd.skip & 4);
  const RECT m = bar.TextMargins();
  int ix = 0, iy = 0;
  // Image.
  if (cd.image && !(cd.skip & 2)) {
    const int w = main.right - main.left, h = main.bottom - main.top;
    ix = std::max((w - imageWidth - 1) / 2, 1);
    iy = std::max((h - imageHeight) / 2, 1);
    if (showText) {
      if (bar.style & kTbsTextRight)
        ix = std::max<int>(m.left + 1, 1);
      else
        iy = std::max<int>(m.top + 1, 1);
    }
    ix += main.left + shift;
    iy += main.top + shift;
    HGDIOBJ old = SelectObject(bar.memoryDC, cd.image);
    if ((enabled || pressed) && !(indeterminate && !pressed)) {
      BitBlt(dc, ix, iy, imageWidth, imageHeight, bar.memoryDC, 0, 0, SRCCOPY);
    } else {
      // A monochrome mask of the image: pixels of the face and highlight
      // colours are background.
      HBITMAP mask = CreateBitmap(imageWidth, imageHeight, 1, 1, nullptr);
      HGDIOBJ oldMask = SelectObject(bar.maskDC, mask);
      PatBlt(bar.maskDC, 0, 0, imageWidth, imageHeight, WHITENESS);
      for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
          const COLORREF c = GetPixel(bar.memoryDC, x, y);
          if (c != bar.Color(1) && c != bar.Color(3)) SetPixel(bar.maskDC, x, y, RGB(0, 0, 0));
        }
      }
      auto paintMask = [&](int x, int y, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        BitBlt(dc, x, y, imageWidth, imageHeight, bar.maskDC, 0, 0, 0xB8074A);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
      };
      if (!enabled) {
        paintMask(ix + 1, iy + 1, bar.Color(8));
        paintMask(ix, iy, bar.Color(7));
      } else {
        paintMask(ix, iy, bar.Color(9));
      }
      SelectObject(bar.maskDC, oldMask);
      DeleteObject(mask);
    }
    SelectObject(bar.memoryDC, old);
  }
  // Text.
  if (showText) {
    std::u16string wide = win::AnsiToWide(text).value_or(u"");
    HGDIOBJ oldFont = cd.font ? SelectObject(dc, cd.font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    const RECT clip = Inset(main, inset);
    int tx, ty;
    if (cd.image && (bar.style & kTbsTextRight)) {
      tx = ix + imageWidth + m.right;
      ty = main.top + (main.bottom - main.top - extent.cy) / 2 + shift;
    } else if (cd.image) {
      tx = main.left + (main.right - main.left - extent.cx) / 2 + shift;
      ty = iy + imageHeight + m.bottom;
    } else {
      tx = main.left + (main.right - main.left - extent.cx) / 2 + shift;
      ty = main.top + (main.bottom - main.top - extent.cy) / 2 + shift;
    }
    SetBkMode(dc, TRANSPARENT);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    if (!enabled && !pressed) {
      SetTextColor(dc, bar.Color(12));
      TextOutW(dc, tx + 1, ty + 1, wide.c_str(), static_cast<int>(wide.size()));
    }
    COLORREF color = cd.text;
    if (!pressed && !enabled)
      color = bar.Color(11);
    else if (!pressed && indeterminate)
      color = bar.Color(13);
    SetTextColor(dc, color);
    TextOutW(dc, tx, ty, wide.c_str(), static_cast<int>(wide.size()));
    RestoreDC(dc, saved);
    if (oldFont) SelectObject(dc, oldFont);
  }
  // The colours of glyphs and marks.
  auto glyphColors = [&](COLORREF normal, COLORREF* color, bool* echo) {
    *echo = false;
    if (pressed) {
      *color = normal;
    } else if (!enabled) {
      *color = bar.Color(indeterminate ? 13 : 11);
      *echo = !checked;
    } else if (indeterminate) {
      *color = bar.Color(13);
    } else {
      *color = normal;
    }
  };
  // Corner mark.
  if ((markKind == 1 || (markKind == 2 && checked)) && !(cd.skip & 0x10)) {
    const int n = bar.CornerMarkSize();
    const int edge = flat ? 2 : 3;
    const int right = main.right - edge + shift;    // one past the last column
    const int bottom = main.bottom - edge + shift;  // one past the last row
    COLORREF color;
    bool echo;
    glyphColors(cd.markText, &color, &echo);
    auto draw = [&](int dx, COLORREF c) {
      for (int k = 0; k < n; ++k)
        HLine(dc, right - (k + 1) + dx, right + dx, bottom - n + k + dx, c);
    };
    if (echo) draw(1, bar.Color(12));
    draw(0, color);
  }
  // Arrow part.
  if (IsSplit()) {
    Fill(dc, arrowPart, cd.face);
    if (!(cd.skip & 8)) {
      COLORREF color;
      bool echo;
      glyphColors(cd.arrowText, &color, &echo);
      RECT glyph = arrowPart;
      if (arrowPressed) OffsetRect(&glyph, 1, 1);
      const bool triangle = (style & kTbbTriangle) != 0;
      if (echo) {
        RECT shifted = glyph;
        OffsetRect(&shifted, 1, 1);
        Glyph(dc, shifted, triangle, cd.arrowDirection, bar.Color(12));
      }
      Glyph(dc, glyph, triangle, cd.arrowDirection, color);
    }
    const bool arrowFrame = hotFlags != 0 || (enabled && (arrowPressed || pressed || checked));
    if (arrowFrame && !(cd.skip & 1)) {
      if (arrowPressed) {
        Frame(dc, arrowPart, cd.dark, cd.highlight);
        if (!flat) Frame(dc, Inset(arrowPart, 1), cd.shadow, cd.face);
      } else {
        Frame(dc, arrowPart, cd.highlight, cd.dark);
        if (!flat) {
          Frame(dc, Inset(arrowPart, 1), cd.face, cd.shadow);
          HLine(dc, arrowPart.left + 1, arrowPart.right - 1, arrowPart.bottom - 2, cd.shadow);
        }
      }
      if (flat && !pressed && !checked) {
        if (bar.style & kTbsArrowBelow) {
          HLine(dc, arrowPart.left, arrowPart.right, arrowPart.top, cd.shadow);
        } else {
          VLine(dc, arrowPart.left, arrowPart.top, arrowPart.bottom, cd.shadow);
        }
      }
    }
  }
  if (custom) bar.Notify(BFXTBN_POSTPAINT, index, &cd);
}

void ToolbarWindow::OnPaint() {
  PAINTSTRUCT ps{};
  HDC screenDC = BeginPaint(window, &ps);
  if (screenDC) PaintClient(screenDC, ps.rcPaint);
  EndPaint(window, &ps);
}

void ToolbarWindow::PaintClient(HDC screenDC, const RECT& paint) {
  RECT client{};
  GetClientRect(window, &client);
  const HPALETTE used = Palette();
  const bool background = paletteBackground != 0;
  PaletteSelection onScreen(screenDC, used, background, true);
  PaletteSelection onMemory(memoryDC, used, background, true);
  PaletteSelection onMask(maskDC, used, background, true);
  HDC buffer = CreateCompatibleDC(screenDC);
  HBITMAP bitmap = buffer ? CreateCompatibleBitmap(screenDC, std::max<int>(paint.right, 1),
                                                   std::max<int>(client.bottom, 1))
                          : nullptr;
  HDC dc = screenDC;
  HGDIOBJ oldBitmap = nullptr;
  if (buffer && bitmap) {
    oldBitmap = SelectObject(buffer, bitmap);
    dc = buffer;
  }
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  Fill(dc, paint, Color(0));
  for (auto& item : items) {
    if ((style & kTbsFlat) && (item->layoutFlags & kTblGroupStart)) {
      const int16_t* s = item->separator;
      if (s[0] == s[2] && s[1] != s[3]) {
        RECT line{s[0], s[1], s[0] + 2, s[3]};
        RECT hit;
        if (IntersectRect(&hit, &line, &paint)) {
          VLine(dc, s[0], s[1], s[3], Color(2));
          VLine(dc, s[0] + 1, s[1], s[3], Color(3));
        }
      } else if (s[1] == s[3] && s[0] != s[2]) {
        RECT line{s[0], s[1], s[2], s[1] + 2};
        RECT hit;
        if (IntersectRect(&hit, &line, &paint)) {
          HLine(dc, s[0], s[2], s[1], Color(2));
          HLine(dc, s[0], s[2], s[1] + 1, Color(3));
        }
      }
    }
    RECT hit;
    if (IntersectRect(&hit, &item->rect, &paint)) item->Paint(dc);
  }
  if (oldFont) SelectObject(dc, oldFont);
  if (dc == buffer) {
    BitBlt(screenDC, paint.left, paint.top, paint.right - paint.left, paint.bottom - paint.top,
           buffer, paint.left, paint.top, SRCCOPY);
    SelectObject(buffer, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  if (buffer) DeleteDC(buffer);
}

// ---------------------------------------------------------------- frame

int ToolbarWindow::BorderWidth(int edge) const {
  if (!(borderEdges & edge)) return 0;
  switch (borderStyle) {
    case 1:
      return 1;
    case 2:
      return (edge == 1 || edge == 2) ? 1 : 2;
    case 3:
      return 2;
    default:
      return 0;
  }
}

LRESULT ToolbarWindow::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
  const int left = BorderWidth(1) + margins.left, top = BorderWidth(2) + margins.top;
  const int right = BorderWidth(4) + margins.right, bottom = BorderWidth(8) + margins.bottom;
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    return DefWindowProcW(window, WM_NCCALCSIZE, wParam, lParam);
  }
  auto* r = reinterpret_cast<RECT*>(lParam);
  if (r) {
    r->left += left;
    r->top += top;
    r->right = std::max<LONG>(r->left, r->right - right);
    r->bottom = std::max<LONG>(r->top, r->bottom - bottom);
  }
  return 0;
}

void ToolbarWindow::OnNcPaint() {
  RECT w{};
  GetWindowRect(window, &w);
  OffsetRect(&w, -w.left, -w.top);
  const int l = BorderWidth(1), t = BorderWidth(2), r = BorderWidth(4), b = BorderWidth(8);
  if (l + t + r + b + margins.left + margins.top + margins.right + margins.bottom == 0) return;
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  DrawFrame(dc, w);
  ReleaseDC(window, dc);
}

void ToolbarWindow::DrawFrame(HDC dc, const RECT& w) {
  PaletteSelection selected(dc, Palette(), paletteBackground != 0, true);
  const int l = BorderWidth(1), t = BorderWidth(2), r = BorderWidth(4), b = BorderWidth(8);
  RECT client{};
  GetClientRect(window, &client);
  OffsetRect(&client, l + margins.left, t + margins.top);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  Fill(dc, w, Color(0));
  auto edges = [&](int width, COLORREF leftTopOuter, COLORREF leftTopInner,
                   COLORREF rightBottomOuter, COLORREF rightBottomInner) {
    (void)width;
    for (int k = 0; k < 2; ++k) {
      const COLORREF lt = k == 0 ? leftTopOuter : leftTopInner;
      const COLORREF rb = k == 0 ? rightBottomOuter : rightBottomInner;
      if (l > k) VLine(dc, w.left + k, w.top, w.bottom, lt);
      if (t > k) HLine(dc, w.left, w.right, w.top + k, lt);
      if (r > k) VLine(dc, w.right - 1 - k, w.top, w.bottom, rb);
      if (b > k) HLine(dc, w.left, w.right, w.bottom - 1 - k, rb);
    }
  };
  switch (borderStyle) {
    case 1:
      edges(1, Color(4), Color(4), Color(4), Color(4));
      break;
    case 2:
      edges(2, Color(3), Color(3), Color(4), Color(2));
      break;
    case 3:
      edges(2, Color(2), Color(3), Color(3), Color(2));
      break;
    default:
      break;
  }
}

void ToolbarWindow::FrameChanged() const {
  if (!window) return;
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- tool tips

bool ToolbarWindow::CreateToolTip(HINSTANCE module, DWORD extraStyle) {
  if (tooltip || !module) return false;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (!GetClassInfoExW(nullptr, TOOLTIPS_CLASS, &existing)) InitCommonControls();
  tooltip = CreateWindowExW(0, TOOLTIPS_CLASS, nullptr, extraStyle | WS_POPUP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, module,
                            nullptr);
  if (!tooltip) return false;
  for (auto& item : items) AddTool(*item);
  SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
  return true;
}

void ToolbarWindow::DestroyToolTip() {
  if (!tooltip) return;
  HWND tip = tooltip;
  tooltip = nullptr;
  DestroyWindow(tip);
}

namespace {
TOOLINFOA ToolOf(HWND window, const ToolbarItem& item) {
  TOOLINFOA info{};
  info.cbSize = sizeof(info);
  info.hwnd = window;
  info.uId = item.itemId;
  info.rect = item.rect;
  info.lpszText = LPSTR_TEXTCALLBACKA;
  return info;
}
}  // namespace

void ToolbarWindow::AddTool(const ToolbarItem& item) const {
  if (!tooltip) return;
  TOOLINFOA info = ToolOf(window, item);
  SendMessageW(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolbarWindow::RemoveTool(const ToolbarItem& item) const {
  if (!tooltip) return;
  TOOLINFOA info = ToolOf(window, item);
  SendMessageW(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolbarWindow::UpdateToolRect(const ToolbarItem& item) const {
  if (!tooltip) return;
  TOOLINFOA info = ToolOf(window, item);
  SendMessageW(tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolbarWindow::RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!tooltip) return;
  const DWORD pos = GetMessagePos();
  MSG msg{
      window,           message,
      wParam,           lParam,
      GetMessageTime(), POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))}};
  SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

LRESULT ToolbarWindow::OnNotify(const NMHDR* header) {
  if (!header || !tooltip || header->hwndFrom != tooltip) return 0;
  const int code = static_cast<int>(header->code);
  if (code != TTN_NEEDTEXTA && code != TTN_NEEDTEXTW) return 0;
  const bool wide = code == TTN_NEEDTEXTW;
  const auto* request = reinterpret_cast<const uint8_t*>(header);
  // A tool named by a window handle is reported with index -1.
  const uint32_t flags = wide ? reinterpret_cast<const NMTTDISPINFOW*>(header)->uFlags
                              : reinterpret_cast<const NMTTDISPINFOA*>(header)->uFlags;
  const int index = (flags & TTF_IDISHWND) ? -1 : IndexOfId(static_cast<uint32_t>(header->idFrom));
  const ToolbarItem* item = ItemAt(index);
  if (wide) {
    ToolbarTipTextNotifyW record{};
    if (item) record.info = item->Info();
    record.toolId = static_cast<int32_t>(header->idFrom);
    std::memcpy(record.request, request, sizeof(record.request));
    Notify(BFXTBN_GETTIPTEXTW, index, &record);
    std::memcpy(const_cast<uint8_t*>(request), record.request, sizeof(record.request));
  } else {
    ToolbarTipTextNotifyA record{};
    if (item) record.info = item->Info();
    record.toolId = static_cast<int32_t>(header->idFrom);
    // The request travels inside the packed record; a text pointer to its
    // own buffer is made to follow the copy both ways.
    auto* original = const_cast<NMTTDISPINFOA*>(reinterpret_cast<const NMTTDISPINFOA*>(header));
    char* copiedBuffer = reinterpret_cast<char*>(record.request) + offsetof(NMTTDISPINFOA, szText);
    NMTTDISPINFOA request = *original;
    if (request.lpszText == original->szText) request.lpszText = copiedBuffer;
    std::memcpy(record.request, &request, sizeof(request));
    Notify(BFXTBN_GETTIPTEXTA, index, &record);
    std::memcpy(&request, record.request, sizeof(request));
    if (request.lpszText == copiedBuffer) request.lpszText = original->szText;
    *original = request;
  }
  return 0;
}

// ---------------------------------------------------------------- mouse

int ToolbarWindow::HitTestIndex(POINT point, int* part) const {
  for (int i = 0; i < Count(); ++i) {
    const int p = items[i]->HitTest(point);
    if (p) {
      if (part) *part = p;
      return i;
    }
  }
  if (part) *part = 0;
  return -1;
}

bool ToolbarWindow::TrackingAllowed() const {
  if (!(style & kTbsFlat) || !GetActiveWindow()) return false;
  HWND capture = GetCapture();
  return !capture || capture == window;
}

void ToolbarWindow::SetHotItem(ToolbarButton* button) {
  if (button == hotItem) return;
  ToolbarButton* old = hotItem;
  hotItem = button;
  if (old) {
    old->hotFlags &= ~2;
    RepaintItem(*old, false);
  }
  if (button) {
    button->hotFlags |= 2;
    RepaintItem(*button, false);
  }
  if (trackMouseEvent) {
    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    if (!button) request.dwFlags |= TME_CANCEL;
    if (button || old) trackMouseEvent(&request);
  } else if (button) {
    SetTimer(window, kToolbarHotTimer, 100, nullptr);
  } else {
    KillTimer(window, kToolbarHotTimer);
  }
}

void ToolbarWindow::CancelPress() {
  ToolbarItem* item = pressedItem;
  pressedItem = nullptr;
  pressedPart = 0;
  KillTimer(window, kToolbarHoldTimer);
  holdItem = nullptr;
  if (GetCapture() == window) ReleaseCapture();
  if (item && item->IsButton()) {
    auto& button = static_cast<ToolbarButton&>(*item);
    button.state &= ~(kTbstPressed | kTbstArrowPressed);
    button.hotFlags &= ~1;
    RepaintItem(button, false);
  }
}

void ToolbarWindow::OnTimer(UINT_PTR id) {
  if (id == kToolbarHotTimer) {
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT client = cursor;
    ScreenToClient(window, &client);
    RECT r{};
    GetClientRect(window, &r);
    const bool keep = hotItem && TrackingAllowed() &&
                      (pressedItem || (PtInRect(&r, client) && WindowFromPoint(cursor) == window));
    if (!keep) {
      KillTimer(window, kToolbarHotTimer);
      SetHotItem(nullptr);
    }
    return;
  }
  KillTimer(window, kToolbarHoldTimer);
  ToolbarButton* button = holdItem;
  holdItem = nullptr;
  if (!button || button != pressedItem || !(GetKeyState(VK_LBUTTON) & 0x8000)) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(window, &cursor);
  if (button->HitTest(cursor) == 2 && pressPart == 2) CheckFlyoutTrigger(0x04);
}

void ToolbarWindow::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (isFlyout && FlyoutTracking(message, wParam, lParam)) return;
  int part = 0;
  const int index = HitTestIndex(point, &part);
  ToolbarItem* item = ItemAt(index);
  switch (message) {
    case WM_MOUSEMOVE: {
      if (pressedItem) {
        if (GetCapture() != window) {
          CancelPress();
          return;
        }
        if (pressedItem->IsButton()) {
          auto& button = static_cast<ToolbarButton&>(*pressedItem);
          const int dx = point.x - pressPoint.x, dy = point.y - pressPoint.y;
          if ((wParam & MK_LBUTTON) && pressPart == 2) {
            if (std::max(std::abs(dx), std::abs(dy)) >= dragThreshold) CheckFlyoutTrigger(0x08);
            if (pressedItem && button.HitTest(point) != 2) CheckFlyoutTrigger(0x10);
          }
          if (pressedItem == &button) {
            const bool over = item == pressedItem && part == pressedPart;
            const uint16_t bit = pressedPart == 3 ? kTbstArrowPressed : kTbstPressed;
            const uint16_t state = over ? (button.state | bit) : (button.state & ~bit);
            if (state != button.state) {
              button.state = state;
              RepaintItem(button, false);
            }
          }
        }
        return;
      }
      ToolbarButton* hot = nullptr;
      if (TrackingAllowed() && item && item->IsButton() &&
          (static_cast<ToolbarButton*>(item)->state & kTbstEnabled)) {
        hot = static_cast<ToolbarButton*>(item);
      }
      SetHotItem(hot);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (pressedItem) CancelPress();
      if (item && CanDrag(wParam)) {
        BeginDrag(index);
        return;
      }
      ToolbarMouseNotify record{};
      record.x = point.x;
      record.y = point.y;
      if (item) record.info = item->Info();
      if (Notify(BFXTBN_LBUTTONDOWN, index, &record) != 0) return;
      if (!item || !item->IsButton()) return;
      auto& button = static_cast<ToolbarButton&>(*item);
      if (!(button.state & kTbstEnabled)) return;
      pressedItem = &button;
      pressedPart = part;
      button.state |= part == 3 ? kTbstArrowPressed : kTbstPressed;
      button.hotFlags |= 1;
      RepaintItem(button, true);
      SetCapture(window);
      if (button.behaviour && !flyoutOpen) {
        pressPoint = point;
        pressPart = part;
        flyoutRefused = false;
        pressNearMark = PressOnCornerMark(button, point);
        if (part == 2) CheckFlyoutTrigger(0x02);
        if (part == 3 && pressedItem) CheckFlyoutTrigger(0x80);
        if (pressedItem == &button && part == 2 && (button.behaviour & 0x04) && !flyoutOpen &&
            !flyoutRefused) {
          holdItem = &button;
          if (holdDelay == 0) {
            OnTimer(kToolbarHoldTimer);
          } else {
            SetTimer(window, kToolbarHoldTimer, static_cast<UINT>(holdDelay), nullptr);
          }
        }
      }
      return;
    }
    case WM_LBUTTONUP: {
      if (!pressedItem) return;
      auto& button = static_cast<ToolbarButton&>(*pressedItem);
      const int pressedOn = pressedPart;
      pressedItem = nullptr;
      pressedPart = 0;
      KillTimer(window, kToolbarHoldTimer);
      holdItem = nullptr;
      if (GetCapture() == window) ReleaseCapture();
      const bool over = item == &button && part == pressedOn && (button.state & kTbstEnabled);
      bool command = false, dropDown = false;
      if (over && pressedOn == 2) {
        command = true;
        if (button.style & kTbbCheck) {
          if (button.state & kTbstIndeterminate) button.state &= ~kTbstIndeterminate;
          button.state ^= kTbstChecked;
        }
      } else if (over && pressedOn == 3) {
        dropDown = true;
      }
      button.state &= ~(kTbstPressed | kTbstArrowPressed);
      button.hotFlags &= ~1;
      if (button.behaviour && !flyoutOpen && !flyoutRefused && item == &button &&
          part == pressedOn) {
        uint16_t trigger = 0;
        if (pressedOn == 2 && pressNearMark && (button.behaviour & 0x20))
          trigger = 0x20;
        else if (pressedOn == 2 && (button.behaviour & 0x01))
          trigger = 0x01;
        else if (pressedOn == 3 && (button.behaviour & 0x40))
          trigger = 0x40;
        if (trigger) {
          pressedItem = &button;  // the trigger looks at the press
          pressPart = pressedOn;
          CheckFlyoutTrigger(trigger);
          const bool opened = flyoutOpen && flyoutSource == &button;
          pressedItem = nullptr;
          if (opened) return;
        }
      }
      RepaintItem(button, false);
      const int at = IndexOfItem(&button);
      if (dropDown) {
        ToolbarButtonNotify record{};
        record.info = button.ButtonInfo();
        Notify(BFXTBN_DROPDOWN, at, &record);
      }
      if (command && button.command != 0 && notifyWindow && IsWindow(notifyWindow)) {
        SendMessageW(notifyWindow, WM_COMMAND, MAKEWPARAM(button.command & 0xFFFF, 0),
                     reinterpret_cast<LPARAM>(window));
      }
      return;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP: {
      ToolbarMouseNotify record{};
      record.x = point.x;
      record.y = point.y;
      if (item) record.info = item->Info();
      Notify(message == WM_RBUTTONUP ? BFXTBN_RBUTTONUP : BFXTBN_RBUTTONDOWN, index, &record);
      return;
    }
    default:
      return;
  }
}

bool ToolbarWindow::PressOnCornerMark(const ToolbarButton& button, POINT point) const {
  if (button.markKind == 0) return false;
  const int n = CornerMarkSize() + 2;
  const RECT main = button.MainPart();
  const int edge = (style & kTbsFlat) ? 2 : 3;
  const int right = main.right - edge + 1, bottom = main.bottom - edge + 1;
  const int dx = right - point.x, dy = bottom - point.y;
  if (dx < 0 || dy < 0 || dx > n || dy > n) return false;
  return dx + dy <= n;
}

}  // namespace core::toolbar
