// The scroll arrow buttons of DrawFrameControl (DFC_SCROLL), drawn on a
// memory canvas: a 15-pixel button holds a triangle three pixels high.
#include <gtest/gtest.h>

#include <vector>

#include "GdiTestSupport.h"
#include "win/FrameControls.h"
#include "win/SystemInfo.h"
#include "win/Windows.h"

namespace {

using gditest::Canvas;

TEST(ScrollArrow, EachWayPointsItsTipAndWidensToItsBase) {
  struct Case {
    UINT way;
    POINT tip, besideTip, baseEnd, pastBase, beforeTip;
  };
  // The centre is (7, 7); a triangle three rows deep (a quarter of the
  // side), the tip one pixel before the centre, the base one after it and
  // five pixels wide.
  const Case cases[] = {
      {DFCS_SCROLLUP, {7, 6}, {6, 6}, {5, 8}, {4, 8}, {7, 5}},
      {DFCS_SCROLLDOWN, {7, 8}, {6, 8}, {5, 6}, {4, 6}, {7, 9}},
      {DFCS_SCROLLLEFT, {6, 7}, {6, 6}, {8, 5}, {8, 4}, {5, 7}},
      {DFCS_SCROLLRIGHT, {8, 7}, {8, 6}, {6, 5}, {6, 4}, {9, 7}},
  };
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Canvas canvas(15, 15);
    RECT r{0, 0, 15, 15};
    ASSERT_TRUE(DrawFrameControl(canvas.dc(), &r, DFC_SCROLL, c.way));
    EXPECT_EQ(canvas.At(c.tip.x, c.tip.y), ink);
    EXPECT_EQ(canvas.At(c.besideTip.x, c.besideTip.y), face);
    EXPECT_EQ(canvas.At(c.baseEnd.x, c.baseEnd.y), ink);
    EXPECT_EQ(canvas.At(c.pastBase.x, c.pastBase.y), face);
    EXPECT_EQ(canvas.At(c.beforeTip.x, c.beforeTip.y), face);
  }
}

// Pushed, the face is framed in shadow and the arrow one pixel down and
// right; inactive, the arrow is grey (embossed); an unknown way draws nothing.
TEST(ScrollArrow, PushedSinksAndInactiveGreys) {
  Canvas raised(15, 15);
  Canvas pushed(15, 15);
  Canvas inactive(15, 15);
  RECT r{0, 0, 15, 15};
  DrawFrameControl(raised.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP);
  DrawFrameControl(pushed.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
  DrawFrameControl(inactive.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
  EXPECT_EQ(pushed.At(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_NE(raised.At(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(pushed.At(8, 7), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(pushed.At(8, 6), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(inactive.At(7, 6), GetSysColor(COLOR_BTNSHADOW));
  Canvas untouched(15, 15);
  EXPECT_FALSE(DrawFrameControl(untouched.dc(), &r, DFC_SCROLL, 7));
  EXPECT_EQ(untouched.CountNot(RGB(255, 255, 255)), 0);
}

}  // namespace
