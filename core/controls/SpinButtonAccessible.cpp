/*
 * Answers accessibility queries about a spin part from the part's current state, keeping no copy
 * of its own. Methods that take a child check the id first, then treat the part itself and its two
 * buttons differently. Child numbers follow meaning, not position: ButtonOf turns a child into the
 * first or second rectangle by orientation, and location and hit testing rely on it. Coordinates
 * are converted between screen and host client area, so those calls need an attached part and
 * answer S_FALSE without one.
 */
#include "SpinButtonAccessible.h"

#include "ControlHelpers.h"
#include "SpinButton.h"

namespace {

constexpr LONG kSpinIncrementChild = 1;
constexpr LONG kSpinDecrementChild = 2;

void SetSpinChild(VARIANT* out, LONG child) {
  out->vt = VT_I4;
  out->lVal = child;
}

bool InsideSpinPart(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// The part is held by reference and must outlive this object's use of it; its destructor
// disconnects the object.
CBxSpinButtonAccessible::CBxSpinButtonAccessible(CBxSpinButton& part)
    : CBxCountedAccessible([] { return 2; }), part_(part) {
  SetEnumeratesChildren(true);
}

bool CBxSpinButtonAccessible::Enabled() const {
  HWND host = part_.Host();
  // Both the part's own bit and the host window must be enabled; a detached part counts as
  // disabled.
  return (part_.State() & kSpinEnabled) && host && ::IsWindowEnabled(host);
}

RECT CBxSpinButtonAccessible::ButtonOf(LONG child) const {
  // The increment button is the first (upper) one of a vertical part and
  // the second (right) one of a horizontal part.
  const bool first = (child == kSpinIncrementChild) == (part_.Orientation() == 0);
  RECT button{};
  if (first) {
    part_.GetFirstRect(&button);
  } else {
    part_.GetSecondRect(&button);
  }
  return button;
}

HRESULT CBxSpinButtonAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
      AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
  // The function is looked up at run time. When it is not found, or the part has no host, the
  // answer is S_FALSE with a null parent.
  if (!fromWindow || !part_.Host()) return S_FALSE;
  return fromWindow(part_.Host(), static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                    reinterpret_cast<void**>(parent));
}

HRESULT CBxSpinButtonAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = 2;
  return S_OK;
}

HRESULT CBxSpinButtonAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The part as a whole has no name of its own; only the two buttons do.
  if (IsSelfChildId(child)) return S_FALSE;
  return BxAnswerResourceText(child.lVal == kSpinIncrementChild ? kStringUp : kStringDown, name);
}

HRESULT CBxSpinButtonAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  // The result is emptied before the child is checked, so a caller with a bad id still gets a
  // defined, empty value.
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  SetSpinChild(role, IsSelfChildId(child) ? ROLE_SYSTEM_SPINBUTTON : ROLE_SYSTEM_PUSHBUTTON);
  return S_OK;
}

HRESULT CBxSpinButtonAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The part and both buttons share one state, so the child id is checked but does not change the
  // bits.
  LONG bits = Enabled() ? 0 : STATE_SYSTEM_UNAVAILABLE;
  if (part_.Host() && !::IsWindowVisible(part_.Host())) bits |= STATE_SYSTEM_INVISIBLE;
  SetSpinChild(state, bits);
  return S_OK;
}

HRESULT CBxSpinButtonAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Only an enabled button offers an action, matching accDoDefaultAction, which refuses under the
  // same condition.
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  return BxAnswerResourceText(kStringPress, action);
}

HRESULT CBxSpinButtonAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                             VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (!part_.Host()) return S_FALSE;
  const RECT place = IsSelfChildId(child) ? part_.Rect() : ButtonOf(child.lVal);
  POINT corner{place.left, place.top};
  ::ClientToScreen(part_.Host(), &corner);
  *left = corner.x;
  *top = corner.y;
  *width = place.right - place.left;
  *height = place.bottom - place.top;
  return S_OK;
}

// `to` stays 0 when the direction leads nowhere, which gives S_FALSE and an empty result. In a
// horizontal part the increment button is on the right, so NAVDIR_LEFT goes from child 1 to child
// 2 and NAVDIR_RIGHT goes back. Next and previous follow the child numbers in either orientation.
HRESULT CBxSpinButtonAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const bool vertical = part_.Orientation() == 0;
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if (direction == NAVDIR_FIRSTCHILD) to = kSpinIncrementChild;
    if (direction == NAVDIR_LASTCHILD) to = kSpinDecrementChild;
  } else if (start.lVal == kSpinIncrementChild) {
    if (direction == NAVDIR_NEXT || direction == (vertical ? NAVDIR_DOWN : NAVDIR_LEFT)) {
      to = kSpinDecrementChild;
    }
  } else if (direction == NAVDIR_PREVIOUS || direction == (vertical ? NAVDIR_UP : NAVDIR_RIGHT)) {
    to = kSpinIncrementChild;
  }
  if (to == 0) return S_FALSE;
  SetSpinChild(end, to);
  return S_OK;
}

HRESULT CBxSpinButtonAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  if (!part_.Host()) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(part_.Host(), &point);
  // A point outside the part is no error: the answer is S_FALSE with an empty variant.
  if (!InsideSpinPart(part_.Rect(), point)) return S_FALSE;
  if (InsideSpinPart(ButtonOf(kSpinIncrementChild), point)) {
    SetSpinChild(child, kSpinIncrementChild);
  } else if (InsideSpinPart(ButtonOf(kSpinDecrementChild), point)) {
    SetSpinChild(child, kSpinDecrementChild);
  } else {
    SetSpinChild(child, CHILDID_SELF);
  }
  return S_OK;
}

// Reports to the host directly, without OnButtonDown: the button is not drawn pressed, the mouse
// is not captured and no timer starts, so one call makes one step.
HRESULT CBxSpinButtonAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  // A press and its release: a host that reports its changes at the end
  // of a press hears of this one too.
  part_.Report(child.lVal == kSpinIncrementChild ? kSpinCodeUp : kSpinCodeDown);
  part_.Report(kSpinCodeEnd);
  return S_OK;
}
