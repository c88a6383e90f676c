// Painting of the picture push buttons (bitmap and DIB button): the image
// of the button's state in a three-dimensional frame, or the bitmap
// button's text on a button face.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ButtonDrawing.h"
#include "ImageControls.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/SystemInfo.h"

int CBxImageButton::ShownImage() const {
  HWND hwnd = GetSafeHwnd();
  int slot = 0;
  if (hwnd && !::IsWindowEnabled(hwnd)) {
    slot = 3;
  } else if (Pressed() || (Toggles() && checked_)) {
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
  const bool checkedLook = CheckedLook();
  if (checkedLook && DitheredWhenChecked()) {
    FillCheckedDither(dc, client, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
  } else if (HWND parent = ::GetParent(hwnd)) {
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (brush) FillRect(dc, &client, brush);
  }
  RECT interior = client;
  if (!(style_ & noFrame_)) {
    const bool sunken = Pressed() || checkedLook;
    DrawButtonFrame(dc, &interior, kFrameShrink | kFrameNoFill | (sunken ? kFramePushed : 0));
    IntersectClipRect(dc, interior.left, interior.top, interior.right, interior.bottom);
    if (sunken) OffsetRect(&interior, 1, 1);
  }
  if (HasImage(0)) DrawImage(dc, interior, ShownImage(), checkedLook);
  RestoreDC(dc, saved);
}

void CBxImageButton::PaintText(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const bool enabled = ::IsWindowEnabled(hwnd);
  const bool checked = Toggles() && checked_;
  const bool isDefault = defaultState_ == 1;
  RECT inside = client;
  UINT flags = kFrameShrink;
  if (Pressed()) flags |= kFramePushed;
  if (isDefault) flags |= kFrameDefault;
  if (checked) flags |= kFrameChecked;
  DrawTextButtonFrame(dc, &inside, flags);
  if (Pressed()) {
    inside.left += 1;
    inside.top += 1;
  } else {
    inside.right -= 1;
    inside.bottom -= 1;
  }
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  DrawButtonCaption(dc, hwnd, inside, enabled);
  if (enabled && ::GetFocus() == hwnd) {
    RECT focus = client;
    const int inset = isDefault ? 4 : 3;
    InflateRect(&focus, -inset, -inset);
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

void BWBitmapButton10::DrawImage(HDC dc, const RECT& interior, int slot, bool checkedLook) {
  const DWORD style = ButtonStyle();
  UINT flags = (style & kImageButtonStretch) ? kBitmapStretch : kBitmapCentre;
  if (style & kBitmapButtonSystemColours) {
    // The face-aware path: embossed while disabled without a disabled
    // image, on the dither in the checked look.
    flags |= kBitmapFaceAware;
    HWND hwnd = GetSafeHwnd();
    if (hwnd && !::IsWindowEnabled(hwnd) && !HasImage(3)) {
      flags |= kBitmapEmbossed;
    } else if (checkedLook) {
      flags |= kBitmapCheckedFace;
    }
  } else if (style & kImageButtonMasked) {
    flags |= kBitmapMasked;
  }
  DrawButtonBitmap(dc, interior, static_cast<HBITMAP>(Image(slot)), flags);
}

// ---- the DIB button's images ----

BWDIBButton10::~BWDIBButton10() {
  if (palette_) DeleteObject(palette_);
}

BOOL BWDIBButton10::SetImage(int state, const BITMAPINFO* packed, size_t size) {
  if (state < 0 || state > 3) return FALSE;
  dibs_[static_cast<size_t>(state)] = packed;
  dibBytes_[static_cast<size_t>(state)] = packed ? size : 0;
  if (state == 0) {
    // The palette follows the normal image's colour table, realised at
    // once as a background palette.
    if (palette_) DeleteObject(palette_);
    palette_ = CreateDibPalette(packed, packed ? size : 0);
    HWND hwnd = GetSafeHwnd();
    if (palette_ && hwnd) {
      if (HDC dc = ::GetDC(hwnd)) {
        HPALETTE kept = SelectPalette(dc, palette_, TRUE);
        RealizePalette(dc);
        if (kept) SelectPalette(dc, kept, TRUE);
        ::ReleaseDC(hwnd, dc);
      }
    }
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

bool BWDIBButton10::HasImage(int slot) const {
  return slot >= 0 && slot <= 3 && dibs_[static_cast<size_t>(slot)] != nullptr;
}

void BWDIBButton10::DrawImage(HDC dc, const RECT& interior, int slot, bool) {
  const BITMAPINFO* packed = dibs_[static_cast<size_t>(slot)];
  if (!packed) return;
  const DWORD style = ButtonStyle();
  UINT flags = (style & kImageButtonStretch) ? kBitmapStretch : kBitmapCentre;
  if (style & kImageButtonMasked) flags |= kBitmapMasked;
  // Behind the foreground window's the palette gives way.
  HWND parent = ::GetParent(GetSafeHwnd());
  if (parent != ::GetForegroundWindow()) flags |= kBitmapBackgroundPalette;
  DrawPackedDib(dc, interior, packed, dibBytes_[static_cast<size_t>(slot)], palette_, flags);
}
