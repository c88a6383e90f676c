// What accessibility clients see of a list that a control drops down (the
// drop list of a combo or a drop-down list, the grid of a picker): a
// floating list whose children are its items (child c is item c - 1); the
// current item is the selected one and, while the owning control has the
// focus, the focused one; a click on an item is its default action
// ("クリック", string 65473). The list's own window, its owner, how items
// are named, placed, hit and taken are the kinds' own.
#pragma once

#include "BuiltInCtrl.h"

class CBxDroppedListAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringClick = 65473;

  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 protected:
  CBxDroppedListAccessible();

  // The dropped list's window and the control that owns it.
  virtual HWND ListWindow() const = 0;
  virtual HWND OwnerWindow() const = 0;
  virtual LONG ItemCount() const = 0;
  // The current item (0-based), -1 without one.
  virtual int CurrentItem() const = 0;
  virtual std::u16string ItemName(int item) const = 0;
  // Whether an item lies outside what the list shows.
  virtual bool ItemHidden(int item) const = 0;
  // The item at a point of the list's client area, -1 for none.
  virtual int ItemAtPoint(POINT point) const = 0;
  // Makes the item current (the request's checks passed).
  virtual void TakeItem(int item) = 0;
  // Takes the item as a click on it does, which closes the list.
  virtual void ClickItem(int item) = 0;
  // Navigation from child c among n children; 0 for none.
  virtual LONG NavigateFromItem(LONG direction, LONG c, LONG n) const;
  // The focus answer while the owner has the focus and no item is current:
  // empty, or the list itself.
  virtual bool FocusesListWithoutItem() const { return false; }

  bool Enabled() const;
  bool OwnerFocused() const;
  bool Shown() const;
};
