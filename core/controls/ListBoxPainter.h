// Draws one item of the list box: its colours, its check box in the
// check-box modes, its column texts from the tab stops, and the focus
// rectangle.
#pragma once

#include "ItemViewEngine.h"

class CBxListBoxItemView;
class CBxListBoxViewHost;

class CBxListBoxItemPainter : public CBxItemPainter {
 public:
  CBxListBoxItemPainter(CBxListBoxItemView* view, CBxListBoxViewHost* host);

  void SetClip(HDC dc, const RECT& clip) override;
  void ClearClip(HDC dc) override;
  void PaintItem(HDC dc, const CBxItemCell& cell) override;
  void DrawFocus(HDC dc, const CBxItemCell& cell) override;

  // The check box in the check column C of a cell; nothing at all (no
  // fill either) when C is 2 pixels wide or narrower.
  static void DrawCheckBox(HDC dc, const RECT& column, bool checked, bool enabled);

 private:
  CBxListBoxItemView* view_;
  CBxListBoxViewHost* host_;
  RECT clip_{};
  bool clipped_ = false;
};
