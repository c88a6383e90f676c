// What accessibility clients see of a picker's dropped-down grid: a list
// with one list item an item of the picker (child c is item c - 1), whose
// states, focus and selection follow the picker's current item; a click
// on a cell is its default action ("クリック", string 65473).
#pragma once

#include "BuiltInCtrl.h"

class CBxDropDownGrid;
class CBxDropDownSelect;

class CBxDropDownGridAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringClick = 65473;

  explicit CBxDropDownGridAccessible(CBxDropDownGrid* grid);
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool Enabled() const;
  bool PickerFocused() const;
  CBxDropDownSelect* Picker() const;
  RECT CellRect(int cell) const;

  CBxDropDownGrid* grid_;
};
