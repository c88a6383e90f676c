#include "ImageControls.h"

#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

namespace {

// Sources above 16 bits are memory blocks; below, resource identifiers.
bool IsBlockSource(uintptr_t source) { return source > 0xFFFF; }

}  // namespace

void BxImageEntry::Release() {
  if (owned && object) DeleteObject(object);
  if (IsBlockSource(source)) GlobalFree(reinterpret_cast<HGLOBAL>(source));
  *this = BxImageEntry{};
}

// ---- the multi-bitmap label ----

BWMultiBitmapLabel10::~BWMultiBitmapLabel10() { RemoveAllImages(FALSE); }

void BWMultiBitmapLabel10::AddImage(HGDIOBJ object, bool owned, uintptr_t source) {
  images_.push_back({object, owned ? 1u : 0u, source});
  count_ = static_cast<int>(images_.size());
}

BOOL BWMultiBitmapLabel10::RemoveAllImages(BOOL repaint) {
  for (BxImageEntry& entry : images_) entry.Release();
  images_.clear();
  count_ = 0;
  shown_ = 1;
  if (repaint && GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

BOOL BWMultiBitmapLabel10::ShowImage(int number) {
  if (number < 1 || number > count_) return FALSE;
  shown_ = number;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

// ---- the picture push buttons ----

void CBxImageButton::SetButtonStyle(DWORD style) {
  if (style > highestStyle_ || style == style_) return;
  if ((style ^ style_) & kImageButtonToggle) checked_ = FALSE;
  style_ = style;
}

void CBxImageButton::SetCheck(LONG value, BOOL redraw) {
  if (!Toggles()) return;
  const BOOL checked = value == 1;
  if (checked == checked_) return;
  checked_ = checked;
  if (redraw && GetSafeHwnd()) Invalidate(TRUE);
}

bool CBxImageButton::Inside(LPARAM point) const {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  const LONG x = GET_X_LPARAM(point);
  const LONG y = GET_Y_LPARAM(point);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void CBxImageButton::SetPressed(BOOL pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  HWND hwnd = GetSafeHwnd();
  Invalidate(TRUE);
  // A toggle button's release is reported by its click, if at all.
  if (checked_ || (!pressed_ && Toggles())) return;
  BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
}

void CBxImageButton::OnClicked() {
  if (!Toggles()) return;
  checked_ = !checked_;
  Invalidate(TRUE);
  if (!checked_ && !pressed_) {
    BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, GetSafeHwnd(), CHILDID_SELF);
  }
}

void CBxImageButton::NotifyClicked() {
  HWND hwnd = GetSafeHwnd();
  HWND parent = ::GetParent(hwnd);
  if (!parent) return;
  const int id = ::GetDlgCtrlID(hwnd);
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CBxImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT made = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (made != -1) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetButtonStyle(LOWORD(create->style));
      }
      return made;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Inside(lParam)) SetPressed(TRUE);
      if (!holding_) ::SetCapture(hwnd);
      holding_ = true;
      break;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) && holding_ && ::GetCapture() == hwnd) {
        SetPressed(Inside(lParam) ? TRUE : FALSE);
      }
      break;
    case WM_LBUTTONUP: {
      SetPressed(FALSE);
      if (!holding_) break;
      holding_ = false;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      if (Inside(lParam)) {
        OnClicked();
        NotifyClicked();
        // The parent may have destroyed the button.
        if (!::IsWindow(hwnd)) return 0;
      }
      break;
    }
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      SetPressed(FALSE);
      if (holding_ && ::GetCapture() == hwnd) ::ReleaseCapture();
      holding_ = false;
      break;
    case BM_CLICK:
      if (clickToggles_) OnClicked();
      NotifyClicked();
      return 0;
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

// ---- the bitmap button ----

BWBitmapButton10::~BWBitmapButton10() { ReleaseImages(); }

void BWBitmapButton10::SetImage(int state, HGDIOBJ object, bool owned, uintptr_t source) {
  if (state < 0 || state > 3) return;
  ReleaseImage(state);
  images_[static_cast<size_t>(state)] = {object, owned ? 1u : 0u, source};
}

HGDIOBJ BWBitmapButton10::Image(int state) const {
  return state < 0 || state > 3 ? nullptr : images_[static_cast<size_t>(state)].object;
}

void BWBitmapButton10::ReleaseImage(int state) {
  if (state < 0 || state > 3) return;
  images_[static_cast<size_t>(state)].Release();
}

void BWBitmapButton10::ReleaseImages() {
  for (int state = 0; state < 4; ++state) ReleaseImage(state);
}

// ---- the bitmap list ----

std::span<const BWBitmapList10::Entry> BWBitmapList10::Numbers() {
  using C = BWBitmapList10;
  static const Entry numbers[] = {
      {2, &C::GetDisplayOption, &C::PutDisplayOption},
      {7, nullptr, nullptr, &C::CallSelected},
      {8, nullptr, nullptr, &C::CallSelect},
      {9, nullptr, nullptr, &C::CallCount},
  };
  return numbers;
}

int BWBitmapList10::AddItem(HBITMAP image, bool repaint) {
  items_.push_back(image);
  HWND hwnd = GetSafeHwnd();
  BxRaiseControlEvent(EVENT_OBJECT_CREATE, hwnd, Count());
  if (repaint && hwnd) Invalidate(TRUE);
  return Count() - 1;
}

COLORREF BWBitmapList10::BackgroundColor() const {
  HWND hwnd = GetSafeHwnd();
  const bool enabled = hwnd && IsWindowEnabled(hwnd);
  return GetSysColor(enabled && !items_.empty() ? COLOR_BTNFACE : COLOR_WINDOW);
}

HRESULT BWBitmapList10::GetDisplayOption(VARIANT* value) {
  *value = BxLongVariant(displayOption_);
  return S_OK;
}

HRESULT BWBitmapList10::PutDisplayOption(const VARIANT& value) {
  const LONG option = BxVariantLong(value);
  if (option == displayOption_) return S_OK;
  displayOption_ = option;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return S_OK;
}

HRESULT BWBitmapList10::CallSelected(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(selected_ + 1);
  return S_OK;
}

HRESULT BWBitmapList10::CallSelect(const std::vector<VARIANT>& args, VARIANT*) {
  const LONG number = BxArgLong(args, 0, -2);
  if (items_.empty() || number < -1 || number > Count()) return S_OK;
  const int index = number <= 0 ? -1 : static_cast<int>(number) - 1;
  if (index == selected_) return S_OK;
  selected_ = index;
  HWND hwnd = GetSafeHwnd();
  if (hwnd) Invalidate(FALSE);
  StockPart().FireEvent(2, PTS_I4, static_cast<LONG>(selected_ + 1));
  if (selected_ >= 0) {
    BxRaiseControlEvent(EVENT_OBJECT_FOCUS, hwnd, selected_ + 1);
    BxRaiseControlEvent(EVENT_OBJECT_SELECTION, hwnd, selected_ + 1);
  }
  return S_OK;
}

HRESULT BWBitmapList10::CallCount(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(Count());
  return S_OK;
}

void BWBitmapList10::DrawButtonItem(HDC dc, const RECT& cell, int index) {
  constexpr LONG kNoImages = 0x1, kTwoState = 0x2, kStretched = 0x4;
  HWND hwnd = GetSafeHwnd();
  const bool current = index >= 0 && index == selected_;
  const bool pressed = current && hwnd && GetFocus() == hwnd;

  RECT face = cell;
  if (pressed) {
    face.left += 2;
    face.top += 2;
    face.right -= 1;
    face.bottom -= 1;
  } else {
    face.left += 1;
    face.top += 1;
  }
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));

  const COLORREF lit = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shade = GetSysColor(COLOR_BTNSHADOW);
  HPEN upper = CreatePen(PS_SOLID, 1, current ? shade : lit);
  HPEN lower = CreatePen(PS_SOLID, 1, current ? lit : shade);
  HGDIOBJ previous = SelectObject(dc, upper);
  MoveToEx(dc, cell.right - 1, cell.top, nullptr);
  LineTo(dc, cell.left, cell.top);
  LineTo(dc, cell.left, cell.bottom);
  SelectObject(dc, lower);
  MoveToEx(dc, cell.left + 1, cell.bottom - 1, nullptr);
  LineTo(dc, cell.right - 1, cell.bottom - 1);
  LineTo(dc, cell.right - 1, cell.top);

  HBITMAP image = index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
  if (image && !(displayOption_ & kNoImages)) {
    RECT area = cell;
    InflateRect(&area, -2, -2);
    BITMAP info{};
    GetObjectW(image, sizeof(info), &info);
    const int width = (displayOption_ & kTwoState) ? info.bmWidth / 2 : info.bmWidth;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ kept = SelectObject(source, image);
    if (displayOption_ & kStretched) {
      StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0,
                 0, width, info.bmHeight, SRCCOPY);
    } else {
      const int x = area.left + (area.right - area.left - width) / 2;
      const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
      BitBlt(dc, x, y, width, info.bmHeight, source, 0, 0, SRCCOPY);
    }
    SelectObject(source, kept);
    DeleteDC(source);
  }

  if (pressed) {
    const RECT frame{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SelectObject(dc, previous);
  DeleteObject(upper);
  DeleteObject(lower);
}
