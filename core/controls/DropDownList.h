// The drop-down list: a sunken field showing the current item's text with
// a drop button at its right edge; the list of text items drops below or
// above it. Dialogs fill and read it with the combo box messages and hear
// of it through three events:
//   2 ()                 the list is about to open;
//   5 (index, commit)    the list closed: the current item's index + 1 (0
//                        without one) and the commit flag of the closing;
//   6 (old, new)         the current item changed: both indexes + 1 (0 for
//                        none).
// Persisted after the stock properties (version 0x10000): "Sorted" (0 none,
// 1 ascending, 2 descending), then "Ambient" (read and ignored).
#pragma once

#include "DropDownCtrl.h"

class BWDropDownList10 : public CBxDropDownCtrl {
 public:
  BWDropDownList10();

  int Count() const { return View().Count(); }
  // ---- the control wrapper's operations (1-based positions) ----
  // Appends, or inserts before a position within the list (0 or beyond
  // the list appends); the new item's position, 0 when it was not made.
  int InsertText(LPCWSTR text, int position = 0);
  // Makes the item at n current (0: none); n, or 0 when refused.
  int SetCurrentPosition(int n);
  // Removes the item at the position; nothing outside 1..count.
  void DeleteItem(int position);
  // Removes every item (as CB_RESETCONTENT) and repaints.
  void Reset();
  // The current position (0 none), -1 when the list is empty.
  int CurrentPosition() const { return GetCurrentPosition(); }
  // An item's text; empty outside 1..count.
  CString ItemText(int position) const;
  int SortOrder() const { return View().SortOrder(); }

  // ---- the base's operations ----
  void CloseList(int commit, int fromList) override;
  void OpenList() override;
  LRESULT GetDlgCodeAnswer() override;
  int ListHeight() override;
  void BeforeOpen() override;
  void OnClosing(int commit) override;
  void SelectItem(CbxDropListTextItem* current, CbxDropListTextItem* newItem) override;
  virtual void SelectionChanged(int oldIndex, int newIndex);
  void DoPropExchange(CPropExchange* px) override;
  // The current item's text; empty without one.
  std::u16string FieldValue() const override;
  RECT FieldPartRect() const override { return FieldTextRect(); }
  // From any part of the open list down, left, previous and next go to it.
  bool NavigatesToDropped(LONG direction, LONG) const override {
    return direction == NAVDIR_DOWN || direction == NAVDIR_LEFT || direction == NAVDIR_PREVIOUS ||
           direction == NAVDIR_NEXT;
  }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetUpWindow() override;
  LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& rect, UINT flags) override;

 private:
  COLORREF FieldBackground() const;
  COLORREF FieldTextColour() const;
  // The text area of the field, in client coordinates.
  RECT FieldTextRect() const;
  void ResetContent();
  // Tries the items after start, round to start; the match or -1.
  int Find(LPCSTR text, int start, bool exact) const;
  void SetSortOrder(int order);
  void InvalidateControl();
};
