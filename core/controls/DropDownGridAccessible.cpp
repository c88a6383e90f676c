/*
 * Answers accessibility queries about a dropped-down grid from live objects, with no copy of its
 * own. The grid supplies the window, the columns and the cell geometry; the picker that owns it
 * supplies the item count, names and selection, and carries out choices. Child ids start at 1,
 * while items and cells start at 0.
 */
#include "DropDownGridAccessible.h"

#include <algorithm>

#include "DropDownGrid.h"
#include "DropDownSelect.h"
#include "win/Geometry.h"

CBxDropDownSelect* CBxDropDownGridAccessible::Picker() const { return grid_->Owner(); }

HWND CBxDropDownGridAccessible::ListWindow() const { return grid_->GetSafeHwnd(); }
HWND CBxDropDownGridAccessible::OwnerWindow() const { return Picker()->GetSafeHwnd(); }

LONG CBxDropDownGridAccessible::ItemCount() const {
  return static_cast<LONG>(std::max(Picker()->GetItemCount(), 0));
}

int CBxDropDownGridAccessible::CurrentItem() const { return Picker()->GetCurSel(); }

std::u16string CBxDropDownGridAccessible::ItemName(int item) const {
  return Picker()->GridItemName(item);
}

RECT CBxDropDownGridAccessible::CellRect(int cell) const {
  RECT rect{};
  grid_->GetCellRect(cell, &rect);
  return rect;
}

// An item counts as hidden when the grid hands back an empty rectangle for its cell, as it does
// while the grid is not shown.
bool CBxDropDownGridAccessible::ItemHidden(int item) const {
  const RECT cell = CellRect(item);
  return IsRectEmpty(&cell);
}

int CBxDropDownGridAccessible::ItemAtPoint(POINT point) const { return grid_->HitTest(point); }

void CBxDropDownGridAccessible::TakeItem(int item) { Picker()->SetCurSel(item, true); }

void CBxDropDownGridAccessible::ClickItem(int item) {
  // As a click on the cell: the item is taken and the grid closes.
  grid_->SetHotCell(item);
  Picker()->CloseUp(item, true);
}

// Works on child ids, with 0 for no neighbour sideways. With 8 columns, left from 9 and right from
// 8 both give 0, because each would leave its row; down from 3 gives 11.
LONG CBxDropDownGridAccessible::NavigateFromItem(LONG direction, LONG c, LONG n) const {
  const LONG k = grid_->Columns();
  switch (direction) {
    case NAVDIR_UP:
      return c - k;
    case NAVDIR_DOWN:
      return c + k;
    case NAVDIR_LEFT:
      return (c - 1) % k == 0 ? 0 : c - 1;
    case NAVDIR_RIGHT:
      return (c % k == 0 || c == n) ? 0 : c + 1;
    case NAVDIR_NEXT:
      return c + 1;
    case NAVDIR_PREVIOUS:
      return c - 1;
    default:
      return 0;
  }
}

HRESULT CBxDropDownGridAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                               VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxDroppedListAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  HWND grid = grid_->GetSafeHwnd();
  // Child 1 is cell 0. The outputs are already zero here, so the S_FALSE return leaves an empty
  // location.
  const RECT cell = CellRect(child.lVal - 1);
  if (!grid || IsRectEmpty(&cell)) return S_FALSE;
  POINT corner{cell.left, cell.top};
  ::ClientToScreen(grid, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = cell.right - cell.left;
  *height = cell.bottom - cell.top;
  return S_OK;
}
