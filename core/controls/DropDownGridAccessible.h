// What accessibility clients see of a picker's dropped-down grid: its
// children are the picker's items, laid out in the grid's columns; the
// picker's current item is the selected one; the default action on a cell
// takes it and closes the grid.
#pragma once

#include "DroppedListAccessible.h"

class CBxDropDownGrid;
class CBxDropDownSelect;

class CBxDropDownGridAccessible : public CBxDroppedListAccessible {
 public:
  explicit CBxDropDownGridAccessible(CBxDropDownGrid* grid) : grid_(grid) {}
  // The cell's screen rectangle; S_FALSE for a cell the grid does not show.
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
  // Up and down go a row, left and right stay in the row.
  LONG NavigateFromItem(LONG direction, LONG c, LONG n) const override;
  bool FocusesListWithoutItem() const override { return true; }

 private:
  CBxDropDownSelect* Picker() const;
  RECT CellRect(int cell) const;

  CBxDropDownGrid* grid_;
};
