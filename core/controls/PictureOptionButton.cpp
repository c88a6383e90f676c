/*
 * Runs a radio button that shows a bitmap or an icon beside, above or below its caption.
 * WindowProc turns messages into changes of the style, the picture or the checked flag and passes
 * the rest on to the base classes. A change of the checked flag ends in OnCheckedChanged, which
 * clears the rest of the group and moves the tab stop. Painting works the geometry out afresh from
 * client area, caption and picture, so a change needs no more than a repaint. The button owns its
 * picture, holds one bitmap or one icon at a time, and loads a replacement before it lets the old
 * one go.
 */
#include "PictureOptionButton.h"

#include <vector>

#include "../framework/ResourceModules.h"
#include "AccessibilityEvents.h"
#include "ButtonDrawing.h"
#include "ControlNumbers.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

// The low six bits. A style with a higher bit is refused whole, not masked: 0x41 leaves the old
// style in place.
constexpr DWORD kHighestStyle = 63;

// Writes the style only when a bit really changes, since each SetWindowLongW sends the window its
// style messages, WM_STYLECHANGED among them.
void AddStyle(HWND hwnd, DWORD bits, bool add) {
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
  const DWORD wanted = add ? style | bits : style & ~bits;
  if (wanted != style) ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
}

bool HasStyle(HWND hwnd, DWORD bits) {
  return (static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)) & bits) != 0;
}

// The buffer has one place more for the terminator that GetWindowTextW writes; it is cut off
// again, so size() is the character count DrawTextW needs. No caption gives an empty vector.
std::vector<char16_t> WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLengthW(hwnd);
  std::vector<char16_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1);
  if (length > 0) ::GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return text;
}

}  // namespace

BWPictureOptionButton10::~BWPictureOptionButton10() { ClearPicture(FALSE); }

void BWPictureOptionButton10::Repaint() {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void BWPictureOptionButton10::StateChanged() {
  if (HWND hwnd = GetSafeHwnd()) BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
}

// Stores the value and nothing else: a caller that wants the new look at once has to repaint, and
// a bitmap already loaded is not loaded again.
void BWPictureOptionButton10::SetOptionStyle(DWORD style) {
  if (style <= kHighestStyle) style_ = style;
}

void BWPictureOptionButton10::ClearPicture(BOOL redraw) {
  const bool had = bitmap_ || icon_;
  if (bitmap_) DeleteObject(bitmap_);
  if (icon_) DestroyIcon(icon_);
  bitmap_ = nullptr;
  icon_ = nullptr;
  // The id must go with its bitmap. Left behind, it would let the next system colour change
  // replace a bitmap handed in through TakeBitmap.
  bitmapId_ = 0;
  if (redraw && had) Repaint();
}

LONG BWPictureOptionButton10::AccState() const {
  LONG bits = BxButtonWindowState(GetSafeHwnd());
  if (Pressed()) bits |= STATE_SYSTEM_PRESSED;
  if (checked_) bits |= STATE_SYSTEM_CHECKED;
  return bits;
}

UINT BWPictureOptionButton10::AccDefaultActionText() const {
  // "選択する".
  constexpr UINT kStringChoose = 65458;
  HWND hwnd = GetSafeHwnd();
  return hwnd && ::IsWindowEnabled(hwnd) ? kStringChoose : 0;
}

HRESULT BWPictureOptionButton10::AccDoDefaultAction() {
  HWND hwnd = GetSafeHwnd();
  // The same test as in AccDefaultActionText, so a disabled button names no action and carries
  // none out.
  if (!hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  // Checked before the parent is told, so that a parent asking for the state in its click handler
  // gets the new one. An option already on still reports the click.
  if (!checked_) SetChecked(1, TRUE);
  NotifyClicked();
  return S_OK;
}

// The bitmap must not be the one already held, because ClearPicture deletes that first.
// ClearPicture also zeroes bitmapId_, so a caller that wants the bitmap reloaded on colour changes
// sets the id after this call.
void BWPictureOptionButton10::TakeBitmap(HBITMAP bitmap, BOOL redraw) {
  ClearPicture(FALSE);
  bitmap_ = bitmap;
  if (redraw) Repaint();
}

// Hands a new bitmap to the caller without touching the button, which lets callers keep the old
// picture when the load fails.
HBITMAP BWPictureOptionButton10::LoadPictureBitmap(WORD id) const {
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
  if (!module) return nullptr;
  // Under the system-colour style the standard grey tones take the button
  // colours.
  if (style_ & kOptionSystemColours) {
    return core::LoadSysColorBitmapFromModule(module, MAKEINTRESOURCEA(id));
  }
  return core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(id));
}

BOOL BWPictureOptionButton10::SetPicture(WORD id, int kind, BOOL redraw) {
  if (id == 0 || (kind != kPictureBitmap && kind != kPictureIcon)) {
    ClearPicture(redraw);
    return id == 0 ? TRUE : FALSE;
  }
  if (kind == kPictureBitmap) {
    HBITMAP bitmap = LoadPictureBitmap(id);
    if (!bitmap) return FALSE;
    TakeBitmap(bitmap, redraw);
    // Kept for the system colours' reload.
    bitmapId_ = (style_ & kOptionSystemColours) ? id : 0;
    return TRUE;
  }
  // An icon's id names a group of images of several sizes, hence the group type in the search.
  HMODULE module = core::FindResourceModule(kResourceTypeGroupIcon, id);
  HICON icon = module ? core::LoadIconFromModule(module, MAKEINTRESOURCEA(id)) : nullptr;
  if (!icon) return FALSE;
  ClearPicture(FALSE);
  icon_ = icon;
  if (redraw) Repaint();
  return TRUE;
}

void BWPictureOptionButton10::SetGap(int gap, BOOL redraw) {
  if (gap == gap_) return;
  gap_ = gap;
  if (redraw) Repaint();
}

// Only 1 counts as checked; the indeterminate value 2 unchecks. The flag is set before
// OnCheckedChanged, which reads it, and an unchanged value skips the group rule.
void BWPictureOptionButton10::SetChecked(LONG value, BOOL redraw) {
  const BOOL checked = value == 1;
  if (checked == checked_) return;
  checked_ = checked;
  OnCheckedChanged();
  if (redraw) Repaint();
}

void BWPictureOptionButton10::OnPressedChanged() {
  Repaint();
  StateChanged();
}

// A click on an option that is already on leaves it on; the state event is raised either way.
void BWPictureOptionButton10::OnClicked(bool) {
  if (!checked_) {
    checked_ = TRUE;
    OnCheckedChanged();
    Repaint();
  }
  StateChanged();
}

// Walks back from the button to the nearest window with WS_GROUP, itself included, then forward to
// the next one. With siblings A (group), B, C, D (group), checking C goes back to A, visits A and
// B, skips C and stops at D. If no window on the way back has WS_GROUP, no sibling is unchecked
// and the button just gains the tab stop.
void BWPictureOptionButton10::OnCheckedChanged() {
  HWND self = GetSafeHwnd();
  if (!self) return;
  // Unchecking does not look at the group. A sibling of this class that is sent BM_SETCHECK below
  // ends here, so the walk does not start again from it.
  if (!checked_) {
    AddStyle(self, WS_TABSTOP, false);
    return;
  }
  HWND start = self;
  while (start && !HasStyle(start, WS_GROUP)) start = ::GetWindow(start, GW_HWNDPREV);
  if (start) {
    for (HWND sibling = start; sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
      // The first window carries WS_GROUP itself and must not end the walk.
      if (sibling != start && HasStyle(sibling, WS_GROUP)) break;
      if (sibling == self) continue;
      // Asked by message and not by window class, so other kinds of radio button in the group are
      // unchecked too.
      if (!(::SendMessageW(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
      if (!::SendMessageW(sibling, BM_GETCHECK, 0, 0)) continue;
      ::SendMessageW(sibling, BM_SETCHECK, 0, 0);
      // A sibling of this class has already dropped its tab stop while answering BM_SETCHECK, and
      // AddStyle then finds nothing to change; the line covers the other kinds.
      AddStyle(sibling, WS_TABSTOP, false);
    }
  }
  AddStyle(self, WS_TABSTOP, true);
}

// The size of the box including its frame, two pixels on each side. A masked bitmap counts with
// half its width: 32 x 16 gives 16 x 16, and a box of 20 x 20. A fixed box is taken as it is, and
// no picture gives 0 x 0.
SIZE BWPictureOptionButton10::PictureSize() const {
  if (style_ & kOptionFixedBox) return SIZE{fixedWidth_, fixedHeight_};
  SIZE size{0, 0};
  if (bitmap_) {
    BITMAP info{};
    if (GetObjectW(bitmap_, sizeof info, &info)) size = SIZE{info.bmWidth, info.bmHeight};
  } else if (icon_) {
    ICONINFO info{};
    if (GetIconInfo(icon_, &info)) {
      BITMAP colour{};
      if (info.hbmColor && GetObjectW(info.hbmColor, sizeof colour, &colour)) {
        size = SIZE{colour.bmWidth, colour.bmHeight};
      }
      // GetIconInfo makes new bitmaps for the caller; kept, they would leak at each layout.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
  }
  if (size.cx > 0 && size.cy > 0) {
    if (bitmap_ && (style_ & kOptionMasked) && !(style_ & kOptionSystemColours)) size.cx /= 2;
    size.cx += 4;
    size.cy += 4;
  }
  return size;
}

// The font must already be selected into the device context, since the caption is measured with
// it.
void BWPictureOptionButton10::Layout(HDC dc, RECT* box, RECT* text) const {
  HWND hwnd = GetSafeHwnd();
  RECT c{};
  ::GetClientRect(hwnd, &c);
  SIZE picture = PictureSize();
  SIZE words{0, 0};
  const std::vector<char16_t> caption = WindowText(hwnd);
  if (!caption.empty()) {
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE);
    words = SIZE{measured.right - measured.left, measured.bottom - measured.top};
  } else {
    // Without a caption the focus rectangle goes round the picture, so the box grows by two pixels
    // on each side; DrawBox takes them off again.
    picture.cx += 4;
    picture.cy += 4;
  }
  const bool hasText = !caption.empty();
  if (style_ & kOptionHorizontal) {
    // Both parts are centred by height. In a client area of 100 x 30, a box of 20 x 20 with a gap
    // of 4 lies at (0, 5) to (20, 25) and the text starts at 24.
    const LONG pictureTop = c.top + (c.bottom - c.top - picture.cy) / 2;
    const LONG textTop = c.top + (c.bottom - c.top - words.cy) / 2;
    if (style_ & kOptionPictureAfter) {
      *box = RECT{c.right - picture.cx, pictureTop, c.right, pictureTop + picture.cy};
      *text = RECT{c.left, textTop, box->left - gap_, textTop + words.cy};
    } else {
      *box = RECT{c.left, pictureTop, c.left + picture.cx, pictureTop + picture.cy};
      *text = RECT{box->right + gap_, textTop, c.right, textTop + words.cy};
    }
    return;
  }
  const LONG pictureLeft = c.left + (c.right - c.left - picture.cx) / 2;
  text->left = c.left + (c.right - c.left - words.cx) / 2;
  text->right = c.right;
  if (style_ & kOptionPictureAfter) {
    text->top = c.top + (hasText ? 4 : 0);
    text->bottom = text->top + words.cy;
    box->top = text->bottom + gap_;
    box->bottom = box->top + picture.cy;
  } else {
    // Text and box are stacked from the edge, not centred as a block. With a client height of 60,
    // text 12 high, a box 20 high and a gap of 4, the text takes 44 to 56 and the box 20 to 40.
    text->bottom = c.bottom - (hasText ? 4 : 0);
    text->top = text->bottom - words.cy;
    box->bottom = text->top - gap_;
    box->top = box->bottom - picture.cy;
  }
  box->left = pictureLeft;
  box->right = pictureLeft + picture.cx;
}

// Each state's frame leaves room of the same size for the picture. For a box of 20 x 20, checked
// and raised leave 2 to 18 on both axes, and pressed leaves 3 to 19, which moves the picture one
// pixel down and right.
void BWPictureOptionButton10::DrawBox(HDC dc, RECT box, bool hasText) {
  HWND hwnd = GetSafeHwnd();
  const bool enabled = ::IsWindowEnabled(hwnd);
  const RECT outer = box;
  if (!hasText) InflateRect(&box, -2, -2);
  if (Pressed()) {
    box.left += 1;
    box.top += 1;
    DrawRing(dc, box, COLOR_BTNSHADOW, COLOR_BTNFACE);
    box.left += 1;
    box.top += 1;
    DrawRing(dc, box, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    // The ring just drawn covers these two corners, so they are set to the dark colour after it.
    SetPixel(dc, box.left, box.bottom - 1, dark);
    SetPixel(dc, box.right - 1, box.top, dark);
  } else if (checked_) {
    const int colour = enabled ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT;
    DrawRing(dc, box, colour, colour);
    InflateRect(&box, -1, -1);
    DrawRing(dc, box, colour, colour);
  } else {
    box.left += 2;
    box.top += 2;
    DrawRing(dc, box, COLOR_BTNFACE, COLOR_BTNSHADOW);
    OffsetRect(&box, -1, -1);
    DrawRing(dc, box, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  }
  InflateRect(&box, -1, -1);
  if (!hasText && enabled && ::GetFocus() == hwnd) {
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // Drawn on the box as it came in, in the margin Layout added. The colours are put back before
    // the picture is drawn.
    DrawFocusRect(dc, &outer);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
  }
  if (bitmap_) {
    UINT flags = (style_ & kOptionFixedBox) ? kBitmapStretch : 0;
    // The system-colour style wins over the masked one, as it does in PictureSize.
    if (style_ & kOptionSystemColours) {
      flags |= kBitmapFaceAware | (enabled ? 0 : kBitmapEmbossed);
    } else if (style_ & kOptionMasked) {
      flags |= kBitmapMasked;
    }
    DrawButtonBitmap(dc, box, bitmap_, flags);
  } else if (icon_) {
    // DrawIcon takes no size, so the fixed box does not scale an icon; the clip set in Paint keeps
    // it inside the box.
    DrawIcon(dc, box.left, box.top, icon_);
  }
}

void BWPictureOptionButton10::Paint(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Must come before Layout, which measures the caption in the selected font.
  if (auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0))) {
    SelectObject(dc, font);
  }
  RECT box{}, text{};
  Layout(dc, &box, &text);
  const std::vector<char16_t> caption = WindowText(hwnd);
  const bool enabled = ::IsWindowEnabled(hwnd);
  if (!caption.empty() && !IsRectEmpty(&text)) {
    const int length = static_cast<int>(caption.size());
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) {
      // The disabled look: a light copy one pixel down and right, then the grey text over it.
      RECT shifted = text;
      OffsetRect(&shifted, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, caption.data(), length, &shifted, DT_SINGLELINE);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, caption.data(), length, &text, DT_SINGLELINE);
    if (::GetFocus() == hwnd) {
      RECT measured{0, 0, 0, 0};
      DrawTextW(dc, caption.data(), length, &measured, DT_CALCRECT | DT_SINGLELINE);
      // Sized from the measured text, because text.right may reach to the edge of the client area.
      // Text at (40, 10) measuring 30 x 12 gets the rectangle (38, 9) to (73, 24).
      RECT focus{text.left - 2, text.top - 1, text.left + measured.right + 3,
                 text.top + measured.bottom + 2};
      SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
      SetBkColor(dc, RGB(0, 0, 0));
      DrawFocusRect(dc, &focus);
    }
  }
  if ((bitmap_ || icon_) && !IsRectEmpty(&box)) {
    // This clip narrows the one already set, so the caption, which lies outside the box, has to be
    // drawn before it.
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    DrawBox(dc, box, !caption.empty());
  }
  RestoreDC(dc, saved);
}

LRESULT BWPictureOptionButton10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT made = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (made != -1) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The button's own bits are in the low word; the WS_ bits of the high word would push the
        // value past 63.
        SetOptionStyle(LOWORD(create->style));
        // Only the checked option of a group keeps the tab stop.
        AddStyle(hwnd, WS_TABSTOP, false);
        ZemaAssociate(hwnd, 0);
      }
      return made;
    }
    case WM_STYLECHANGED: {
      // A new window style whose low word the button takes becomes its
      // style; enabling or disabling repaints.
      const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && change) {
        const DWORD style = LOWORD(change->styleNew);
        if (style < 64 && style != style_) SetOptionStyle(style);
        if ((change->styleOld ^ change->styleNew) & WS_DISABLED) Repaint();
      }
      break;
    }
    case WM_SYSCOLORCHANGE: {
      const LRESULT result = CBxPushButtonBase::WindowProc(message, wParam, lParam);
      // A system-colour bitmap is loaded again in the new colours; a failed
      // load keeps the picture.
      if (bitmap_ && (style_ & kOptionSystemColours) && bitmapId_ != 0) {
        // Copied first, because TakeBitmap zeroes the member.
        const WORD id = bitmapId_;
        if (HBITMAP bitmap = LoadPictureBitmap(id)) {
          TakeBitmap(bitmap, TRUE);
          bitmapId_ = id;
        }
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
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: {
      const LRESULT result = CBxPushButtonBase::WindowProc(message, wParam, lParam);
      // The base class may run handlers that destroy the window, so the handle taken at the start
      // is tested before the button is touched again.
      if (::IsWindow(hwnd)) Repaint();
      return result;
    }
    case WM_GETDLGCODE:
      // OnCheckedChanged of the other options relies on this answer to find the button.
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case WM_SETTEXT:
      // Only marks the window; the painting comes later, when the base class has taken the new
      // text.
      Repaint();
      break;
    case BM_GETCHECK:
      return checked_ ? 1 : 0;
    case BM_SETCHECK:
      // Does not tell the parent of a click, unlike BM_CLICK.
      SetChecked(wParam == 1 ? 1 : 0, TRUE);
      StateChanged();
      return 0;
    case BM_CLICK:
      SetChecked(1, TRUE);
      StateChanged();
      NotifyClicked();
      return 0;
    case BM_SETIMAGE:
      // Unlike the standard button, lParam is a resource id and not a handle, and wParam is one of
      // SetPicture's kinds; the standard IMAGE_BITMAP, 0, would clear the picture.
      return SetPicture(LOWORD(lParam), static_cast<int>(wParam), TRUE);
    default:
      break;
  }
  return CBxPushButtonBase::WindowProc(message, wParam, lParam);
}
