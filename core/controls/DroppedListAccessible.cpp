/*
 * Answers accessibility calls for a dropped list by combining what its windows report at that
 * moment with the item functions a derived class supplies. Calls that take a child validate their
 * arguments, then separate the list itself (id 0) from an item, whose 0-based index is the id less
 * one. Enabling and focus are read from the owning control's window, visibility from the list's
 * own window. No state is kept here, so successive answers follow the windows as they change.
 */
#include "DroppedListAccessible.h"

#include "ControlHelpers.h"

namespace {
// The list floats over the dialog (STATE_SYSTEM_FLOATING).
constexpr LONG kDroppedListFloating = 0x1000;
}  // namespace

// The base is given a callback instead of a number, so the count is fetched when it is asked for.
// ItemCount is pure virtual at this level, so the callback must not run before the derived object
// is constructed.
CBxDroppedListAccessible::CBxDroppedListAccessible()
    : CBxCountedAccessible([this] { return ItemCount(); }) {
  SetEnumeratesChildren(true);
}

bool CBxDroppedListAccessible::Enabled() const {
  HWND owner = OwnerWindow();
  return owner && ::IsWindowEnabled(owner);
}

bool CBxDroppedListAccessible::OwnerFocused() const {
  HWND owner = OwnerWindow();
  return owner && ::GetFocus() == owner;
}

bool CBxDroppedListAccessible::Shown() const {
  HWND list = ListWindow();
  return list && ::IsWindowVisible(list);
}

HRESULT CBxDroppedListAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = ItemCount();
  return S_OK;
}

HRESULT CBxDroppedListAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  // The name was set to null above, so a refused child leaves the caller nothing to free.
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
  return BxAnswerText(ItemName(child.lVal - 1), name);
}

HRESULT CBxDroppedListAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CBxDroppedListAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  const bool enabled = Enabled();
  const bool shown = Shown();
  const bool active = BxApplicationIsActive(OwnerWindow());
  LONG bits = 0;
  if (IsSelfChildId(child)) {
    bits = kDroppedListFloating;
    if (enabled && shown) {
      if (OwnerFocused()) bits |= STATE_SYSTEM_FOCUSED;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    }
  } else {
    // An enabled, visible current item with the owner focused and the application active gets
    // SELECTED 0x2, FOCUSED 0x4, FOCUSABLE 0x100000 and SELECTABLE 0x200000, together 0x300006.
    const bool current = child.lVal - 1 == CurrentItem();
    if (current) bits |= STATE_SYSTEM_SELECTED;
    if (enabled) {
      bits |= STATE_SYSTEM_SELECTABLE;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
      if (current && OwnerFocused()) bits |= STATE_SYSTEM_FOCUSED;
    }
    if (ItemHidden(child.lVal - 1)) bits |= STATE_SYSTEM_INVISIBLE;
  }
  if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (!shown) bits |= STATE_SYSTEM_INVISIBLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxDroppedListAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  if (!OwnerFocused()) return S_OK;
  const int current = CurrentItem();
  // Item 2 is answered as child 3. With no current item, -1 + 1 gives 0, the list itself, but just
  // for kinds that ask for it; otherwise the answer stays empty with S_OK.
  if (current >= 0 || FocusesListWithoutItem()) *focus = BxLongVariant(current + 1);
  return S_OK;
}

HRESULT CBxDroppedListAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  if (CurrentItem() >= 0) *selection = BxLongVariant(CurrentItem() + 1);
  return S_OK;
}

HRESULT CBxDroppedListAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  return BxAnswerResourceText(kStringClick, action);
}

HRESULT CBxDroppedListAccessible::accSelect(LONG flags, VARIANT child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  // Focus stays with the owner, and this call does not move it: a request for focus is refused
  // until the owner has it. A request for selection alone does not need the focus.
  if ((flags & SELFLAG_TAKEFOCUS) && !OwnerFocused()) return S_FALSE;
  TakeItem(child.lVal - 1);
  return S_OK;
}

HRESULT CBxDroppedListAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  ClickItem(child.lVal - 1);
  return S_OK;
}

// With 5 children, down from 5 and up from 1 both give 0, as do left and right; accNavigate turns
// that 0 into S_FALSE.
LONG CBxDroppedListAccessible::NavigateFromItem(LONG direction, LONG c, LONG n) const {
  if ((direction == NAVDIR_UP || direction == NAVDIR_PREVIOUS) && c > 1) return c - 1;
  if ((direction == NAVDIR_DOWN || direction == NAVDIR_NEXT) && c < n) return c + 1;
  return 0;
}

HRESULT CBxDroppedListAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG n = ItemCount();
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if ((direction == NAVDIR_UP || direction == NAVDIR_PREVIOUS) && Shown()) {
      // Back to the owner's own object.
      auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
          AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
      if (!fromWindow) return E_FAIL;
      IDispatch* object = nullptr;
      const HRESULT answer = fromWindow(OwnerWindow(), static_cast<DWORD>(OBJID_CLIENT),
                                        IID_IDispatch, reinterpret_cast<void**>(&object));
      if (FAILED(answer) || !object) return FAILED(answer) ? answer : E_FAIL;
      // The reference obtained from AccessibleObjectFromWindow passes to the caller, so it is not
      // released here.
      end->vt = VT_DISPATCH;
      end->pdispVal = object;
      return S_OK;
    }
    if (direction == NAVDIR_FIRSTCHILD && n > 0) to = 1;
    if (direction == NAVDIR_LASTCHILD && n > 0) to = n;
  } else {
    to = NavigateFromItem(direction, start.lVal, n);
  }
  // This range check also covers overrides of NavigateFromItem, so a number outside 1 to n does
  // not reach the client.
  if (to < 1 || to > n) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

// The point comes in screen coordinates. Inside the list window but on no item, -1 + 1 gives 0,
// the list itself; S_FALSE is kept for points outside the window.
HRESULT CBxDroppedListAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND list = ListWindow();
  if (!BxWindowHolds(list, x, y)) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(list, &point);
  *child = BxLongVariant(ItemAtPoint(point) + 1);
  return S_OK;
}
