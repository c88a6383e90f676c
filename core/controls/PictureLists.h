// The grid the two picture lists show their items in, and the image list
// (picture files as thumbnails; BWImageList10). The bitmap list
// (BWBitmapList10, ImageControls.h) uses the same grid.
//
// Items sit in the grid row by row; the grid shows rows x columns cells
// from its top item, which always begins a row.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "ControlNumbers.h"
#include "PictureLoader.h"

class BxPictureGrid {
 public:
  int rows = 1;
  int columns = 1;
  int top = 0;  // the index of the item in the first cell
  int cellWidth = 32;
  int cellHeight = 32;
  RECT area{};  // the items area the cells tile from its top-left corner

  int Cells() const { return rows * columns; }
  int Row(int index) const { return index / std::max(columns, 1); }
  // The cell of an index, whether or not it is shown.
  RECT ItemRect(int index) const;
  bool Visible(int index, int count) const {
    return index >= 0 && index < count && index >= top && index < top + Cells();
  }
  // The item under the point (shown and existing), -1 for none.
  int HitTest(POINT point, int count) const;
  // The top index of the last page: the row that shows the last item in
  // the last row of the grid (0 while everything fits).
  int LastPageTop(int count) const;
  // The top that brings the index into view by whole rows: up to the
  // first row when it lies above, down to the last row when below.
  int TopShowing(int index) const;
};

// The image list: picture files drawn fitted into cells that stretch over
// the window; one item is selected (or none); Enter or a double click
// chooses it.
class BWImageList10 : public CBxNumberedCtrl<BWImageList10> {
 public:
  BWImageList10();
  ~BWImageList10() override;
  static std::span<const Entry> Numbers();

  // Appends an item for the picture file (a Windows path) with the
  // caption; its 0-based index. Its picture loads when it is first drawn.
  int AddItem(LPCWSTR path, LPCWSTR caption = u"", bool enabled = true);
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  CBxImageListItem* Item(int index) const;
  // 1-based: the focus item while one is selected, else 0.
  int GetSelectedIndex() const;
  void SetSelectedIndex(int number);
  // 1-based: the item whose cell holds the point; 0 for none.
  int ItemFromPoint(int x, int y, bool screen) const;
  int FocusIndex() const { return focus_; }
  bool NoSelection() const { return noSelection_; }
  const BxPictureGrid& Grid() const { return grid_; }

  void OnKey(UINT key);
  // Paints the items area (the control's WM_PAINT, or any device context).
  void Draw(HDC dc, const RECT& clip);
  void DrawItem(HDC dc, int index);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  HRESULT GetLines(VARIANT* value);
  HRESULT PutLines(const VARIANT& value);
  HRESULT GetColumns(VARIANT* value);
  HRESULT PutColumns(const VARIANT& value);
  HRESULT GetVScrollBar(VARIANT* value);
  HRESULT PutVScrollBar(const VARIANT& value);

  void Layout();
  void UpdateScrollBar();
  void SetTop(int top);
  bool Enabled(int index) const;
  int EnabledAbove(int index) const;
  int EnabledBelow(int index) const;
  int EnabledStep(int index, int step) const;
  // Moves the focus: old and new item, with redraw.
  void MoveFocus(int to, bool redraw);
  void SetNoSelection(bool state, int index);
  void Arrow(int target);
  void Choose();
  void RepaintItem(int index);
  void InvalidateItems();
  void OnScroll(int code, int position);
  bool HasFocus() const;

  std::vector<std::unique_ptr<CBxImageListItem>> items_;
  BxPictureGrid grid_;
  int focus_ = -1;
  bool noSelection_ = true;
  bool vScrollBar_ = true;
  bool tracking_ = false;
  bool captions_ = false;
  bool raisedCells_ = true;
  int margin_ = 5;
  int captionHeight_ = 0;
};
