/*
 * Presents an edit control to accessibility clients as a parent with a text part and, while it is
 * shown, a spin button. The text is a simple child known by the number 1, answered for here; the
 * spin button is handed out as an object of its own. Each query reads the live control, so the set
 * of children follows the spin rectangle. Questions about the control as a whole go partly to the
 * base class.
 */
#include "ValueEditAccessible.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "BWEditValue10.h"
#include "ControlHelpers.h"
#include "SpinButtonAccessible.h"
#include "com/Bstr.h"

namespace {

constexpr LONG kValueTextChild = 1;

void SetValueChild(VARIANT* out, LONG child) {
  out->vt = VT_I4;
  out->lVal = child;
}

bool InsideValueEdit(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

bool CBxEditValueAccessible::SpinShown() const {
  RECT spin = edit_.SpinRect();
  return !IsRectEmpty(&spin);
}

// Sets the type and pointer only on success, so callers initialise the variant first and a failure
// leaves it empty.
HRESULT CBxEditValueAccessible::SpinObject(VARIANT* out) const {
  IAccessible* spin = edit_.Spin().Accessible().ClientObject();
  if (!spin) return E_OUTOFMEMORY;
  out->vt = VT_DISPATCH;
  out->pdispVal = spin;
  return S_OK;
}

RECT CBxEditValueAccessible::TextArea() const {
  RECT window{};
  ::GetWindowRect(edit_.GetSafeHwnd(), &window);
  const RECT spin = edit_.SpinRect();
  const LONG left = window.left + 3;
  const LONG top = window.top + 3;
  // Takes the spin button's width and 5 pixels of border off the window's width: a window 100 wide
  // with a spin from 82 to 97 leaves 80. Only the difference of the spin's edges counts, so its
  // client coordinates can be mixed with the window's screen coordinates.
  const LONG width = (window.right - window.left) + spin.left - spin.right - 5;
  const LONG height = (window.bottom - window.top) - 6;
  return RECT{left, top, left + width, top + height};
}

BOOL CBxEditValueAccessible::IsValidChild(const VARIANT& child) {
  // The spin button has no number here, because clients reach it through its own object.
  return IsSelfChildId(child) || (child.vt == VT_I4 && child.lVal == kValueTextChild);
}

HRESULT CBxEditValueAccessible::QueryInterface(REFIID iid, void** object) {
  if (object && iid == IID_IEnumVARIANT) {
    std::vector<VARIANT> children{BxLongVariant(kValueTextChild)};
    if (SpinShown()) {
      VARIANT spin;
      VariantInit(&spin);
      // A spin object that cannot be had is left out, and the enumeration still succeeds with the
      // text child.
      if (SUCCEEDED(SpinObject(&spin))) children.push_back(spin);
    }
    *object = CBxVariantEnum::Create(std::move(children));
    return *object ? S_OK : E_OUTOFMEMORY;
  }
  return CBxAccessible::QueryInterface(iid, object);
}

HRESULT CBxEditValueAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = SpinShown() ? 2 : 1;
  return S_OK;
}

HRESULT CBxEditValueAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // S_FALSE with a null string tells the client that neither the control nor its text has a name.
  return S_FALSE;
}

HRESULT CBxEditValueAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The control and its text child answer with the same formatted text.
  return BxAnswerText(edit_.FormattedText(), value);
}

HRESULT CBxEditValueAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (!IsSelfChildId(child)) {
    SetValueChild(role, ROLE_SYSTEM_TEXT);
    return S_OK;
  }
  return BxAnswerResourceRole(kStringRole, role);
}

HRESULT CBxEditValueAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  const HWND window = edit_.GetSafeHwnd();
  LONG bits = 0;
  if (window) {
    // A disabled window is reported as unavailable and gets neither focus bit; invisibility is
    // tested separately and can join either case.
    if (!::IsWindowEnabled(window)) {
      bits |= STATE_SYSTEM_UNAVAILABLE;
    } else {
      if (::GetFocus() == window) bits |= STATE_SYSTEM_FOCUSED;
      if (BxApplicationIsActive(window)) bits |= STATE_SYSTEM_FOCUSABLE;
    }
    if (!::IsWindowVisible(window)) bits |= STATE_SYSTEM_INVISIBLE;
  }
  SetValueChild(state, bits);
  return S_OK;
}

HRESULT CBxEditValueAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  const HWND window = edit_.GetSafeHwnd();
  if (!window || ::GetFocus() != window) return S_FALSE;
  // The edit window itself holds the focus, but the client is pointed to the text child within it.
  SetValueChild(focus, kValueTextChild);
  return S_OK;
}

HRESULT CBxEditValueAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                            VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The whole control is measured by the base class; only the text child needs the area worked out
  // here.
  if (IsSelfChildId(child)) return CBxAccessible::accLocation(left, top, width, height, child);
  if (!edit_.GetSafeHwnd()) return S_FALSE;
  const RECT area = TextArea();
  *left = area.left;
  *top = area.top;
  *width = area.right - area.left;
  *height = area.bottom - area.top;
  return S_OK;
}

HRESULT CBxEditValueAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  if (IsSelfChildId(start)) {
    // Without a spin button the text is both first and last child; with one, the last child is the
    // spin object.
    if (direction == NAVDIR_FIRSTCHILD || (direction == NAVDIR_LASTCHILD && !SpinShown())) {
      SetValueChild(end, kValueTextChild);
      return S_OK;
    }
    if (direction == NAVDIR_LASTCHILD) return SpinObject(end);
    return CBxAccessible::accNavigate(direction, start, end);
  }
  // From the text only next and right lead anywhere, and only to a shown spin button; other
  // directions answer S_FALSE with an empty variant.
  if ((direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT) && SpinShown()) {
    return SpinObject(end);
  }
  return S_FALSE;
}

HRESULT CBxEditValueAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  const HWND window = edit_.GetSafeHwnd();
  RECT frame{};
  const POINT point{x, y};
  if (!window || !::GetWindowRect(window, &frame) || !InsideValueEdit(frame, point)) return S_FALSE;
  // The text area is in screen coordinates like the point, so it is tested before the conversion
  // that the spin rectangle needs.
  if (InsideValueEdit(TextArea(), point)) {
    SetValueChild(child, kValueTextChild);
    return S_OK;
  }
  POINT client = point;
  ::ScreenToClient(window, &client);
  if (SpinShown() && InsideValueEdit(edit_.SpinRect(), client)) return SpinObject(child);
  // What remains is the border and any gap between the parts, which belong to the control itself.
  SetValueChild(child, CHILDID_SELF);
  return S_OK;
}

HRESULT CBxEditValueAccessible::put_accValue(VARIANT child, BSTR value) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Either id sets the one value the parts share, and the text goes in through the control's own
  // typing method.
  edit_.TypeText(com::BstrView(value));
  return S_OK;
}
