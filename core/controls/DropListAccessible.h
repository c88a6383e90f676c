// What accessibility clients see of the open list of a combo or a
// drop-down list: its children are its items in display order; the hot
// item is the selected one; the default action on an item takes it and
// closes the list.
#pragma once

#include "DroppedListAccessible.h"

class CBxDropListWnd;

class CBxDropListAccessible : public CBxDroppedListAccessible {
 public:
  explicit CBxDropListAccessible(CBxDropListWnd* list) : list_(list) {}
  // The screen rectangle of the line the item would take, above or below
  // the lines shown too; zeros while the list has no lines.
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;

 protected:
  HWND ListWindow() const override;
  HWND OwnerWindow() const override;
  LONG ItemCount() const override;
  int CurrentItem() const override;
  std::u16string ItemName(int item) const override;
  bool ItemHidden(int item) const override;
  int ItemAtPoint(POINT point) const override;
  void TakeItem(int item) override;
  void ClickItem(int item) override;

 private:
  CBxDropListWnd* list_;
};
