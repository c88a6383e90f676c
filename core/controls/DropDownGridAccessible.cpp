#include "DropDownGridAccessible.h"

#include <algorithm>

#include "ControlHelpers.h"
#include "DropDownGrid.h"
#include "DropDownSelect.h"
#include "win/Geometry.h"

CBxDropDownGridAccessible::CBxDropDownGridAccessible(CBxDropDownGrid* grid)
    : CBxCountedAccessible(
          [grid] { return static_cast<LONG>(std::max(grid->Owner()->GetItemCount(), 0)); }),
      grid_(grid) {
  SetEnumeratesChildren(true);
}

CBxDropDownSelect* CBxDropDownGridAccessible::Picker() const { return grid_->Owner(); }

bool CBxDropDownGridAccessible::Enabled() const {
  HWND hwnd = Picker()->GetSafeHwnd();
  return hwnd && ::IsWindowEnabled(hwnd);
}

bool CBxDropDownGridAccessible::PickerFocused() const {
  HWND hwnd = Picker()->GetSafeHwnd();
  return hwnd && ::GetFocus() == hwnd;
}

RECT CBxDropDownGridAccessible::CellRect(int cell) const {
  RECT rect{};
  grid_->GetCellRect(cell, &rect);
  return rect;
}


namespace {

// The object floats over the dialog (STATE_SYSTEM_FLOATING).
constexpr LONG kStateFloating = 0x1000;

}  // namespace

HRESULT CBxDropDownGridAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = Picker()->GetItemCount();
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
  return BxAnswerText(Picker()->GridItemName(child.lVal - 1), name);
}

HRESULT CBxDropDownGridAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND grid = grid_->GetSafeHwnd();
  const bool shown = grid && ::IsWindowVisible(grid);
  const bool enabled = Enabled();
  const bool active = BxApplicationIsActive(Picker()->GetSafeHwnd());
  const LONG current = Picker()->GetCurSel() + 1;
  LONG bits = 0;
  if (IsSelfChildId(child)) {
    bits = kStateFloating;
    if (enabled && shown) {
      if (PickerFocused()) bits |= STATE_SYSTEM_FOCUSED;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    }
  } else {
    if (enabled) {
      bits |= STATE_SYSTEM_SELECTABLE;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
      if (PickerFocused() && child.lVal == current) bits |= STATE_SYSTEM_FOCUSED;
    }
    if (child.lVal == current) bits |= STATE_SYSTEM_SELECTED;
    const RECT cell = CellRect(child.lVal - 1);
    if (IsRectEmpty(&cell)) bits |= STATE_SYSTEM_INVISIBLE;
  }
  if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (!shown) bits |= STATE_SYSTEM_INVISIBLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  if (PickerFocused()) *focus = BxLongVariant(Picker()->GetCurSel() + 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  if (Picker()->GetCurSel() >= 0) *selection = BxLongVariant(Picker()->GetCurSel() + 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  return BxAnswerResourceText(kStringClick, action);
}

HRESULT CBxDropDownGridAccessible::accSelect(LONG flags, VARIANT child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  if ((flags & SELFLAG_TAKEFOCUS) && !PickerFocused()) return S_FALSE;
  Picker()->SetCurSel(child.lVal - 1, true);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                               VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxCountedAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  HWND grid = grid_->GetSafeHwnd();
  const RECT cell = CellRect(child.lVal - 1);
  if (!grid || IsRectEmpty(&cell)) return S_FALSE;
  POINT corner{cell.left, cell.top};
  ::ClientToScreen(grid, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = cell.right - cell.left;
  *height = cell.bottom - cell.top;
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG n = Picker()->GetItemCount();
  const LONG k = grid_->Columns();
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if ((direction == NAVDIR_UP || direction == NAVDIR_PREVIOUS) && grid_->IsShown()) {
      // Back to the picker's own object.
      auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
          AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
      IDispatch* object = nullptr;
      if (!fromWindow) return E_FAIL;
      const HRESULT answer = fromWindow(Picker()->GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                        IID_IDispatch, reinterpret_cast<void**>(&object));
      if (FAILED(answer) || !object) return FAILED(answer) ? answer : E_FAIL;
      end->vt = VT_DISPATCH;
      end->pdispVal = object;
      return S_OK;
    }
    if (direction == NAVDIR_FIRSTCHILD && n > 0) to = 1;
    if (direction == NAVDIR_LASTCHILD && n > 0) to = n;
  } else {
    const LONG c = start.lVal;
    switch (direction) {
      case NAVDIR_UP:
        to = c - k;
        break;
      case NAVDIR_DOWN:
        to = c + k;
        break;
      case NAVDIR_LEFT:
        to = (c - 1) % k == 0 ? 0 : c - 1;
        break;
      case NAVDIR_RIGHT:
        to = (c % k == 0 || c == n) ? 0 : c + 1;
        break;
      case NAVDIR_NEXT:
        to = c + 1;
        break;
      case NAVDIR_PREVIOUS:
        to = c - 1;
        break;
      default:
        break;
    }
  }
  if (to < 1 || to > n) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND grid = grid_->GetSafeHwnd();
  if (!grid) return S_FALSE;
  RECT window{};
  ::GetWindowRect(grid, &window);
  if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(grid, &point);
  *child = BxLongVariant(grid_->HitTest(point) + 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  // As a click on the cell: the item is taken and the grid closes.
  grid_->SetHotCell(child.lVal - 1);
  Picker()->CloseUp(child.lVal - 1, true);
  return S_OK;
}
