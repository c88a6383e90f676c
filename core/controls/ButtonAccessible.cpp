/*
 * Answers the accessibility queries of a control that is a single element: each query checks its
 * pointer and child id first and then passes the question to the control behind answers_. The free
 * function derives the shared state bits from the window.
 */
#include "ButtonAccessible.h"

#include "BuiltInCtrl.h"
#include "ControlHelpers.h"
#include "win/Window.h"

HRESULT CBxButtonAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  // The result is emptied before the child is checked, so a refused child still leaves the caller
  // a defined VARIANT.
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(answers_.AccRole());
  return S_OK;
}

HRESULT CBxButtonAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *state = BxLongVariant(answers_.AccState());
  return S_OK;
}

HRESULT CBxButtonAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  const UINT text = answers_.AccDefaultActionText();
  if (text == 0) return S_FALSE;
  return BxAnswerResourceText(text, action);
}

HRESULT CBxButtonAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  return answers_.AccDoDefaultAction();
}

LONG BxButtonWindowState(HWND window) {
  if (!window) return 0;
  LONG bits = 0;
  if (::GetFocus() == window) bits |= STATE_SYSTEM_FOCUSED;
  // A disabled window is reported unavailable and not focusable, whichever program is active.
  if (!::IsWindowEnabled(window)) {
    bits |= STATE_SYSTEM_UNAVAILABLE;
  } else if (BxApplicationIsActive(window)) {
    bits |= STATE_SYSTEM_FOCUSABLE;
  }
  if (!::IsWindowVisible(window)) bits |= STATE_SYSTEM_INVISIBLE;
  return bits;
}
