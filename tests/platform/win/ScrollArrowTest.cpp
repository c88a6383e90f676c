// The scroll arrow buttons of DrawFrameControl (DFC_SCROLL), drawn on a
// memory canvas: a 15-pixel button holds a triangle five pixels high.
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
  // The centre is (7, 7); the tip two pixels before it, the base two after,
  // nine pixels wide.
  const Case cases[] = {
      {DFCS_SCROLLUP, {7, 5}, {6, 5}, {3, 9}, {2, 9}, {7, 4}},
      {DFCS_SCROLLDOWN, {7, 9}, {6, 9}, {3, 5}, {2, 5}, {7, 10}},
      {DFCS_SCROLLLEFT, {5, 7}, {5, 6}, {9, 3}, {9, 2}, {4, 7}},
      {DFCS_SCROLLRIGHT, {9, 7}, {9, 6}, {5, 3}, {5, 2}, {10, 7}},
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

// Pushed, the face is sunken and the arrow one pixel down and right;
// inactive, the arrow is grey; an unknown way draws nothing.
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
  EXPECT_EQ(pushed.At(8, 6), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(pushed.At(7, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(inactive.At(7, 5), GetSysColor(COLOR_BTNSHADOW));
  Canvas untouched(15, 15);
  EXPECT_FALSE(DrawFrameControl(untouched.dc(), &r, DFC_SCROLL, 7));
  EXPECT_EQ(untouched.CountNot(RGB(255, 255, 255)), 0);
}

}  // namespace
