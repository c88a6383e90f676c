/*
 * Answers accessibility queries and commands for a list box by reading the live list and its item
 * view, with no copy of item state kept here. Child ids count from 1 and 0 stands for the list
 * itself, while the view's indexes count from 0, so ids are shifted by one in both directions.
 * Item text and rectangles come from list box messages sent to the window; states, selection and
 * hit tests come from the view. Arguments are checked before the window or the item is consulted,
 * so a bad child id gives E_INVALIDARG and an item that cannot be found gives S_FALSE.
 */
#include "ListBoxAccessible.h"

#include <string>
#include <vector>

#include "../framework/BxVariantEnum.h"
#include "BWListBox10.h"
#include "ControlHelpers.h"
#include "bwmisc32/MiscString.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Window.h"

namespace {

constexpr UINT kStringSelect = 65458;
constexpr UINT kStringDeselect = 65459;
constexpr UINT kStringDoubleClick = 65463;
constexpr LONG kStateMultiSelectable = 0x1000000;

// Reads lVal without checking the variant's type, so callers pass the child through IsValidChild
// first. Subtracting 1 gives an item index only once the self id is ruled out: child 3 is index 2,
// but self would become -1.
LONG ChildId(const VARIANT& child) { return IsSelfChildId(child) ? 0 : child.lVal; }

}  // namespace

// The base gets a function rather than a number, so the count can follow items added or removed
// later. The list is held by plain pointer and not owned; it has to outlive every call made here.
CBxListBoxAccessible::CBxListBoxAccessible(BWListBox10* list)
    : CBxCountedAccessible([list] { return static_cast<LONG>(list->Count()); }), list_(list) {
  SetEnumeratesChildren(true);
}

HWND CBxListBoxAccessible::Window() const { return list_->GetSafeHwnd(); }

HRESULT CBxListBoxAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = list_->Count();
  return S_OK;
}

HRESULT CBxListBoxAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::get_accName(child, name);
  HWND hwnd = Window();
  const WPARAM index = static_cast<WPARAM>(ChildId(child) - 1);
  // Without a window the length becomes LB_ERR, so this case and a refused index both leave
  // through the S_FALSE below with a null name.
  const LRESULT length = hwnd ? ::SendMessageW(hwnd, LB_GETTEXTLEN, index, 0) : LB_ERR;
  if (length < 0) return S_FALSE;
  // One byte more than the reported length, for the terminator that LB_GETTEXT writes.
  std::string narrow(static_cast<size_t>(length) + 1, '\0');
  ::SendMessageW(hwnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(narrow.data()));
  const int units = MiscMultiByteToWide(narrow.c_str(), -1, nullptr, 0);
  // The converted count includes the terminator, which the resize drops: "abc" gives 4 units and
  // ends as 3. A failed conversion gives 0 units; the minimum of 1 keeps the size from wrapping
  // below zero and leaves an empty name.
  std::u16string wide(static_cast<size_t>(std::max(units, 1)), u'\0');
  if (units > 0) MiscMultiByteToWide(narrow.c_str(), -1, wide.data(), units);
  wide.resize(wide.size() - 1);
  return BxAnswerText(wide, name);
}

HRESULT CBxListBoxAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    *role = BxLongVariant(ROLE_SYSTEM_LIST);
  } else {
    *role = BxLongVariant(list_->View().CheckBoxMode() ? ROLE_SYSTEM_CHECKBUTTON
                                                       : ROLE_SYSTEM_LISTITEM);
  }
  return S_OK;
}

HRESULT CBxListBoxAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND hwnd = Window();
  const bool enabled = hwnd && ::IsWindowEnabled(hwnd);
  const bool visible = hwnd && ::IsWindowVisible(hwnd);
  const bool focused = hwnd && ::GetFocus() == hwnd;
  // GetActiveWindow sees only windows of the calling thread, so nothing is reported focusable
  // while another application is active.
  const bool active = ::GetActiveWindow() != nullptr;
  LONG bits = 0;
  if (IsSelfChildId(child)) {
    if (focused) bits |= STATE_SYSTEM_FOCUSED;
    if (enabled && active) bits |= STATE_SYSTEM_FOCUSABLE;
    if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!visible) bits |= STATE_SYSTEM_INVISIBLE;
    *state = BxLongVariant(bits);
    return S_OK;
  }
  CBxListBoxItemView& view = list_->View();
  CBxListBoxItem* item = view.ItemAt(ChildId(child) - 1);
  if (!item) return S_FALSE;
  // A disabled item, or any item of a disabled list, gets none of the selectable, focusable,
  // focused or selected bits, even if the view still counts it as selected.
  if (enabled && item->Enabled()) {
    bits |= STATE_SYSTEM_SELECTABLE;
    if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    if (focused && item == view.Focus()) bits |= STATE_SYSTEM_FOCUSED;
    if (view.Extended()) {
      bits |= kStateMultiSelectable;
      if (item->Selected()) bits |= STATE_SYSTEM_SELECTED;
    } else if (item == view.Focus() && view.SingleSelected()) {
      bits |= STATE_SYSTEM_SELECTED;
    }
  }
  if (!item->Enabled() || !enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (item->Checked() && view.CheckBoxMode()) bits |= STATE_SYSTEM_CHECKED;
  if (!visible || !view.Visible(item)) bits |= STATE_SYSTEM_INVISIBLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxListBoxAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  HWND hwnd = Window();
  if (hwnd && ::GetFocus() == hwnd) {
    // A focused list without a focus item answers 0, the list itself; without the keyboard focus
    // the answer stays VT_EMPTY, still with S_OK.
    CBxListBoxItem* item = list_->View().Focus();
    *focus = BxLongVariant(item ? list_->View().IndexOf(item) + 1 : 0);
  }
  return S_OK;
}

HRESULT CBxListBoxAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  CBxListBoxItemView& view = list_->View();
  // Only two or more selected items need an enumerator; one or none falls through to the plain
  // child id below.
  if (view.Extended() && view.Selection().size() > 1) {
    std::vector<VARIANT> children;
    for (const CBxListBoxItem* item : view.Selection()) {
      children.push_back(BxLongVariant(view.IndexOf(item) + 1));
    }
    IEnumVARIANT* items = CBxVariantEnum::Create(std::move(children));
    if (!items) return E_OUTOFMEMORY;
    selection->vt = VT_UNKNOWN;
    // The new enumerator's reference passes to the caller, who releases it by clearing the
    // variant.
    selection->punkVal = items;
    return S_OK;
  }
  // ListIndex already counts from 1, so it serves as a child id unshifted; 0 means no current item
  // and leaves the variant empty.
  const LONG current = list_->ListIndex();
  if (current != 0) *selection = BxLongVariant(current);
  return S_OK;
}

HRESULT CBxListBoxAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return S_FALSE;
  CBxListBoxItemView& view = list_->View();
  CBxListBoxItem* item = view.ItemAt(ChildId(child) - 1);
  if (!item) return S_FALSE;
  UINT id = kStringDoubleClick;
  // The action names what a click would do next, so a checked item offers the deselect text.
  // accDoDefaultAction splits on the same mode.
  if (view.CheckBoxMode()) id = item->Checked() ? kStringDeselect : kStringSelect;
  return BxAnswerResourceText(id, action);
}

HRESULT CBxListBoxAccessible::accSelect(LONG flags, VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  CBxListBoxItemView& view = list_->View();
  const bool take = (flags & SELFLAG_TAKESELECTION) != 0;
  // Taking the selection replaces it, which contradicts extending, adding or removing; such mixes
  // are refused before anything changes.
  if (take &&
      (flags & (SELFLAG_EXTENDSELECTION | SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION))) {
    return E_INVALIDARG;
  }
  if ((flags & SELFLAG_ADDSELECTION) && (flags & SELFLAG_REMOVESELECTION)) return E_INVALIDARG;
  if (!view.Extended() && !(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) {
    return E_INVALIDARG;
  }
  HWND hwnd = Window();
  if (IsSelfChildId(child) || !hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  // Moves the focus between items only: the keyboard focus is not pulled to the list from another
  // window.
  if ((flags & SELFLAG_TAKEFOCUS) && ::GetFocus() != hwnd) return S_FALSE;
  CBxListBoxItem* item = view.ItemAt(ChildId(child) - 1);
  if (!item || !item->Enabled()) return S_FALSE;
  // A single-selection list has one current item, so taking focus and taking selection come to the
  // same step.
  if (!view.Extended()) {
    list_->MakeCurrent(item);
    view.EnsureFocusVisible();
    return S_OK;
  }
  // The focus moves before the selection flags are applied, so those steps already see the new
  // focus item.
  if (flags & SELFLAG_TAKEFOCUS) {
    view.SetFocusItem(view.Focus(), item, true);
    view.EnsureFocusVisible();
  }
  if (take) {
    view.ClearSelection();
    view.Select(item);
  }
  if (flags & SELFLAG_ADDSELECTION) view.Select(item);
  if (flags & SELFLAG_REMOVESELECTION) view.Deselect(item);
  if (flags & SELFLAG_EXTENDSELECTION) view.ExtendSelectionTo(item);
  return S_OK;
}

HRESULT CBxListBoxAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::accLocation(left, top, width, height, child);
  HWND hwnd = Window();
  RECT rect{};
  // The rectangle arrives in client coordinates; only its corner needs converting, as width and
  // height are the same on screen.
  if (!hwnd || ::SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(ChildId(child) - 1),
                              reinterpret_cast<LPARAM>(&rect)) == LB_ERR) {
    return S_FALSE;
  }
  POINT corner{rect.left, rect.top};
  ::ClientToScreen(hwnd, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

HRESULT CBxListBoxAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end) return E_INVALIDARG;
  VariantInit(end);
  if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD || !IsValidChild(start)) {
    return E_INVALIDARG;
  }
  const LONG count = list_->Count();
  // At least 1, because the column tests below divide by it.
  const LONG columns = std::max(1, list_->View().Columns());
  const LONG n = ChildId(start);
  LONG to = 0;
  if (n == 0) {
    if (count > 0 && direction == NAVDIR_FIRSTCHILD) to = 1;
    if (count > 0 && direction == NAVDIR_LASTCHILD) to = count;
  } else {
    switch (direction) {
      case NAVDIR_UP:
        // Items run row by row. With 10 items in 4 columns, up from 7 gives 3, while down would be
        // 11, past the count, and gives 0 for no neighbour.
        to = n - columns >= 1 ? n - columns : 0;
        break;
      case NAVDIR_DOWN:
        to = n + columns <= count ? n + columns : 0;
        break;
      case NAVDIR_LEFT:
        // Left and right stop at the row's edge: in 4 columns, 5 has no left neighbour and 8 no
        // right one. Next and previous below do cross rows.
        to = (n - 1) % columns == 0 ? 0 : n - 1;
        break;
      case NAVDIR_RIGHT:
        to = n % columns == 0 || n >= count ? 0 : n + 1;
        break;
      case NAVDIR_NEXT:
        to = n < count ? n + 1 : 0;
        break;
      case NAVDIR_PREVIOUS:
        to = n >= 2 ? n - 1 : 0;
        break;
      default:
        break;
    }
  }
  if (to == 0) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxListBoxAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND hwnd = Window();
  if (!hwnd) return S_FALSE;
  RECT window{};
  ::GetWindowRect(hwnd, &window);
  const POINT screen{x, y};
  if (!::PtInRect(&window, screen)) return S_FALSE;
  POINT point = screen;
  ::ScreenToClient(hwnd, &point);
  // The scroll bars are windows of their own: the shared answer.
  if (::ChildWindowFromPoint(hwnd, point) != hwnd) {
    return CBxCountedAccessible::accHitTest(x, y, child);
  }
  // A point on no item still hits the control, so it answers 0 for the list rather than S_FALSE.
  const auto* cell = list_->View().Grid()->HitTest(point);
  *child = BxLongVariant(cell && cell->item ? list_->View().IndexOf(cell->item) + 1 : 0);
  return S_OK;
}

HRESULT CBxListBoxAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND hwnd = Window();
  if (IsSelfChildId(child) || !hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  CBxListBoxItemView& view = list_->View();
  CBxListBoxItem* item = view.ItemAt(ChildId(child) - 1);
  if (!item) return S_FALSE;
  // A handler may close the dialog, and the list with this object: nothing
  // of either is touched after an event that did.
  if (!view.CheckBoxMode()) {
    if (list_->FireChosen()) list_->SendDoubleClick();
    return S_OK;
  }
  view.ToggleCheck(item);
  return S_OK;
}
