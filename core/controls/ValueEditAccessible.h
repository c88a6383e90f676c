// What accessibility clients see of the value edit: the control (its role
// the text "数値入力") with child 1 its text, whose value is the number as
// shown, and, while the spin buttons are on, the spin part's own object as
// a further child. Writing a value types its digits, signs and point.
#pragma once

#include "../framework/BxAccessible.h"

class BWEditValue10;

class CBxEditValueAccessible : public CBxAccessible {
 public:
  // The texts of the string table.
  static constexpr UINT kStringRole = 65532;

  explicit CBxEditValueAccessible(BWEditValue10& edit) : edit_(edit) {}

  BOOL IsValidChild(const VARIANT& child) override;
  // With the children enumerated (IEnumVARIANT): child 1, then the spin
  // part's object while it is shown.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT put_accValue(VARIANT child, BSTR value) override;

 private:
  bool SpinShown() const;
  // The spin part's object as a VT_DISPATCH answer.
  HRESULT SpinObject(VARIANT* out) const;
  // The text area in screen coordinates.
  RECT TextArea() const;

  BWEditValue10& edit_;
};
