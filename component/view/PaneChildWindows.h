// The windows a pane keeps around its drawing area, all children of the
// view control: the two rulers and their corner box, the status box, the
// two split boxes, and the pane's own tip control. The scroll bars are the
// pane's own fields. A window that could not be made stays null; layout
// and painting pass over it.
#pragma once

#include <memory>

#include "view/PaneRuler.h"
#include "view/PaneStatusBox.h"
#include "view/PaneToolTip.h"
#include "view/RulerCornerBox.h"
#include "view/SplitterBox.h"

struct PaneChildWindows {
  std::unique_ptr<CPaneRuler> verticalRuler;
  std::unique_ptr<CPaneRuler> horizontalRuler;
  std::unique_ptr<CRulerCornerBox> corner;
  std::unique_ptr<CPaneStatusBox> statusBox;
  // Beside the vertical scroll bar, and at the end of the horizontal one.
  std::unique_ptr<CSplitterBox> splitBesideVertical;
  std::unique_ptr<CSplitterBox> splitBesideHorizontal;
  PaneToolTip tip;
  // The rectangle of the last layout in the view's client coordinates.
  RECT area{};
  bool laidOut = false;
};
