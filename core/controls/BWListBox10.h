// The built-in list box: text items in a grid of cells with tab-stop
// sub-columns, check boxes in three modes, single or extended selection,
// sorting, search by typing and the text shown while it is empty. It
// answers the LB_ messages on 8-bit text (0x500 adds UTF-16 text), its
// numbered properties, methods and indexed properties, fires its numbered
// events into the dialog and serves an accessible object with one child
// per item.
//
// Item numbers of the numbered interface are insertion index + 1 (0 for
// none); the LB_ messages and the direct operations below use 0-based
// display indexes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BuiltInCtrl.h"
#include "ListBoxAccessible.h"
#include "ListBoxItemView.h"

class BWListBox10 : public CBxBuiltInCtrl, private CBxListBoxViewHost {
 public:
  // Own events.
  static constexpr DISPID kEventChosen = 2;
  static constexpr DISPID kEventFocus = 3;
  static constexpr DISPID kEventCheckChanging = 4;
  static constexpr DISPID kEventCheckChanged = 5;
  static constexpr DISPID kEventSearchText = 6;
  // LB_ADDSTRING with UTF-16 text.
  static constexpr UINT kAddWideString = 0x500;

  BWListBox10();
  ~BWListBox10() override;
  int GetControlKind() override { return kBxKindList; }
  CBxAccessible& Accessible() override { return accessible_; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoPropExchange(CPropExchange* px) override;

  // The 0-based index of a 1-based position: -1 for 0 (none), -2 for any
  // position below 0, so that no position wraps into the list.
  static int IndexOf(LONG position) {
    return position >= 1 ? static_cast<int>(position - 1) : (position == 0 ? -1 : -2);
  }

  CBxListBoxItemView& View() { return view_; }
  int Count() const { return view_.Count(); }
  // Adds as LB_ADDSTRING does (in order when the list sorts); the display
  // index, -1 for a null text.
  int AppendItem(LPCWSTR text);
  // Inserts before a display index (Count() appends); -1 for other indexes.
  int InsertItem(LPCWSTR text, int index);
  // Removes the item at a display index (nothing outside the list).
  void RemoveItem(int index);
  void ResetContent();
  // The display index of the current (chosen) item, -1 for none.
  int Current() const;
  // Makes the enabled item at a display index current; -1 clears it
  // (except in extended mode); nothing on an empty list or for another
  // index.
  void SetCurrent(int index);
  // Text 0 of the item at a display index; null outside the list.
  const CString* ItemText(int index) const;
  BOOL SetItemText(int index, LPCWSTR text);
  // Column 1-based up to the number of tab stops: column 1 is text 0,
  // column n text n - 1.
  BOOL SetCellText(int index, int column, LPCWSTR text);
  // The first item whose text 0 is exactly the text, -1 when none.
  int FindText(LPCWSTR text) const;
  // Moves the focus to the item at a display index and shows it.
  void SetFocusItem(int index);
  int FocusItem() const { return view_.IndexOf(view_.Focus()); }
  void SetTopIndex(int index);
  void Relayout();
  void ShowCurrent();

  // The pixel position of tab stop n from an item's left edge (the check
  // box width added in the check-box modes); -1 past the array.
  int ColumnPosition(int n) override;
  // The text height of the control's font minus 2.
  int CheckBoxWidth();
  // The item number (insertion index + 1) of an item, 0 for null.
  static LONG Number(const CBxListBoxItem* item) { return item ? item->index + 1 : 0; }
  CBxListBoxItem* ItemOfNumber(LONG number) const;
  // What the accessible object and the messages share.
  void MakeCurrent(CBxListBoxItem* item);
  void SetItemEnabled(CBxListBoxItem* item, bool enabled);
  void SetItemChecked(CBxListBoxItem* item, bool checked);
  // Fires event 2 for the focus item; false when a handler closed the
  // list's window (the list is gone then).
  bool FireChosen();
  void SendDoubleClick();
  LONG ListIndex() const;
  void NotifyItem(DWORD event, const CBxListBoxItem* item) const;
  // Sets text n of the item, refreshes the extent and repaints it; a new
  // whole text (n = 0) is told to accessibility clients.
  void SetTextOf(CBxListBoxItem* item, size_t n, LPCWSTR text);

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;
  HRESULT CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                        VARIANT* result) override;

 private:
  // Notices of the view.
  void FocusChanged(CBxListBoxItem* oldItem, CBxListBoxItem* newItem) override;
  bool CheckChanging(CBxListBoxItem* item, bool state) override;
  bool CheckChanged(CBxListBoxItem* item) override;
  void SelectionChanged(CBxListBoxItem* off, CBxListBoxItem* on, bool selected) override;
  void SelectionEvent(CBxListBoxItem* item, DWORD event) override;
  void SearchTextChanged(const std::u16string& text) override;
  CBxListBoxItem* SearchMatch(const std::u16string& text, CBxListBoxItem* start) override;
  int HorizontalStep() override;
  const CString& NoEntryText() override { return emptyText_; }
  HFONT TextFont() override;
  // The scroll-bar rules, run after every change of the grid: the
  // vertical one, then the horizontal one and, when that bar came or
  // went, the vertical one again.
  void GridChanged() override;
  HTEXCONTEXT TextContext() override { return textContext_; }
  HTEXFONT TextOutputFont() override { return textFont_; }
  // Makes the text context when missing and the text font anew from the
  // window's font, giving the previous font back first.
  void SetUpTextOutput();
  // The vertical bar rule: the window's vertical bar shows while bit 5 is
  // set and the cells, two lines at least, show fewer items than there
  // are; its range covers the rows, its page the cells, its position the
  // top item.
  void VerticalBarRule();
  // The horizontal bar rule: the window's horizontal bar shows while bit 6
  // is set, there are cells and the area keeps a line besides the bar and,
  // with bit 7, the area is narrower than the extent. It is enabled only
  // while the control is enabled and the area is narrower than the
  // extent: range 0 to extent + 2, page the area's width + 1, position
  // -offset. Answers whether the bar came or went.
  bool HorizontalBarRule();
  // WM_HSCROLL's page steps and thumb.
  void PageLeft();
  void PageRight();
  void ThumbSideways(int position);

  int AddText(LPCWSTR text, int position, bool append);
  // Folded prefix or exact search from a display index, wrapping round.
  int Find(std::u16string_view text, int start, bool exact, bool folded) const;
  LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void StoreValues(CPropExchange* px);
  void Sort(LONG order);
  int ItemWidth(const CBxListBoxItem* item);
  void RecomputeExtent();
  int TabStopCount() const;
  bool SetTabStop(size_t n, LONG value);
  void AfterGridChange();

  CBxListBoxItemView view_{this};
  CBxListBoxAccessible accessible_{this};
  CString emptyText_;
  DWORD controlFlags_ = 1;
  bool inBarRule_ = false;
  HTEXCONTEXT textContext_ = nullptr;
  HTEXFONT textFont_ = nullptr;
};
