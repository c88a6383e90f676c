// What accessibility clients see of a closed drop-down picker: a combo box
// with three children, 1 the box showing the current item, 2 the drop
// button (named "開く" or "閉じる" as the grid is closed or open, its
// default action the same) and 3 the dropped-down list; while the list is
// open, navigation leads on to the grid's own object.
#pragma once

#include "BuiltInCtrl.h"

class CBxDropDownSelect;

class CBxDropDownSelectAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringOpen = 65461;
  static constexpr UINT kStringClose = 65462;

  explicit CBxDropDownSelectAccessible(CBxDropDownSelect* select);
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool Enabled() const;
  bool Focused() const;
  // The grid's accessible object as a VT_DISPATCH.
  HRESULT GridObject(VARIANT* end) const;

  CBxDropDownSelect* select_;
};
