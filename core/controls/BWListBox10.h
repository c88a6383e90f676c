// The built-in list box: items with a text per column, an enabled flag and
// a second flag; sort and selection modes, layout flags, column keys and
// the text shown while it is empty. Positions of its dispatch numbers are
// 1-based (0 none); its own operations count from 0.
#pragma once

#include <vector>

#include "BuiltInCtrl.h"

class BWListBox10 : public CBxBuiltInCtrl {
 public:
  struct Item {
    std::vector<CString> columns;  // [0] the item's text
    bool enabled = true;
    bool secondFlag = false;
  };

  BWListBox10();
  int GetControlKind() override { return kBxKindList; }

  // The 0-based index of a 1-based position: -1 for 0 (none), -2 for any
  // position below 0, so that no position wraps into the list.
  static int IndexOf(LONG position) {
    return position >= 1 ? static_cast<int>(position - 1) : (position == 0 ? -1 : -2);
  }

  int Count() const { return static_cast<int>(items_.size()); }
  // Appends (or, when the list sorts, inserts in order) an item; its
  // 0-based index. The only item of a list without a current item
  // becomes current.
  int AppendItem(LPCWSTR text);
  // Inserts before index (Count() appends); -1 for other indexes.
  int InsertItem(LPCWSTR text, int index);
  // Removes the item at index (nothing outside the list); the current and
  // focus items stay on their items, or go with the removed one.
  void RemoveItem(int index);
  // Drops every item with the current, focus and top items, and repaints
  // with erase (also an empty list).
  void ResetContent();
  // The 0-based current item, -1 for none.
  int Current() const { return current_; }
  // Makes an enabled item current; -1 clears (except in selection mode 2);
  // nothing on an empty list or for another index.
  void SetCurrent(int index);
  // The item's text; null outside the list.
  const CString* ItemText(int index) const;
  BOOL SetItemText(int index, LPCWSTR text);
  // Column 1-based; column 1 is the item's text.
  BOOL SetCellText(int index, int column, LPCWSTR text);
  // The first item with the text, -1 when none.
  int FindText(LPCWSTR text) const;
  void SetFocusItem(int index);
  int FocusItem() const { return focus_; }
  void SetTopIndex(int index);
  void Relayout();
  // Scrolls the focus item into the page shown: up to the top when it lies
  // above, else to the bottom when it lies below; nothing without a window
  // or a focus item.
  void ShowCurrent();

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;
  HRESULT CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                        VARIANT* result) override;

 private:
  void Sort();
  void Repaint();
  // The items one page of the window shows: its rows (the fixed lines, else
  // the client height over the font's line height) times its columns.
  int ItemsPerPage();
  int ColumnCount() const { return columnKeys_.empty() ? 1 : static_cast<int>(columnKeys_.size()); }

  std::vector<Item> items_;
  LONG sortMode_ = 0;
  LONG layoutCount_ = 1;
  LONG layoutValue_ = 0;
  DWORD layoutFlags_ = 0;
  CString emptyText_;
  LONG selectionMode_ = 0;
  LONG viewValue_ = 0;
  LONG horizontalOffset_ = 0;
  int current_ = -1;
  int focus_ = -1;
  int top_ = 0;
  std::vector<LONG> columnKeys_;
};
