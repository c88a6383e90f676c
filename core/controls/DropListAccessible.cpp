#include "DropListAccessible.h"

#include <algorithm>

#include "ControlHelpers.h"
#include "DropDownCtrl.h"
#include "win/Geometry.h"

namespace {
// The list floats over the dialog (STATE_SYSTEM_FLOATING).
constexpr LONG kDropListFloating = 0x1000;
}  // namespace

CBxDropListAccessible::CBxDropListAccessible(CBxDropListWnd* list)
    : CBxCountedAccessible([list] { return static_cast<LONG>(list->GetCount()); }), list_(list) {
  SetEnumeratesChildren(true);
}

bool CBxDropListAccessible::Enabled() const {
  HWND owner = list_->OwnerWindow();
  return owner && ::IsWindowEnabled(owner);
}

bool CBxDropListAccessible::OwnerFocused() const {
  HWND owner = list_->OwnerWindow();
  return owner && ::GetFocus() == owner;
}

bool CBxDropListAccessible::Shown() const { return list_->IsShown(); }

HRESULT CBxDropListAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = list_->GetCount();
  return S_OK;
}

HRESULT CBxDropListAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
  const CbxDropListTextItem* item = list_->View().ItemAt(child.lVal - 1);
  return BxAnswerText(item ? item->TextOrEmpty() : std::u16string(), name);
}

HRESULT CBxDropListAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CBxDropListAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  const bool enabled = Enabled();
  const bool shown = Shown();
  const bool active = BxApplicationIsActive(list_->OwnerWindow());
  LONG bits = 0;
  if (IsSelfChildId(child)) {
    bits = kDropListFloating;
    if (enabled && shown) {
      if (OwnerFocused()) bits |= STATE_SYSTEM_FOCUSED;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    }
  } else {
    const bool hot = child.lVal - 1 == list_->GetCurrentIndex();
    if (hot) bits |= STATE_SYSTEM_SELECTED;
    if (enabled) {
      bits |= STATE_SYSTEM_SELECTABLE;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
      if (hot && OwnerFocused()) bits |= STATE_SYSTEM_FOCUSED;
    }
    if (shown && !list_->View().Visible(list_->View().ItemAt(child.lVal - 1))) {
      bits |= STATE_SYSTEM_INVISIBLE;
    }
  }
  if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (!shown) bits |= STATE_SYSTEM_INVISIBLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxDropListAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  if (OwnerFocused() && list_->GetCurrentIndex() >= 0) {
    *focus = BxLongVariant(list_->GetCurrentIndex() + 1);
  }
  return S_OK;
}

HRESULT CBxDropListAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  if (list_->GetCurrentIndex() >= 0) *selection = BxLongVariant(list_->GetCurrentIndex() + 1);
  return S_OK;
}

HRESULT CBxDropListAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  return BxAnswerResourceText(kStringClick, action);
}

HRESULT CBxDropListAccessible::TakeItem(LONG flags, LONG child) {
  if (!Enabled()) return S_FALSE;
  if ((flags & SELFLAG_TAKEFOCUS) && !OwnerFocused()) return S_FALSE;
  CBxDropListView& view = list_->View();
  CbxDropListTextItem* hot = list_->GetCurrentIndex() < 0 ? nullptr : view.Hot();
  view.SetFocusItem(hot, view.ItemAt(child - 1), true);
  return S_OK;
}

HRESULT CBxDropListAccessible::accSelect(LONG flags, VARIANT child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return S_FALSE;
  return TakeItem(flags, child.lVal);
}

HRESULT CBxDropListAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  CbxDropListTextItem* old = list_->View().Hot();
  const HRESULT taken = TakeItem(SELFLAG_TAKESELECTION, child.lVal);
  if (taken != S_OK) return taken;
  // As a release on the item: it is taken and the list closes.
  list_->ReleaseEvent(old, list_->View().ItemAt(child.lVal - 1), 1);
  return S_OK;
}

HRESULT CBxDropListAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                           VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxCountedAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  HWND hwnd = list_->GetSafeHwnd();
  const CBxDropListView& view = list_->View();
  const auto& cells = view.ItemList()->Entries();
  if (!hwnd || cells.empty()) return S_OK;
  // The line the item would take, above or below the lines shown too.
  const RECT first = cells.front().rect;
  const int line = first.bottom - first.top;
  POINT corner{first.left, first.top + (child.lVal - 1 - std::max(view.TopIndex(), 0)) * line};
  ::ClientToScreen(hwnd, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = first.right - first.left;
  *height = line;
  return S_OK;
}

HRESULT CBxDropListAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG n = list_->GetCount();
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if ((direction == NAVDIR_UP || direction == NAVDIR_PREVIOUS) && Shown()) {
      // Back to the owner's own object.
      auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
          AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
      if (!fromWindow) return E_FAIL;
      IDispatch* object = nullptr;
      const HRESULT answer = fromWindow(list_->OwnerWindow(), static_cast<DWORD>(OBJID_CLIENT),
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
    if ((direction == NAVDIR_UP || direction == NAVDIR_PREVIOUS) && c > 1) to = c - 1;
    if ((direction == NAVDIR_DOWN || direction == NAVDIR_NEXT) && c < n) to = c + 1;
  }
  if (to < 1 || to > n) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxDropListAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND hwnd = list_->GetSafeHwnd();
  if (!hwnd) return S_FALSE;
  RECT window{};
  ::GetWindowRect(hwnd, &window);
  if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(hwnd, &point);
  const ItemViewItemList::Entry* cell = list_->View().ItemList()->HitTest(point);
  const int position = cell && cell->item ? list_->View().IndexOf(cell->item) : -1;
  *child = BxLongVariant(position + 1);
  return S_OK;
}
