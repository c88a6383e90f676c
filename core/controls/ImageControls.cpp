#include "ImageControls.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "../framework/PackedImage.h"
#include "../framework/ResourceModules.h"
#include "AccessibilityEvents.h"
#include "SharedGciContext.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Resources.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace {

// The push buttons' default action: "押す".
constexpr UINT kStringPress = 65457;

// Sources above 16 bits are memory blocks; below, resource identifiers.
bool IsBlockSource(uintptr_t source) { return source > 0xFFFF; }

}  // namespace

void BxImageEntry::Release() {
  if (owned && object) DeleteObject(object);
  if (IsBlockSource(source)) GlobalFree(reinterpret_cast<HGLOBAL>(source));
  *this = BxImageEntry{};
}

// ---- the picture push buttons ----

void CBxImageButton::SetButtonStyle(DWORD style) {
  if (style > highestStyle_ || style == style_) return;
  const DWORD changed = style ^ style_;
  style_ = style;
  if (changed & kImageButtonToggle) checked_ = FALSE;
  if (changed & neverDefault_) {
    defaultState_ = 0;
    StockPart().SetEventMask((style & neverDefault_) ? kEventNoCaptureOrFocus : 0);
  }
}

void CBxImageButton::SetCheck(LONG value, BOOL redraw) {
  if (!Toggles()) return;
  const BOOL checked = value == 1;
  if (checked == checked_) return;
  checked_ = checked;
  if (redraw && GetSafeHwnd()) Invalidate(TRUE);
}

void CBxImageButton::OnPressedChanged() {
  Invalidate(TRUE);
  // A toggle button's release is reported by its click, if at all.
  if (checked_ || (!Pressed() && Toggles())) return;
  BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, GetSafeHwnd(), CHILDID_SELF);
}

void CBxImageButton::OnClicked(bool) {
  if (!Toggles()) return;
  Flip();
  if (!checked_ && !Pressed()) {
    BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, GetSafeHwnd(), CHILDID_SELF);
  }
}

LONG CBxImageButton::AccState() const {
  LONG bits = BxButtonWindowState(GetSafeHwnd());
  if (defaultState_ == 1) bits |= STATE_SYSTEM_DEFAULT;
  if (Pressed() || checked_) bits |= STATE_SYSTEM_PRESSED;
  return bits;
}

UINT CBxImageButton::AccDefaultActionText() const {
  HWND hwnd = GetSafeHwnd();
  return hwnd && ::IsWindowEnabled(hwnd) ? kStringPress : 0;
}

HRESULT CBxImageButton::AccDoDefaultAction() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  if (Toggles()) Flip();
  NotifyClicked();
  return S_OK;
}

void CBxImageButton::Flip() {
  checked_ = !checked_;
  Invalidate(TRUE);
}

void CBxImageButton::ClickedByMessage() {
  if (clickToggles_ && Toggles()) Flip();
  NotifyClicked();
}

BOOL CBxImageButton::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || defaultState_ != 1) return FALSE;
  ClickedByMessage();
  return TRUE;
}

LRESULT CBxImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT made = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (made != -1) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetButtonStyle(LOWORD(create->style));
        ZemaAssociate(hwnd, 0);
      }
      return made;
    }
    case WM_KILLFOCUS:
    case WM_ENABLE: {
      const LRESULT result = CBxPushButtonBase::WindowProc(message, wParam, lParam);
      if (::IsWindow(hwnd) && (message == WM_ENABLE || RepaintsOnFocus())) Invalidate(TRUE);
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CBxPushButtonBase::WindowProc(message, wParam, lParam);
      if (RepaintsOnFocus()) Invalidate(TRUE);
      return result;
    }
    case WM_GETDLGCODE:
      if (style_ & neverDefault_) return DLGC_BUTTON;
      return DLGC_BUTTON | (defaultState_ == 1 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
      if (style_ & neverDefault_) return 0;
      const DWORD before = defaultState_;
      defaultState_ = static_cast<DWORD>(wParam) & 0x0F;
      if (lParam) Invalidate(TRUE);
      if ((before ^ defaultState_) & BS_DEFPUSHBUTTON) {
        BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
      }
      return 0;
    }
    case BM_CLICK:
      ClickedByMessage();
      return 0;
    case WM_STYLECHANGED: {
      // A new window style whose low word the class takes becomes the
      // button style (no repaint for it); enabling or disabling repaints.
      const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && change) {
        const DWORD style = LOWORD(change->styleNew);
        if (style <= highestStyle_ && style != style_) SetButtonStyle(style);
        if ((change->styleOld ^ change->styleNew) & WS_DISABLED) Invalidate(TRUE);
      }
      break;
    }
    case BM_SETIMAGE: {
      if (wParam > 3) return 0;
      if (!LoadImage(static_cast<int>(wParam), LOWORD(lParam))) return 0;
      Invalidate(TRUE);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(hwnd, &paint)) {
        Paint(dc);
        ::EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default:
      break;
  }
  return CBxPushButtonBase::WindowProc(message, wParam, lParam);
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

BOOL BWBitmapButton10::LoadImage(int slot, WORD id) {
  if (slot < 0 || slot > 3) return FALSE;
  if (id == 0) {
    ReleaseImage(slot);
    return TRUE;
  }
  HBITMAP bitmap = LoadBitmapOf(id);
  // A bitmap that cannot be had leaves the slot as it was.
  if (!bitmap) return FALSE;
  // The resource is remembered only where the system colours reload it.
  const bool systemColours = (ButtonStyle() & kBitmapButtonSystemColours) != 0;
  SetImage(slot, bitmap, true, systemColours ? id : 0);
  return TRUE;
}

HBITMAP BWBitmapButton10::LoadBitmapOf(WORD id) const {
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
  if (!module) return nullptr;
  if (ButtonStyle() & kBitmapButtonSystemColours) {
    return core::LoadSysColorBitmapFromModule(module, MAKEINTRESOURCEA(id));
  }
  return core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(id));
}

void BWBitmapButton10::ReloadSysColorImages() {
  if (!(ButtonStyle() & kBitmapButtonSystemColours)) return;
  for (BxImageEntry& entry : images_) {
    if (entry.source == 0 || entry.source > 0xFFFF) continue;
    const WORD id = static_cast<WORD>(entry.source);
    // A failed reload keeps the bitmap the slot has.
    HBITMAP bitmap = LoadBitmapOf(id);
    if (!bitmap) continue;
    entry.Release();
    entry = {bitmap, 1u, id};
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

LRESULT BWBitmapButton10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && PaintsText() && GetSafeHwnd()) Invalidate(TRUE);
  if (message == WM_SYSCOLORCHANGE) {
    const LRESULT result = CBxImageButton::WindowProc(message, wParam, lParam);
    ReloadSysColorImages();
    return result;
  }
  return CBxImageButton::WindowProc(message, wParam, lParam);
}

// ---- the DIB button ----

BOOL BWDIBButton10::LoadImage(int slot, WORD id) {
  if (slot < 0 || slot > 3) return FALSE;
  if (id == 0) return SetImage(slot, nullptr, 0);
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
  DWORD size = 0;
  const void* packed = module ? core::GetRawResource(module, MAKEINTRESOURCEA(id),
                                                     MAKEINTRESOURCEA(kResourceTypeBitmap), &size)
                              : nullptr;
  // A packed bitmap is its header, colour table and bits; one whose header
  // asks for more than the resource holds leaves the slot as it was (the
  // button would read past the resource).
  if (!packed || !PackedImageFits(packed, size)) return FALSE;
  return SetImage(slot, static_cast<const BITMAPINFO*>(packed), size);
}

BOOL BWDIBButton10::SizeToImage(BOOL redraw) {
  const BITMAPINFO* normal = dibs_[0];
  HWND hwnd = GetSafeHwnd();
  if (!normal || !hwnd) return FALSE;
  const BITMAPINFOHEADER& header = normal->bmiHeader;
  const LONG frame = (ButtonStyle() & kDibButtonNoFrame) ? 0 : 4;
  const LONG width = (ButtonStyle() & kImageButtonMasked) ? header.biWidth / 2 : header.biWidth;
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (!redraw) flags |= SWP_NOREDRAW;
  ::SetWindowPos(hwnd, nullptr, 0, 0, width + frame, height + frame, flags);
  return TRUE;
}

bool BWDIBButton10::RepaintsOnFocus() const {
  return Pressed() || CheckedLook() || (Toggles() && Checked()) || HasImage(2);
}

// ---- the bitmap list ----

namespace {

constexpr int kBitmapCell = 32;
constexpr UINT kStringPictureName = 65464;
constexpr UINT kStringDefaultAction = 65463;
constexpr DWORD kBitmapListVersion = 0x10003;
constexpr int kEventChosen = 1;
constexpr int kEventFocus = 2;
constexpr UINT kTimers[] = {1, 2, 3, 4, 5};
constexpr UINT kAutoScrollMs = 30;

}  // namespace

BWBitmapList10::BWBitmapList10() : view_(this, items_, false) {
  view_.PictureGrid().cellWidth = kBitmapCell;
  view_.PictureGrid().cellHeight = kBitmapCell;
  view_.SetPainter(std::make_unique<CBxPictureListPainter<BWBitmapList10>>(&view_, this));
}

IMPLEMENT_DYNCREATE(CbxBitmapListItem, CbxListItem)

CbxBitmapListItem::~CbxBitmapListItem() {
  if (made) DeleteObject(made);
}

BWBitmapList10::~BWBitmapList10() {
  if (gci_) GciDestroyContext(gci_);
}

HGCI BWBitmapList10::Context() {
  if (!gci_) gci_ = BxCreateControlContext();
  return gci_;
}

std::span<const BWBitmapList10::Entry> BWBitmapList10::Numbers() {
  using C = BWBitmapList10;
  static const Entry numbers[] = {
      {2, &C::GetVScrollBar, &C::PutVScrollBar},
      {7, nullptr, nullptr, &C::CallSelected},
      {8, nullptr, nullptr, &C::CallSelect},
      {9, nullptr, nullptr, &C::CallCount},
  };
  return numbers;
}

int BWBitmapList10::AddItem(HBITMAP image, bool repaint) {
  auto item = std::make_unique<CbxBitmapListItem>();
  item->index = Count();
  item->given = image;
  items_.push_back(std::move(item));
  Added();
  if (repaint && GetSafeHwnd()) Invalidate(TRUE);
  return Count() - 1;
}

bool BWBitmapList10::AddResource(WORD id) {
  // The application's resource modules first, then the class library's
  // search: the same module a bitmap of that number loads from elsewhere.
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
  if (!module) return false;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(kResourceTypeBitmap));
  if (!found) return false;
  const void* data = LockResource(LoadResource(module, found));
  if (!data) return false;
  auto item = std::make_unique<CbxBitmapListItem>();
  item->index = Count();
  item->dib = static_cast<const BYTE*>(data);
  item->dibBytes = SizeofResource(module, found);
  items_.push_back(std::move(item));
  Added();
  return true;
}

void BWBitmapList10::Added() {
  HWND hwnd = GetSafeHwnd();
  // Creation is announced only as the user's accessibility settings allow.
  if (hwnd) RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, Count());
  // The first picture takes the focus without an event.
  if (Count() == 1 && !view_.FocusItem()) view_.SetFocusItem(nullptr, items_.front().get(), false);
  CBxPictureGrid& grid = view_.PictureGrid();
  if (grid.TopIndex() < 0) {
    grid.SetTopIndex(0);
  } else {
    grid.FillCells();
  }
  UpdateScrollBar();
  if (hwnd && grid.Visible(Count() - 1)) view_.InvalidateItemsArea();
}

HBITMAP BWBitmapList10::ImageOf(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  CbxBitmapListItem& tile = *items_[static_cast<size_t>(index)];
  if (tile.given) return tile.given;
  if (!tile.made && tile.dib) {
    // A picture of at most one pixel's width or height gets no image.
    tile.made = BxCreateImageFromDib({tile.dib, tile.dibBytes}, 0, 0, false);
  }
  return tile.made;
}

COLORREF BWBitmapList10::BackgroundColor() const {
  HWND hwnd = GetSafeHwnd();
  const bool enabled = hwnd && IsWindowEnabled(hwnd);
  return GetSysColor(enabled && !items_.empty() ? COLOR_BTNFACE : COLOR_WINDOW);
}

void BWBitmapList10::PaintCell(HDC dc, const CBxItemCell& cell) {
  if (displayOption_ & 0x8) {
    DrawButtonItem(dc, cell.rect, cell.item->index);
  } else {
    DrawItem(dc, cell.item->index);
  }
}

void BWBitmapList10::EraseRect(HDC dc, const RECT& rect) {
  HBRUSH back = CreateSolidBrush(BackgroundColor());
  FillRect(dc, &rect, back);
  DeleteObject(back);
}

void BWBitmapList10::SetDisplayOption(LONG option) {
  if (option == displayOption_) return;
  displayOption_ = option;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

CString BWBitmapList10::AccessibleName(int number) const {
  // Asked from outside the window procedure (the accessible object): the
  // control library's own resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  char16_t text[128] = {};
  LoadStringW(AfxGetResourceHandle(), kStringPictureName, text, 128);
  std::u16string name(text);
  for (char c : std::to_string(number)) name.push_back(static_cast<char16_t>(c));
  return CString(name.c_str());
}

CString BWBitmapList10::AccDefaultAction(LONG child) const {
  HWND hwnd = GetSafeHwnd();
  if (child < 1 || child > Count() || !hwnd || !::IsWindowEnabled(hwnd)) return CString();
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  char16_t text[128] = {};
  LoadStringW(AfxGetResourceHandle(), kStringDefaultAction, text, 128);
  return CString(text);
}

BxPictureListAccess BWBitmapList10::Access() const {
  BxPictureListAccess access;
  access.window = GetSafeHwnd();
  access.grid = &Grid();
  access.count = Count();
  access.focus = FocusIndex();
  access.selected = FocusIndex() >= 0;
  access.gatedByEnabled = true;
  return access;
}

LONG BWBitmapList10::AccFocus() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || ::GetFocus() != hwnd) return -1;
  return FocusIndex() + 1;
}

HRESULT BWBitmapList10::AccSelect(LONG flags, LONG child) {
  const HRESULT check = BxPictureListSelectCheck(Access(), flags, child);
  if (check != S_OK) return check;
  MoveFocus(static_cast<int>(child) - 1, true);
  return S_OK;
}

HRESULT BWBitmapList10::AccDoDefaultAction(LONG child) {
  HWND hwnd = GetSafeHwnd();
  if (child == 0 || !hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  if (child < 0 || child > Count()) return E_INVALIDARG;
  Choose();
  NotifyDoubleClick();
  return S_OK;
}

BxPictureListAccess CBxBitmapListAccessible::Access() const { return list_.Access(); }
std::u16string CBxBitmapListAccessible::ItemName(LONG child) const {
  return std::u16string(static_cast<LPCWSTR>(list_.AccessibleName(static_cast<int>(child))));
}
std::u16string CBxBitmapListAccessible::DefaultAction(LONG child) const {
  return std::u16string(static_cast<LPCWSTR>(list_.AccDefaultAction(child)));
}
LONG CBxBitmapListAccessible::Focus() const { return list_.AccFocus(); }
LONG CBxBitmapListAccessible::Selection() const { return list_.AccSelection(); }
HRESULT CBxBitmapListAccessible::Select(LONG flags, LONG child) {
  return list_.AccSelect(flags, child);
}
HRESULT CBxBitmapListAccessible::DoDefaultAction(LONG child) {
  return list_.AccDoDefaultAction(child);
}

void BWBitmapList10::NotifyDoubleClick() {
  HWND hwnd = GetSafeHwnd();
  if (HWND parent = hwnd ? ::GetParent(hwnd) : nullptr) {
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), 2),
                   reinterpret_cast<LPARAM>(hwnd));
  }
}

HRESULT BWBitmapList10::GetVScrollBar(VARIANT* value) {
  *value = BxBoolVariant(vScrollBar_);
  return S_OK;
}

HRESULT BWBitmapList10::PutVScrollBar(const VARIANT& value) {
  const bool wanted = BxVariantLong(value) != 0;
  if (wanted == vScrollBar_) return S_OK;
  vScrollBar_ = wanted;
  UpdateScrollBar();
  view_.InvalidateItemsArea();
  return S_OK;
}

HRESULT BWBitmapList10::CallSelected(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(FocusIndex() + 1);
  return S_OK;
}

HRESULT BWBitmapList10::CallSelect(const std::vector<VARIANT>& args, VARIANT*) {
  const LONG number = BxArgLong(args, 0, -2);
  // 0 clears the focus, 1..count picks an item; anything else is ignored.
  if (items_.empty() || number < 0 || number > Count()) return S_OK;
  MoveFocus(number == 0 ? -1 : static_cast<int>(number) - 1, true);
  return S_OK;
}

HRESULT BWBitmapList10::CallCount(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(Count());
  return S_OK;
}

void BWBitmapList10::MoveFocus(int to, bool events) {
  const int from = FocusIndex();
  if (to == from) return;
  const CBxPictureGrid& grid = Grid();
  if (HWND hwnd = GetSafeHwnd()) {
    for (int index : {from, to}) {
      if (!grid.Visible(index)) continue;
      const RECT cell = grid.IndexRect(index);
      ::InvalidateRect(hwnd, &cell, FALSE);
    }
  }
  view_.SetFocusItem(view_.FocusItem(), view_.Items().ItemAt(to), false);
  if (!events) return;
  const int now = FocusIndex();
  StockPart().FireEvent(kEventFocus, PTS_I4, static_cast<LONG>(now + 1));
  if (now >= 0) {
    BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), now + 1);
    BxRaiseControlEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), now + 1);
  }
}

void BWBitmapList10::UpdateScrollBar() {
  HWND hwnd = GetSafeHwnd();
  if (hwnd) view_.UpdateBar(vScrollBar_, ::IsWindowEnabled(hwnd));
}

void BWBitmapList10::Arrow(int target) {
  const CBxPictureGrid& grid = Grid();
  const int focus = FocusIndex();
  if (focus < 0 || grid.CellCount() < 1) return;
  if (!grid.Visible(focus)) {
    if (target != focus) MoveFocus(target, true);
    view_.MoveTop(grid.TopShowing(FocusIndex()), true);
    return;
  }
  if (target == focus) return;
  MoveFocus(target, true);
  if (grid.Visible(target)) return;
  // The old focus is drawn plain before its pixels move; the new one comes
  // in with the rows uncovered.
  if (HWND hwnd = GetSafeHwnd()) ::UpdateWindow(hwnd);
  view_.MoveTop(grid.TopShowing(target), true);
}

void BWBitmapList10::Choose() {
  if (FocusIndex() >= 0) {
    StockPart().FireEvent(kEventChosen, PTS_I4, static_cast<LONG>(FocusIndex() + 1));
  }
}

int BWBitmapList10::StepAbove(int index) const {
  // The row above, else the first item unless it shares the row.
  const int columns = std::max(Grid().Columns(), 1);
  if (index - columns >= 0) return index - columns;
  return Grid().Row(0) == Grid().Row(index) ? index : 0;
}

int BWBitmapList10::StepBelow(int index) const {
  const int columns = std::max(Grid().Columns(), 1);
  if (index + columns < Count()) return index + columns;
  return Grid().Row(Count() - 1) == Grid().Row(index) ? index : Count() - 1;
}

void BWBitmapList10::OnKey(UINT key) {
  const int count = Count();
  if (count == 0) return;
  const int f = FocusIndex();
  const int columns = std::max(Grid().Columns(), 1);
  switch (key) {
    case VK_RETURN:
      Choose();
      break;
    case VK_UP:
      if (f >= 0) Arrow(StepAbove(f));
      break;
    case VK_DOWN:
      if (f >= 0) Arrow(StepBelow(f));
      break;
    case VK_LEFT:
      if (f >= 0) Arrow(StepLeft(f));
      break;
    case VK_RIGHT:
      // The list is walked in order: past a row's end to the next row.
      if (f >= 0) Arrow(StepRight(f));
      break;
    case VK_HOME:
      view_.MoveTop(0, false);
      MoveFocus(0, true);
      break;
    case VK_END:
      view_.MoveTop(Grid().LastPageTopIndex(), false);
      MoveFocus(count - 1, true);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (f < 0) break;
      if (Grid().Rows() < 2) {
        OnKey(key == VK_PRIOR ? VK_UP : VK_DOWN);
        break;
      }
      const int page = (Grid().Rows() - 1) * columns;
      int target = key == VK_PRIOR ? (f < page ? f % columns : f - page) : f + page;
      if (target >= count) target = count - 1;
      MoveFocus(target, true);
      view_.MoveTop(Grid().TopShowing(target), false);
      break;
    }
    default:
      break;
  }
}

void BWBitmapList10::DrawItem(HDC dc, int index) {
  if (!Grid().Visible(index)) return;
  const RECT cell = Grid().IndexRect(index);
  const LONG l = cell.left, t = cell.top, r = cell.right, b = cell.bottom;
  const RECT inside{l + 1, t + 1, r - 1, b - 1};
  FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ kept = SelectObject(dc, light);
  MoveToEx(dc, r - 2, t, nullptr);
  LineTo(dc, l, t);
  LineTo(dc, l, b - 1);
  SelectObject(dc, dark);
  LineTo(dc, r - 1, b - 1);
  LineTo(dc, r - 1, t - 1);
  if (HBITMAP image = ImageOf(index)) {
    BITMAP info{};
    GetObjectW(image, sizeof(info), &info);
    const int x = inside.left + (inside.right - inside.left - info.bmWidth) / 2;
    const int y = inside.top + (inside.bottom - inside.top - info.bmHeight) / 2;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  }
  SelectObject(dc, kept);
  DeleteObject(light);
  DeleteObject(dark);
  if (index == FocusIndex()) {
    HWND hwnd = GetSafeHwnd();
    const bool focused = hwnd && ::GetFocus() == hwnd;
    BxPictureListOutline(Context(), dc, RECT{l + 1, t + 1, r, b}, GetSysColor(COLOR_HIGHLIGHT), 2,
                         !focused);
  }
}

void BWBitmapList10::AutoScroll(POINT point) {
  HWND hwnd = GetSafeHwnd();
  const int count = Count();
  const int focus = FocusIndex();
  if (!hwnd || Grid().CellCount() < 1 || focus < 0 || !Grid().Visible(focus)) return;
  RECT area{};
  view_.GetArea(&area);
  const bool across = point.x >= area.left && point.x < area.right;
  const bool along = point.y >= area.top && point.y < area.bottom;
  // Timers 1 to 4: up, down, left, right; inside the area and in the
  // corners none runs.
  int timer = 0, step = focus;
  if (across && point.y < area.top) {
    timer = 1;
    step = StepAbove(focus);
  } else if (across && point.y >= area.bottom) {
    timer = 2;
    step = StepBelow(focus);
  } else if (along && point.x < area.left) {
    timer = 3;
    step = StepLeft(focus);
  } else if (along && point.x >= area.right) {
    timer = 4;
    step = StepRight(focus);
  }
  for (UINT other = 1; other <= 4; ++other) {
    if (static_cast<int>(other) != timer) ::KillTimer(hwnd, other);
  }
  if (timer == 0) return;
  if (step != focus && !Grid().Visible(step)) {
    ::SetTimer(hwnd, static_cast<UINT>(timer), kAutoScrollMs, nullptr);
  } else {
    ::KillTimer(hwnd, static_cast<UINT>(timer));
  }
}

BOOL BWBitmapList10::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return FALSE;
  const MSG before = *msg;
  Choose();
  // A container that changed the message took the key.
  return std::memcmp(&before, msg, sizeof(MSG)) != 0;
}

void BWBitmapList10::DoPropExchange(CPropExchange* px) {
  // The stored properties begin with their version, as every control's do.
  DWORD version = kBitmapListVersion;
  px->ExchangeVersion(version, kBitmapListVersion, TRUE);
  // Properties of another version are laid out otherwise: none are read.
  if (px->IsLoading() && version != kBitmapListVersion) return;
  CBxBuiltInCtrl::DoPropExchange(px);
  BOOL ambient = TRUE, scrollBar = vScrollBar_;
  LONG focusWidth = 2, lostFocusWidth = 1;
  PX_Bool(px, u"Ambient", ambient, TRUE);
  PX_Long(px, u"FocusWidth", focusWidth, 2);
  PX_Long(px, u"LostFocusWidth", lostFocusWidth, 1);
  PX_Bool(px, u"VScrollBar", scrollBar, TRUE);
  if (px->IsLoading()) vScrollBar_ = scrollBar != FALSE;
}

LRESULT BWBitmapList10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      ZemaAssociate(hwnd, 0);
      StockPart().SetEventMask(kEventAllStock);
      return result;
    }
    case kAddPictures: {
      WORD first = LOWORD(wParam), last = LOWORD(lParam);
      if (first > last) std::swap(first, last);
      bool all = true;
      for (UINT id = first; id <= last; ++id) all = AddResource(static_cast<WORD>(id)) && all;
      return all ? 1 : 0;
    }
    case WM_SIZE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      view_.Relayout();
      UpdateScrollBar();
      return result;
    }
    case WM_PAINT: {
      CBxPictureGrid& grid = view_.PictureGrid();
      if (Count() > 0 && grid.CellCount() > 0 && !grid.TopItem()) grid.SetTopIndex(0);
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      // The graphics context stays attached to the paint's device context
      // for the focus frames.
      HGCI gci = Context();
      HDC attachedBefore = nullptr;
      const bool attach = gci && !GciGetDC(gci, &attachedBefore) && GciAttachDC(gci, dc);
      RECT client{};
      ::GetClientRect(hwnd, &client);
      view_.Paint(dc, client, paint.rcPaint);
      if (attach) GciDetachDC(gci);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      if (message == WM_LBUTTONDOWN) {
        tracking_ = true;
        ::SetCapture(hwnd);
      }
      if (tracking_ && (message == WM_LBUTTONDOWN || (wParam & MK_LBUTTON))) {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (message == WM_MOUSEMOVE) AutoScroll(point);
        const int hit = Grid().IndexAt(point);
        if (hit >= 0) MoveFocus(hit, true);
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      tracking_ = false;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      for (UINT timer : kTimers) ::KillTimer(hwnd, timer);
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK: {
      tracking_ = true;
      const int hit = Grid().IndexAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (hit >= 0) {
        Choose();
        NotifyDoubleClick();
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_VSCROLL:
      view_.Scroller()->VerticalCommand(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_MOUSEWHEEL:
      BxPictureListWheel(static_cast<short>(HIWORD(wParam)),
                         [this](int code) { view_.Scroller()->VerticalCommand(code, 0); });
      return 1;
    case WM_TIMER: {
      // The auto-scroll steps.
      static constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
      if (wParam >= 1 && wParam <= 4) OnKey(kKeys[wParam - 1]);
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (message == WM_KILLFOCUS) {
        tracking_ = false;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
        for (UINT timer : kTimers) ::KillTimer(hwnd, timer);
      }
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      UpdateScrollBar();
      return result;
    }
    default:
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  }
}

void BWBitmapList10::DrawButtonItem(HDC dc, const RECT& cell, int index) {
  constexpr LONG kNoImages = 0x1, kTwoState = 0x2, kStretched = 0x4;
  HWND hwnd = GetSafeHwnd();
  const bool current = index >= 0 && index == FocusIndex();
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

  HBITMAP image = ImageOf(index);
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
