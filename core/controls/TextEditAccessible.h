// What accessibility clients see of the built-in text edit: a text field
// without a name whose value is its text (password characters of the same
// length while a password character is set) and can be written; its place
// is the window's rectangle, and any point in the window is the field.
#pragma once

#include "../framework/BxAccessible.h"

class BWEditText10;

class CBxTextEditAccessible : public CBxAccessible {
 public:
  explicit CBxTextEditAccessible(BWEditText10& edit) : edit_(edit) {}

  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  // The text passes through the multibyte code page, as the field's
  // window text does.
  HRESULT put_accValue(VARIANT child, BSTR value) override;

 private:
  BWEditText10& edit_;
};
