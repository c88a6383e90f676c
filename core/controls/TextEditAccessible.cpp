/*
 * Answers accessibility queries about a text edit from the live window and the edit's own text,
 * reached through a reference; nothing is kept between calls. The queries that take a child clear
 * their result before they check it, so a refused child leaves an empty answer behind. State,
 * location and hit test cope with an edit that has no window yet. Writing the value goes straight
 * back into the edit.
 */
#include "TextEditAccessible.h"

#include <string>

#include "BWEditText10.h"
#include "ControlHelpers.h"
#include "com/Bstr.h"
#include "win/Text.h"

HRESULT CBxTextEditAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  return S_FALSE;
}

HRESULT CBxTextEditAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  std::u16string text(edit_.Text().str());
  // A password shows as its characters, never as what was typed.
  if (const WCHAR mask = edit_.Engine().PasswordChar()) text.assign(text.size(), mask);
  return BxAnswerText(text, value);
}

HRESULT CBxTextEditAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  role->vt = VT_I4;
  role->lVal = ROLE_SYSTEM_TEXT;
  return S_OK;
}

HRESULT CBxTextEditAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  const HWND window = edit_.GetSafeHwnd();
  LONG bits = 0;
  // Without a window no bit is set and the call still succeeds with state 0.
  if (window) {
    if (!::IsWindowEnabled(window)) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!::IsWindowVisible(window)) bits |= STATE_SYSTEM_INVISIBLE;
    if (::GetFocus() == window) bits |= STATE_SYSTEM_FOCUSED;
    // Focusable follows BxApplicationIsActive alone, so a disabled edit can report unavailable and
    // focusable together.
    if (BxApplicationIsActive(window)) bits |= STATE_SYSTEM_FOCUSABLE;
  }
  state->vt = VT_I4;
  state->lVal = bits;
  return S_OK;
}

HRESULT CBxTextEditAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                           VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  RECT window{};
  // The four zeros stored above are what the caller sees with S_FALSE.
  if (!edit_.GetSafeHwnd() || !::GetWindowRect(edit_.GetSafeHwnd(), &window)) return S_FALSE;
  *left = window.left;
  *top = window.top;
  *width = window.right - window.left;
  *height = window.bottom - window.top;
  return S_OK;
}

HRESULT CBxTextEditAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  RECT window{};
  // The right and bottom edges lie outside: a window from x 10 to 110 is hit at 109 but not at
  // 110.
  if (!edit_.GetSafeHwnd() || !::GetWindowRect(edit_.GetSafeHwnd(), &window) || x < window.left ||
      x >= window.right || y < window.top || y >= window.bottom) {
    return S_FALSE;
  }
  child->vt = VT_I4;
  child->lVal = CHILDID_SELF;
  return S_OK;
}

HRESULT CBxTextEditAccessible::put_accValue(VARIANT child, BSTR value) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  const std::u16string text = win::AnsiToWideLenient(win::WideToAnsiLenient(com::BstrView(value)));
  edit_.SetText(text.c_str());
  return S_OK;
}
