// The window a drop-down picker drops down: a pop-up that lays the
// picker's items out in equal cells, columns to a line, shows a number of
// lines and scrolls by lines. It holds no items: it asks its owner for the
// count and lets the owner draw every cell.
#pragma once

#include <memory>

#include "win/Geometry.h"
#include "zidu/Wnd.h"

class CBxDropDownSelect;
class CBxDropDownGridAccessible;

class CBxDropDownGrid : public CWnd {
 public:
  // The timer that moves the hot cell while the mouse drags beyond the grid.
  static constexpr UINT_PTR kTrackTimer = 100;
  static constexpr UINT kTrackInterval = 100;

  explicit CBxDropDownGrid(CBxDropDownSelect* owner);
  ~CBxDropDownGrid() override;

  CBxDropDownSelect* Owner() const { return owner_; }
  int VisibleLines() const { return visibleLines_; }
  int Columns() const { return columns_; }
  LONG CellWidth() const { return cellWidth_; }
  LONG CellHeight() const { return cellHeight_; }
  // Lines, columns and cell sizes stop at 1024 each, so that the grid's
  // pixel and cell products stay within range.
  static constexpr int kMaxSetting = 1024;
  // Each takes only a value from 1 to kMaxSetting and only while the
  // window is hidden.
  void SetVisibleLines(int lines);
  void SetColumns(int columns);
  void SetCellWidth(LONG width);
  void SetCellHeight(LONG height);
  // Cell 0 alone on the first line (the colour picker's special item);
  // changed only while the window is hidden.
  bool SpecialFirstCell() const { return specialFirst_; }
  void SetSpecialFirstCell(bool on);

  int HotCell() const { return hot_; }
  int TopCell() const { return top_; }
  bool IsShown() const;
  bool Tracking() const { return tracking_; }

  // Navigation from a cell; -1 at the edges. From -1 with at least one
  // item each answers the top cell.
  virtual int GetCellAbove(int cell) const;
  virtual int GetCellBelow(int cell) const;
  int GetCellLeft(int cell) const;
  int GetCellRight(int cell) const;
  int GetCellPageUp(int cell) const;
  virtual int GetCellPageDown(int cell) const;
  // Index of the last line; -1 for an empty grid.
  virtual int GetLastLine() const;
  virtual int GetLineOfCell(int cell) const;
  virtual int GetFirstCellOfLine(int line) const;
  virtual int GetColumnOfCell(int cell) const;
  // The cells shown from the top cell on.
  virtual int GetVisibleCellCount() const;
  // The cell's rectangle in client coordinates; TRUE only when it lies
  // wholly inside the grid rectangle (the given one, else the grid's own).
  // Emptied, FALSE, while hidden or for a cell outside the count.
  BOOL GetCellRect(int cell, RECT* rect, const RECT* grid = nullptr) const;
  // The shown cell under a client point; -1 none.
  int HitTest(POINT point) const;
  // The cells' area: from the owner's margin, as wide as the columns used
  // and as high as the lines shown.
  virtual void GetGridRect(RECT* rect) const;

  // Makes a cell hot (-1 none): repaints the two cells, scrolls the new one
  // into view and tells accessibility clients.
  void SetHotCell(int cell);
  // Opens the window next to its owner; false when there is nothing to show
  // or it is shown already.
  bool Show();
  // Gives the mouse back, stops tracking and hides the window.
  void Hide();
  // One vertical scroll step (SB_ codes); nothing when all lines fit.
  void Scroll(int code, int position);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int Count() const;
  LONG Margin() const;

 private:
  void ClampTopCell();
  void ScrollIntoView(int cell);
  void SetUpScrollBar();
  bool HasScrollBar() const;
  // Sizes the window to its grid and places it below its owner, or above
  // when it would pass the bottom of the screen and there is more room
  // there.
  void Place();
  void DrawCell(HDC dc, int cell);
  void Paint();
  void OnMouseMove(WPARAM flags, POINT point);
  void OnTimer();
  void Close(bool chosen);
  bool InClient(POINT point) const;

  CBxDropDownSelect* owner_;
  int visibleLines_ = 18;
  int columns_ = 8;
  LONG cellWidth_ = 14;
  LONG cellHeight_ = 14;
  int hot_ = -1;
  int top_ = 0;
  bool specialFirst_ = false;
  bool tracking_ = false;
  bool placing_ = false;
  std::unique_ptr<CBxDropDownGridAccessible> accessible_;
};

// The colour picker's grid: with its special-first-cell bit on, cell 0
// sits alone on line 0 and the other cells follow from line 1, columns to
// a line. Without the bit it answers as the plain grid.
class CBxColorDropDownGrid : public CBxDropDownGrid {
 public:
  using CBxDropDownGrid::CBxDropDownGrid;
  int GetCellAbove(int cell) const override;
  int GetCellBelow(int cell) const override;
  int GetCellPageDown(int cell) const override;
  int GetLastLine() const override;
  int GetLineOfCell(int cell) const override;
  int GetFirstCellOfLine(int line) const override;
  int GetColumnOfCell(int cell) const override;
  int GetVisibleCellCount() const override;
  void GetGridRect(RECT* rect) const override;
};
