/*
 * Draws picture labels inside a dialog: one bitmap, a numbered list of bitmaps with one shown, or
 * a packed device-independent bitmap read from a resource. The base class handles window messages,
 * style bits, placement and mouse notices, and the derived labels supply the picture and override
 * how it is loaded or drawn. Painting runs from WM_PAINT through Paint to DrawPicture, which
 * places the picture with PicturePlace according to the current style. Pictures loaded under the
 * system-colour style remember their resource number, so that a colour change can load them again.
 * New pictures are loaded before the old ones are released, so a failed load leaves the label as
 * it was.
 */
#include "BitmapLabels.h"

#include <algorithm>

#include "../framework/PackedImage.h"
#include "../framework/ResourceModules.h"
#include "ButtonDrawing.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Palette.h"
#include "win/Resources.h"
#include "zemalib/Zema.h"

namespace {

// Under the system-colour style the bitmap's standard grey tones take the
// button colours.
HBITMAP LoadLabelBitmap(WORD id, DWORD style) {
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
  if (!module) return nullptr;
  if (style & kLabelSystemColours) {
    return core::LoadSysColorBitmapFromModule(module, MAKEINTRESOURCEA(id));
  }
  return core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(id));
}

// WM_SYSCOLORCHANGE: an entry loaded from a resource under the
// system-colour style is loaded again in the new colours; a failed load
// keeps the bitmap it has.
void ReloadEntry(BxImageEntry& entry, DWORD style) {
  // Source 0 marks an entry without a resource, such as a bitmap handed in by the caller, and a
  // value above 0xFFFF does not fit a WORD resource number. Neither can be loaded again.
  if (!(style & kLabelSystemColours) || entry.source == 0 || entry.source > 0xFFFF) return;
  const WORD id = static_cast<WORD>(entry.source);
  HBITMAP bitmap = LoadLabelBitmap(id, style);
  if (!bitmap) return;
  entry.Release();
  entry = {bitmap, 1u, id};
}

}  // namespace

// ---- the label base ----

LONG CBxBitmapLabelBase::AccState() const {
  // Without a window only the read-only bit is reported, since focus, enabled and visible state
  // are all asked of the window.
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return STATE_SYSTEM_READONLY;
  LONG bits = STATE_SYSTEM_READONLY;
  if (::GetFocus() == hwnd) bits |= STATE_SYSTEM_FOCUSED;
  if (!::IsWindowEnabled(hwnd)) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (!::IsWindowVisible(hwnd)) bits |= STATE_SYSTEM_INVISIBLE;
  return bits;
}

CBxBitmapLabelBase::CBxBitmapLabelBase(DWORD highestStyle) : highestStyle_(highestStyle) {
  // Labels take neither the focus nor the capture through the stock part.
  StockPart().SetEventMask(kEventNoCaptureOrFocus);
}

// Does nothing before the window exists, so styles and images can be set ahead of creation.
void CBxBitmapLabelBase::Repaint() {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

// Refuses a style above the highest one without changing anything. The highest style also serves
// as the mask of window style bits the label replaces; the window's other bits are kept.
void CBxBitmapLabelBase::SetLabelStyle(DWORD style, BOOL redraw) {
  if (style > highestStyle_) return;
  // Stored before SetWindowLongW, which sends WM_STYLECHANGED to this same window while it runs;
  // the handler then finds no different style to take.
  style_ = style;
  if (HWND hwnd = GetSafeHwnd()) {
    const DWORD mask = highestStyle_;
    const DWORD windowStyle = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD wanted = (windowStyle & ~mask) | style;
    if (wanted != windowStyle) ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
  }
  if (redraw) Repaint();
}

// SendMessageW returns only after the parent has handled the notice, and the parent may destroy
// this label meanwhile. Callers must test the window before touching members again.
void CBxBitmapLabelBase::Notify(WORD code) {
  HWND hwnd = GetSafeHwnd();
  HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
  if (!parent) return;
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Codes 0 and 1 are the values of STN_CLICKED and STN_DBLCLK, so a parent can treat the label like
// a standard static control.
void CBxBitmapLabelBase::NotifyClicked() { Notify(0); }
void CBxBitmapLabelBase::NotifyDoubleClicked() { Notify(1); }

// Centres the picture both ways unless a style says otherwise; left wins over top, top over right,
// right over bottom. In a client area of 100 by 40, a 30 by 20 picture lies at (35, 10), with the
// right style at (70, 10). A picture wider than the area gets a negative x, and Paint clips what
// sticks out.
RECT CBxBitmapLabelBase::PicturePlace(LONG width, LONG height) const {
  RECT c{};
  ::GetClientRect(GetSafeHwnd(), &c);
  if (style_ & kLabelStretch) return c;
  LONG y = c.top + (c.bottom - c.top - height) / 2;
  LONG x = c.left;
  if (!(style_ & kLabelLeft)) {
    x = c.left + (c.right - c.left - width) / 2;
    if (style_ & kLabelTop) {
      y = c.top;
    } else if (style_ & kLabelRight) {
      x = c.right - width;
    } else if (style_ & kLabelBottom) {
      y = c.bottom - height;
    }
  }
  return RECT{x, y, x + width, y + height};
}

bool CBxBitmapLabelBase::DrawPicture(HDC dc) {
  HBITMAP bitmap = GetLabelBitmap();
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return false;
  const bool systemColours = (style_ & kLabelSystemColours) != 0;
  // The system-colour style takes precedence: with both bits set the bitmap is drawn at full width
  // and not as a masked one.
  const bool masked = (style_ & kLabelMasked) && !systemColours;
  // A masked bitmap takes up only half its width on screen, so one 64 pixels wide is placed as 32.
  const RECT place = PicturePlace(masked ? info.bmWidth / 2 : info.bmWidth, info.bmHeight);
  UINT flags = (style_ & kLabelStretch) ? kBitmapStretch : 0;
  if (systemColours) {
    flags |= kBitmapFaceAware | (::IsWindowEnabled(GetSafeHwnd()) ? 0 : kBitmapEmbossed);
  } else if (masked) {
    flags |= kBitmapMasked;
  }
  DrawButtonBitmap(dc, place, bitmap, flags);
  return true;
}

void CBxBitmapLabelBase::Paint(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // The parent may change colours or other settings of the device context while answering
  // WM_CTLCOLORSTATIC. Saving here and restoring at the end undoes that together with the
  // clipping.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  if (HWND parent = ::GetParent(hwnd)) {
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (brush) FillRect(dc, &client, brush);
  }
  // The hidden style leaves out only the picture; the background has been filled by now, which
  // wipes a picture shown before.
  if (!(style_ & kLabelHidden)) DrawPicture(dc);
  RestoreDC(dc, saved);
}

LRESULT CBxBitmapLabelBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT made = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // A result of -1 means creation failed, so neither the style nor the association is set up.
      if (made != -1) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (LOWORD(create->style) <= highestStyle_) style_ = LOWORD(create->style);
        ZemaAssociate(hwnd, 0);
      }
      return made;
    }
    case WM_STYLECHANGED: {
      // A new window style whose low word the label takes becomes its
      // style, without a repaint.
      const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && change) {
        const DWORD style = LOWORD(change->styleNew);
        if (style <= highestStyle_ && style != style_) style_ = style;
      }
      break;
    }
    case WM_SYSCOLORCHANGE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (style_ & kLabelSystemColours) {
        ReloadSysColorImages();
        Repaint();
      }
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(hwnd, &paint)) {
        Paint(dc);
        ::EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      ::SetCapture(hwnd);
      // Marks a press that began on this label, so that a release without one gives no click.
      captured_ = true;
      break;
    case WM_LBUTTONUP:
      if (captured_) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A release outside the client area cancels the click but still ends the capture below.
        if (PtInRect(&client, at) && (style_ & kLabelNotify)) {
          NotifyClicked();
          // The click handler may have destroyed the window, so no member is touched after this.
          if (!::IsWindow(hwnd)) return 0;
        }
        captured_ = false;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (style_ & kLabelNotify) {
        NotifyDoubleClicked();
        if (!::IsWindow(hwnd)) return 0;
      }
      break;
    case WM_CANCELMODE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (captured_) {
        // Cancelling drops the pending press, and a later button release then sends no click.
        captured_ = false;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
      }
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // Under the system-colour style a disabled label is drawn embossed, so the look changes with
      // the enabled state.
      if (style_ & kLabelSystemColours) Repaint();
      return result;
    }
    // The labels read resource numbers from the parameters here, not the bitmap handle the
    // standard message carries.
    case BM_SETIMAGE:
      return OnSetImage(wParam, lParam);
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

// ---- the bitmap label ----

BWBitmapLabel10::~BWBitmapLabel10() { image_.Release(); }

BOOL BWBitmapLabel10::SetLabelImage(WORD id, BOOL redraw) {
  if (id == 0) {
    image_.Release();
    if (redraw) Repaint();
    return TRUE;
  }
  HBITMAP bitmap = LoadLabelBitmap(id, LabelStyle());
  if (!bitmap) return FALSE;
  image_.Release();
  image_ = {bitmap, 1u, id};
  if (redraw) Repaint();
  return TRUE;
}

// Returns the previous bitmap only when the label did not own it, leaving it to the caller; an
// owned one is released here and null is returned. Setting the bitmap already held changes
// nothing, not even its ownership value.
HBITMAP BWBitmapLabel10::SetLabelBitmap(HBITMAP bitmap, BOOL redraw, DWORD value) {
  if (bitmap == image_.object) return nullptr;
  HBITMAP previous = image_.owned ? nullptr : static_cast<HBITMAP>(image_.object);
  image_.Release();
  image_ = {bitmap, value, 0};
  if (redraw) Repaint();
  return previous;
}

void BWBitmapLabel10::ReloadSysColorImages() { ReloadEntry(image_, LabelStyle()); }

LRESULT BWBitmapLabel10::OnSetImage(WPARAM, LPARAM lParam) {
  return SetLabelImage(LOWORD(lParam), TRUE);
}

// ---- the multi-bitmap label ----

BWMultiBitmapLabel10::~BWMultiBitmapLabel10() { RemoveAllImages(FALSE); }

void BWMultiBitmapLabel10::AddImage(HGDIOBJ object, bool owned, uintptr_t source) {
  if (images_.empty()) images_.reserve(10);
  images_.push_back({object, owned ? 1u : 0u, source});
}

void BWMultiBitmapLabel10::ReloadSysColorImages() {
  for (BxImageEntry& entry : images_) ReloadEntry(entry, LabelStyle());
}

BOOL BWMultiBitmapLabel10::AddLabelImage(WORD id) {
  HBITMAP bitmap = nullptr;
  if (id != 0) {
    bitmap = LoadLabelBitmap(id, LabelStyle());
    if (!bitmap) return FALSE;
  }
  // Number 0 adds an empty entry that still takes a place in the numbering.
  AddImage(bitmap, true, id);
  // Only an image landing on the shown number changes the display. With an empty list and number 1
  // shown, the first image repaints and the second does not.
  if (ImageCount() == shown_) Repaint();
  return TRUE;
}

BOOL BWMultiBitmapLabel10::RemoveAllImages(BOOL repaint) {
  for (BxImageEntry& entry : images_) entry.Release();
  images_.clear();
  // Back to number 1, so the next image added is shown at once.
  shown_ = 1;
  if (repaint) Repaint();
  return TRUE;
}

// Image numbers start at 1. Choosing the number already shown also returns FALSE.
BOOL BWMultiBitmapLabel10::SetCurrentImage(int number, BOOL redraw) {
  if (number == shown_ || number < 1 || number > ImageCount()) return FALSE;
  shown_ = number;
  if (redraw) Repaint();
  return TRUE;
}

HBITMAP BWMultiBitmapLabel10::GetLabelBitmap() const {
  if (shown_ < 1 || shown_ > ImageCount()) return nullptr;
  return static_cast<HBITMAP>(images_[static_cast<size_t>(shown_ - 1)].object);
}

LRESULT BWMultiBitmapLabel10::OnSetImage(WPARAM wParam, LPARAM lParam) {
  UINT first = LOWORD(wParam), last = LOWORD(lParam);
  if (first > last) std::swap(first, last);
  bool all = true;
  // Loads the whole inclusive range, in either order given: 105 and 101 add 101 to 105.
  // AddLabelImage stands before the && so that loading goes on after a failure; a failed number
  // adds no entry, and later images move up one place.
  for (UINT id = first; id <= last; ++id) all = AddLabelImage(static_cast<WORD>(id)) && all;
  return all ? 1 : 0;
}

// ---- the DIB label ----

BWDIBLabel10::~BWDIBLabel10() {
  if (palette_) DeleteObject(palette_);
}

BOOL BWDIBLabel10::SetLabelImage(WORD id, BOOL redraw) {
  const BITMAPINFO* dib = nullptr;
  size_t bytes = 0;
  if (id != 0) {
    HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
    DWORD size = 0;
    const void* packed = module ? core::GetRawResource(module, MAKEINTRESOURCEA(id),
                                                       MAKEINTRESOURCEA(kResourceTypeBitmap), &size)
                                : nullptr;
    // A header asking for more than the resource holds would have the
    // label read past it: the picture stays as it was.
    if (!packed || !PackedImageFits(packed, size)) return FALSE;
    dib = static_cast<const BITMAPINFO*>(packed);
    bytes = size;
  }
  // The label keeps a pointer into the resource data and never frees it; the palette is the only
  // object it deletes.
  dib_ = dib;
  dibBytes_ = bytes;
  if (palette_) DeleteObject(palette_);
  palette_ = CreateDibPalette(dib, bytes);
  HWND hwnd = GetSafeHwnd();
  if (palette_ && hwnd) {
    if (HDC dc = ::GetDC(hwnd)) {
      // Realized as a background palette, then swapped out again, because a palette must not stay
      // selected in a device context when it is deleted later.
      HPALETTE kept = SelectPalette(dc, palette_, TRUE);
      RealizePalette(dc);
      if (kept) SelectPalette(dc, kept, TRUE);
      ::ReleaseDC(hwnd, dc);
    }
  }
  if (redraw) Repaint();
  return TRUE;
}

BOOL BWDIBLabel10::SizeToImage(BOOL redraw) {
  HWND hwnd = GetSafeHwnd();
  if (!dib_ || !hwnd) return FALSE;
  const BITMAPINFOHEADER& header = dib_->bmiHeader;
  const LONG width = (LabelStyle() & kLabelMasked) ? header.biWidth / 2 : header.biWidth;
  // A negative height marks a bitmap stored top row first; -48 means 48 rows.
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (!redraw) flags |= SWP_NOREDRAW;
  ::SetWindowPos(hwnd, nullptr, 0, 0, width, height, flags);
  return TRUE;
}

bool BWDIBLabel10::DrawPicture(HDC dc) {
  if (!dib_) return false;
  const BITMAPINFOHEADER& header = dib_->bmiHeader;
  const DWORD style = LabelStyle();
  const LONG width = (style & kLabelMasked) ? header.biWidth / 2 : header.biWidth;
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  UINT flags = (style & kLabelStretch) ? kBitmapStretch : 0;
  if (style & kLabelMasked) flags |= kBitmapMasked;
  HWND parent = ::GetParent(GetSafeHwnd());
  // While the parent is not the foreground window, the palette is asked for in the background
  // only, leaving the active window's colours in charge.
  if (parent != ::GetForegroundWindow()) flags |= kBitmapBackgroundPalette;
  DrawPackedDib(dc, PicturePlace(width, height), dib_, dibBytes_, palette_, flags);
  return true;
}

LRESULT BWDIBLabel10::OnSetImage(WPARAM, LPARAM lParam) {
  return SetLabelImage(LOWORD(lParam), TRUE);
}
