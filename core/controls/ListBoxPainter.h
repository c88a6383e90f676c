// Draws one item of the list box: its colours, its check box in the
// check-box modes, its column texts from the tab stops, and the focus
// rectangle.
#pragma once

#include "ItemViewEngine.h"

class CBxListBoxItemView;
class CBxListBoxViewHost;

class CBxListBoxItemPainter : public ItemViewRenderer {
 public:
  CBxListBoxItemPainter(CBxListBoxItemView* view, CBxListBoxViewHost* host)
      : view_(view), host_(host) {}

  void SetClip(HDC dc, const RECT& clip) override;
  void ClearClip(HDC dc) override;
  void DrawItem(HDC dc, const ItemViewItemList::Entry& cell) override;
  void DrawFocusMark(HDC dc, const ItemViewItemList::Entry& cell) override;

  // The check box in the check column C of a cell; nothing at all (no
  // fill either) when C is 2 pixels wide or narrower.
  static void DrawCheckBox(HDC dc, const RECT& column, bool checked, bool enabled);

 private:
  CBxListBoxItemView* view_;
  CBxListBoxViewHost* host_;
  RECT clip_{};
  bool clipped_ = false;
};
