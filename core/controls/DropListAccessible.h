// What accessibility clients see of the open list of a combo or a
// drop-down list: a list whose children are its items in display order
// (child c is the item at position c - 1); the hot item is the selected
// one; a click on an item is its default action ("クリック", string
// 65473), which takes it and closes the list.
#pragma once

#include "BuiltInCtrl.h"

class CBxDropListWnd;

class CBxDropListAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringClick = 65473;

  explicit CBxDropListAccessible(CBxDropListWnd* list);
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
  bool OwnerFocused() const;
  bool Shown() const;
  // Makes the item hot; false when the request is refused.
  HRESULT TakeItem(LONG flags, LONG child);

  CBxDropListWnd* list_;
};
