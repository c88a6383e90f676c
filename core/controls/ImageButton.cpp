// Painting of the picture push buttons (bitmap and DIB button): the image
// of the button's state in a three-dimensional frame, or the bitmap
// button's text on a button face.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "ImageControls.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/SystemInfo.h"

namespace {

// A ring one pixel wide just inside the rectangle: top and left in one
// colour, bottom and right in the other.
void Ring(HDC dc, const RECT& r, int topLeft, int bottomRight) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  HBRUSH light = GetSysColorBrush(topLeft);
  HBRUSH dark = GetSysColorBrush(bottomRight);
  const RECT top{r.left, r.top, r.right - 1, r.top + 1};
  const RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
  const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
  const RECT right{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &top, light);
  FillRect(dc, &left, light);
  FillRect(dc, &bottom, dark);
  FillRect(dc, &right, dark);
}

// The two rings of a raised or a sunken frame, leaving the rectangle's
// inside as it is.
void DrawButtonFrame(HDC dc, const RECT& rect, bool sunken) {
  RECT r = rect;
  if (sunken) {
    Ring(dc, r, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    InflateRect(&r, -1, -1);
    Ring(dc, r, COLOR_BTNSHADOW, COLOR_3DLIGHT);
  } else {
    Ring(dc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    InflateRect(&r, -1, -1);
    Ring(dc, r, COLOR_3DLIGHT, COLOR_BTNSHADOW);
  }
}

// The text button's frame (flags: default button, pushed, checked); the
// rectangle moves in by a pixel for each ring.
void DrawTextButtonFrame(HDC dc, RECT* r, bool isDefault, bool pushed, bool checked) {
  FillRect(dc, r, GetSysColorBrush(checked ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  if (isDefault) {
    Ring(dc, *r, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
    InflateRect(r, -1, -1);
  }
  if (isDefault && pushed) {
    Ring(dc, *r, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    InflateRect(r, -1, -1);
    return;
  }
  if (checked || pushed) {
    Ring(dc, *r, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    InflateRect(r, -1, -1);
    Ring(dc, *r, COLOR_BTNSHADOW, COLOR_3DLIGHT);
  } else {
    Ring(dc, *r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    InflateRect(r, -1, -1);
    Ring(dc, *r, COLOR_3DLIGHT, COLOR_BTNSHADOW);
  }
  InflateRect(r, -1, -1);
}

// The checked face: a checkerboard of the face and highlight colours.
void FillCheckedDither(HDC dc, const RECT& rect) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 8;
  info.bmiHeader.biHeight = -8;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP tile = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!tile || !bits) return;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const COLORREF c = (x + y) % 2 == 0 ? face : highlight;
      pixels[y * 8 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  HBRUSH brush = CreatePatternBrush(tile);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  DeleteObject(tile);
}

// Where an image of width x height goes in the interior: stretched over
// it, else centred at its own size.
RECT ImagePlace(const RECT& interior, LONG width, LONG height, bool stretch) {
  if (stretch) return interior;
  const LONG left = interior.left + (interior.right - interior.left - width) / 2;
  const LONG top = interior.top + (interior.bottom - interior.top - height) / 2;
  return RECT{left, top, left + width, top + height};
}

}  // namespace

int CBxImageButton::ShownImage() const {
  HWND hwnd = GetSafeHwnd();
  int slot = 0;
  if (hwnd && !::IsWindowEnabled(hwnd)) {
    slot = 3;
  } else if (pressed_ || (Toggles() && checked_)) {
    slot = 1;
  } else if (hwnd && ::GetFocus() == hwnd) {
    slot = 2;
  }
  return HasImage(slot) ? slot : 0;
}

bool CBxImageButton::DitheredWhenChecked() const { return (style_ & kImageButtonMasked) != 0; }

void CBxImageButton::Paint(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  if (PaintsText()) {
    PaintText(dc);
    RestoreDC(dc, saved);
    return;
  }
  const bool checkedLook = !pressed_ && Toggles() && checked_;
  if (checkedLook && DitheredWhenChecked()) {
    FillCheckedDither(dc, client);
  } else if (HWND parent = ::GetParent(hwnd)) {
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (brush) FillRect(dc, &client, brush);
  }
  RECT interior = client;
  if (!(style_ & noFrame_)) {
    DrawButtonFrame(dc, client, pressed_ || checkedLook);
    InflateRect(&interior, -2, -2);
    IntersectClipRect(dc, interior.left, interior.top, interior.right, interior.bottom);
    if (pressed_ || checkedLook) OffsetRect(&interior, 1, 1);
  }
  if (HasImage(0)) DrawImage(dc, interior, ShownImage());
  RestoreDC(dc, saved);
}

void CBxImageButton::PaintText(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const bool enabled = ::IsWindowEnabled(hwnd);
  const bool checked = Toggles() && checked_;
  RECT inside = client;
  DrawTextButtonFrame(dc, &inside, false, pressed_ != FALSE, checked);
  if (pressed_) {
    inside.left += 1;
    inside.top += 1;
  } else {
    inside.right -= 1;
    inside.bottom -= 1;
  }
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length > 0) {
    std::vector<char16_t> text(static_cast<size_t>(length) + 1);
    ::GetWindowTextW(hwnd, text.data(), length + 1);
    SetBkMode(dc, TRANSPARENT);
    auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!enabled) {
      RECT shifted = inside;
      OffsetRect(&shifted, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, text.data(), length, &shifted, kCentred);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, text.data(), length, &inside, kCentred);
    if (oldFont) SelectObject(dc, oldFont);
  }
  if (enabled && ::GetFocus() == hwnd) {
    RECT focus = client;
    InflateRect(&focus, -3, -3);
    SetTextColor(dc, GetSysColor(checked ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    SetBkColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

// ---- the bitmap button's images ----

bool BWBitmapButton10::HasImage(int slot) const { return Image(slot) != nullptr; }

bool BWBitmapButton10::DitheredWhenChecked() const {
  const DWORD style = ButtonStyle();
  return (style & kBitmapButtonSystemColours) || ((style & kImageButtonMasked) && !HasImage(1));
}

void BWBitmapButton10::DrawImage(HDC dc, const RECT& interior, int slot) {
  auto bitmap = static_cast<HBITMAP>(Image(slot));
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;
  const bool masked = (ButtonStyle() & kImageButtonMasked) != 0;
  const LONG width = masked ? info.bmWidth / 2 : info.bmWidth;
  const LONG height = info.bmHeight;
  if (width <= 0 || height <= 0) return;
  // Not built yet: the system-colour images' embossed disabled look and
  // their dithered checked face behind the picture; they are drawn as
  // plain images.
  const RECT place = ImagePlace(interior, width, height, ButtonStyle() & kImageButtonStretch);
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ old = SelectObject(source, bitmap);
  const int w = place.right - place.left;
  const int h = place.bottom - place.top;
  if (masked) {
    StretchBlt(dc, place.left, place.top, w, h, source, 0, 0, width, height, SRCAND);
    StretchBlt(dc, place.left, place.top, w, h, source, width, 0, width, height, SRCPAINT);
  } else {
    StretchBlt(dc, place.left, place.top, w, h, source, 0, 0, width, height, SRCCOPY);
  }
  SelectObject(source, old);
  DeleteDC(source);
}

// ---- the DIB button's images ----

BOOL BWDIBButton10::SetImage(int state, const BITMAPINFO* packed) {
  if (state < 0 || state > 3) return FALSE;
  dibs_[static_cast<size_t>(state)] = packed;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

bool BWDIBButton10::HasImage(int slot) const {
  return slot >= 0 && slot <= 3 && dibs_[static_cast<size_t>(slot)] != nullptr;
}

bool BWDIBButton10::PackedImageFits(const BITMAPINFO* packed, size_t size) {
  if (!packed || size < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& header = packed->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) return false;
  if (header.biWidth <= 0 || header.biHeight == 0 ||
      header.biHeight == std::numeric_limits<LONG>::min() || header.biBitCount == 0 ||
      header.biBitCount > 32)
    return false;
  // The colour table as DrawImage finds the bits after it.
  const size_t most = header.biBitCount <= 8 ? size_t{1} << header.biBitCount : 256;
  size_t colours = header.biClrUsed;
  if (colours > most) return false;
  if (colours == 0 && header.biBitCount <= 8) colours = most;
  const size_t table = colours * sizeof(RGBQUAD);
  if (table > size - header.biSize) return false;
  const uint64_t left = size - header.biSize - table;
  if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)
    return header.biSizeImage != 0 && header.biSizeImage <= left;
  // Rows of whole 32-bit words.
  const uint64_t stride =
      (uint64_t{static_cast<uint32_t>(header.biWidth)} * header.biBitCount + 31) / 32 * 4;
  const uint64_t rows = header.biHeight < 0 ? uint64_t{0} - static_cast<int64_t>(header.biHeight)
                                            : static_cast<uint64_t>(header.biHeight);
  return stride <= left && stride * rows <= left;
}

void BWDIBButton10::DrawImage(HDC dc, const RECT& interior, int slot) {
  const BITMAPINFO* packed = dibs_[static_cast<size_t>(slot)];
  if (!packed) return;
  const BITMAPINFOHEADER& header = packed->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biHeight == std::numeric_limits<LONG>::min())
    return;
  // The bits follow the header and its colour table, which holds no more
  // colours than the bit depth reaches (256 for deeper images): a larger
  // count would place the bits past the DIB.
  const size_t most = header.biBitCount <= 8 ? size_t{1} << header.biBitCount : 256;
  size_t colours = header.biClrUsed;
  if (colours > most) return;
  if (colours == 0 && header.biBitCount <= 8) colours = most;
  const auto* bits =
      reinterpret_cast<const uint8_t*>(packed) + header.biSize + colours * sizeof(RGBQUAD);
  const bool masked = (ButtonStyle() & kImageButtonMasked) != 0;
  const LONG width = masked ? header.biWidth / 2 : header.biWidth;
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (width <= 0) return;
  const RECT place = ImagePlace(interior, width, height, ButtonStyle() & kImageButtonStretch);
  const int w = place.right - place.left;
  const int h = place.bottom - place.top;
  if (masked) {
    StretchDIBits(dc, place.left, place.top, w, h, 0, 0, width, height, bits, packed,
                  DIB_RGB_COLORS, SRCAND);
    StretchDIBits(dc, place.left, place.top, w, h, width, 0, width, height, bits, packed,
                  DIB_RGB_COLORS, SRCPAINT);
  } else {
    StretchDIBits(dc, place.left, place.top, w, h, 0, 0, width, height, bits, packed,
                  DIB_RGB_COLORS, SRCCOPY);
  }
}
