/*
 * Describes a combo-like control to accessibility clients as one object with three numbered
 * children: 1 the field, 2 the drop button, 3 the list, with the control itself as 0. Answers are
 * worked out at the time of the call from what select_ reports, so no state has to be kept in
 * step. Only the button has a default action, which opens or closes the list. While the list is
 * open, navigation can lead out of this object to the one of the list's own window.
 */
#include "DropDownSelectAccessible.h"

#include "ControlHelpers.h"
#include "win/Geometry.h"

namespace {

// The list floats over the dialog (STATE_SYSTEM_FLOATING).
constexpr LONG kListFloats = 0x1000;

}  // namespace

// The pointer is kept without ownership, so the control must outlive its use here.
CBxDropDownSelectAccessible::CBxDropDownSelectAccessible(CBxComboLikeParts* select)
    : CBxCountedAccessible([] { return LONG{3}; }), select_(select) {
  SetEnumeratesChildren(true);
}

HRESULT CBxDropDownSelectAccessible::get_accChildCount(LONG* count) {
  // The list is counted while closed as well; its state then says invisible.
  if (!count) return E_INVALIDARG;
  *count = 3;
  return S_OK;
}

bool CBxDropDownSelectAccessible::Enabled() const {
  HWND hwnd = select_->PartsWindow();
  return hwnd && ::IsWindowEnabled(hwnd);
}

bool CBxDropDownSelectAccessible::Focused() const {
  HWND hwnd = select_->PartsWindow();
  // GetFocus returns null when no window of this thread has the focus, which a missing window
  // would otherwise match.
  return hwnd && ::GetFocus() == hwnd;
}

HRESULT CBxDropDownSelectAccessible::GridObject(VARIANT* end) const {
  auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
      AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
  HWND grid = select_->DroppedWindow();
  if (!fromWindow || !grid) return E_FAIL;
  IDispatch* object = nullptr;
  const HRESULT answer = fromWindow(grid, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                    reinterpret_cast<void**>(&object));
  // A success without an object becomes E_FAIL, so that callers never get an empty dispatch
  // pointer with S_OK.
  if (FAILED(answer) || !object) return FAILED(answer) ? answer : E_FAIL;
  end->vt = VT_DISPATCH;
  // The reference obtained above passes to the caller, who gives it back by clearing the variant.
  end->pdispVal = object;
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || child.lVal != 2) {
    return CBxCountedAccessible::get_accName(child, name);
  }
  // The button is named after what pressing it would do: close while the list is open, open while
  // it is closed.
  const HRESULT answer =
      BxAnswerResourceText(select_->PartsDropped() ? kStringClose : kStringOpen, name);
  return answer == S_FALSE ? E_OUTOFMEMORY : answer;
}

HRESULT CBxDropDownSelectAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (!IsSelfChildId(child) && child.lVal != 1) return S_FALSE;
  const std::u16string text = select_->FieldValue();
  *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // An empty text still gives a non-null string, so null can only mean that memory ran out.
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBxDropDownSelectAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Indexed by the child's number, with 0 for the control; the check above must come first to keep
  // the index within the four entries.
  const LONG roles[] = {ROLE_SYSTEM_COMBOBOX, select_->FieldRole(), ROLE_SYSTEM_PUSHBUTTON,
                        ROLE_SYSTEM_LIST};
  *role = BxLongVariant(roles[IsSelfChildId(child) ? 0 : child.lVal]);
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND hwnd = select_->PartsWindow();
  const bool enabled = Enabled();
  const bool visible = hwnd && ::IsWindowVisible(hwnd);
  const bool active = BxApplicationIsActive(hwnd);
  LONG bits = 0;
  const LONG which = IsSelfChildId(child) ? 0 : child.lVal;
  if (which == 3) {
    bits = kListFloats;
    // A disabled control's list is reported unavailable whether open or closed, and invisible is
    // then not added.
    if (!enabled) {
      bits |= STATE_SYSTEM_UNAVAILABLE;
    } else if (select_->PartsDropped()) {
      // The focus is asked of the control's window, not the list's, so an open list and the field
      // can both report it.
      if (Focused()) bits |= STATE_SYSTEM_FOCUSED;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    } else {
      bits |= STATE_SYSTEM_INVISIBLE;
    }
  } else if (which == 2) {
    if (enabled && select_->ButtonShownPressed()) bits |= STATE_SYSTEM_PRESSED;
    if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!visible) bits |= STATE_SYSTEM_INVISIBLE;
  } else {
    if (enabled) {
      if (Focused()) bits |= STATE_SYSTEM_FOCUSED;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    } else {
      bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    if (!visible) bits |= STATE_SYSTEM_INVISIBLE;
  }
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  // Without the focus the variant stays empty, and the answer is still S_OK.
  if (Focused()) *focus = BxLongVariant(select_->FocusChild());
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || child.lVal != 2 || !Enabled()) return S_FALSE;
  // The button's name already says what a press does, so it serves as the action's text too.
  return get_accName(child, action);
}

HRESULT CBxDropDownSelectAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                                 VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxCountedAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  // The list gets an empty rectangle here, even while it is open.
  if (child.lVal == 3) return S_OK;
  RECT part = child.lVal == 1 ? select_->FieldPartRect() : select_->ButtonPartRect();
  HWND hwnd = select_->PartsWindow();
  if (!hwnd || IsRectEmpty(&part)) return S_OK;
  // Only the corner is converted to the screen; the size comes from the client rectangle. A field
  // from 0 to 83 whose corner lies at 200 gives left 200 and width 83.
  POINT corner{part.left, part.top};
  ::ClientToScreen(hwnd, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = part.right - part.left;
  *height = part.bottom - part.top;
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const bool open = select_->PartsDropped();
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if (direction == NAVDIR_FIRSTCHILD) to = 1;
    if (direction == NAVDIR_LASTCHILD) {
      // The last child is the list's own object while open, and the button, 2, while closed.
      if (open) return GridObject(end);
      to = 2;
    }
  } else {
    const LONG c = start.lVal;
    // Asked before the moves between siblings, so it overrides them: a control that answers true
    // for left sends Left from the button to the open list instead of the field.
    if (open && select_->NavigatesToDropped(direction, c)) return GridObject(end);
    if ((direction == NAVDIR_LEFT || direction == NAVDIR_PREVIOUS) && c == 2) to = 1;
    if ((direction == NAVDIR_RIGHT || direction == NAVDIR_NEXT) && c == 1) to = 2;
  }
  // No neighbour in that direction; the variant stays empty.
  if (to == 0) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND hwnd = select_->PartsWindow();
  if (!BxWindowHolds(hwnd, x, y)) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(hwnd, &point);
  const RECT box = select_->FieldPartRect();
  const RECT button = select_->ButtonPartRect();
  // Stands for points within the window but in neither part; the list, 3, is never the answer.
  LONG hit = CHILDID_SELF;
  if (PtInRect(&box, point)) {
    hit = 1;
  } else if (PtInRect(&button, point)) {
    hit = 2;
  }
  *child = BxLongVariant(hit);
  return S_OK;
}

HRESULT CBxDropDownSelectAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The same conditions as in get_accDefaultAction, so the two must change together: an action is
  // offered exactly when it can be carried out.
  if (IsSelfChildId(child) || child.lVal != 2 || !Enabled()) return S_FALSE;
  select_->ToggleDropped();
  return S_OK;
}
