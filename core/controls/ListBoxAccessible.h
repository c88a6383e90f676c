// The list box's accessible object: the list itself and one child per
// item, numbered by display index + 1.
#pragma once

#include "BuiltInCtrl.h"

class BWListBox10;

class CBxListBoxAccessible : public CBxCountedAccessible {
 public:
  explicit CBxListBoxAccessible(BWListBox10* list);

  HRESULT get_accChildCount(LONG* count) override;
  // A child's name is its text as the list's LB_GETTEXT gives it.
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  // A list; its items check buttons in the check-box modes, else list
  // items.
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  // Mode 0: event 2 and a double-click notice; the check-box modes invert
  // the item's check between events 4 and 5.
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  HWND Window() const;
  BWListBox10* list_;
};
