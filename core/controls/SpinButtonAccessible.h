// What accessibility clients see of a spin part: a spin button with two
// push buttons, child 1 the increment button ("上") and child 2 the
// decrement button ("下"). Both are unavailable while the part is disabled
// or its host window is, invisible while the host is hidden; pressing one
// through its default action ("押す") steps as a click on it does.
#pragma once

#include "BuiltInCtrl.h"

class CBxSpinButton;

class CBxSpinButtonAccessible : public CBxCountedAccessible {
 public:
  // The texts of the string table.
  static constexpr UINT kStringUp = 65530;
  static constexpr UINT kStringDown = 65531;
  static constexpr UINT kStringPress = 65457;

  explicit CBxSpinButtonAccessible(CBxSpinButton& part);

  // The host window's client object.
  HRESULT get_accParent(IDispatch** parent) override;
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool Enabled() const;
  // The button of a child in client coordinates.
  RECT ButtonOf(LONG child) const;

  CBxSpinButton& part_;
};
