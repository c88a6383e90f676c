// Three-dimensional edges, button pictures and the underlined mnemonic of
// DrawText, drawn on a memory canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "win/FrameControls.h"
#include "win/SystemInfo.h"
#include "win/Windows.h"

namespace {

using gditest::Canvas;

COLORREF Sys(int index) { return GetSysColor(index); }

TEST(FrameControls, AnEtchedEdgeIsSunkenOutsideAndRaisedInside) {
  Canvas c(20, 20);
  RECT r{2, 2, 18, 18};
  ASSERT_TRUE(DrawEdge(c.dc(), &r, EDGE_ETCHED, BF_RECT | BF_ADJUST));
  // The outer ring: shadow top and left, highlight bottom and right; the
  // inner ring the other way round.
  EXPECT_EQ(c.At(2, 10), Sys(COLOR_3DSHADOW));
  EXPECT_EQ(c.At(10, 2), Sys(COLOR_3DSHADOW));
  EXPECT_EQ(c.At(17, 10), Sys(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(c.At(3, 10), Sys(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(c.At(16, 10), Sys(COLOR_3DSHADOW));
  EXPECT_EQ(c.At(10, 10), RGB(255, 255, 255));
  // BF_ADJUST: the rectangle lost both rings.
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 16);
}

TEST(FrameControls, OnlyTheSidesAskedForAreDrawn) {
  Canvas c(20, 20);
  RECT r{2, 2, 18, 18};
  DrawEdge(c.dc(), &r, EDGE_ETCHED, BF_TOP);
  EXPECT_EQ(c.At(10, 2), Sys(COLOR_3DSHADOW));
  EXPECT_EQ(c.At(10, 3), Sys(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(c.At(2, 10), RGB(255, 255, 255));
  EXPECT_EQ(c.At(17, 10), RGB(255, 255, 255));
  EXPECT_EQ(r.left, 2);  // no BF_ADJUST
}

TEST(FrameControls, ButtonPicturesShowTheirState) {
  struct Case {
    UINT state;
    COLORREF middle;
  };
  // The middle of a 13-pixel box: the face when unchecked, the mark when
  // checked (grey for an indeterminate box), the button face when pushed.
  const Case cases[] = {
      {DFCS_BUTTONCHECK, Sys(COLOR_WINDOW)},
      {DFCS_BUTTONCHECK | DFCS_PUSHED, Sys(COLOR_BTNFACE)},
      {DFCS_BUTTONCHECK | DFCS_INACTIVE, Sys(COLOR_BTNFACE)},
      {DFCS_BUTTONRADIO | DFCS_CHECKED, RGB(0, 0, 0)},
      {DFCS_BUTTONRADIO, Sys(COLOR_WINDOW)},
      {DFCS_BUTTONPUSH, Sys(COLOR_BTNFACE)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    Canvas c(13, 13, RGB(1, 2, 3));
    RECT r{0, 0, 13, 13};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, k.state));
    EXPECT_EQ(c.At(6, 6), k.middle);
  }
  // A checked box carries a mark; an indeterminate one a grey mark.
  Canvas checked(13, 13);
  RECT r{0, 0, 13, 13};
  DrawFrameControl(checked.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_GT(checked.CountNot(Sys(COLOR_WINDOW)), Canvas(13, 13).CountNot(RGB(255, 255, 255)));
  bool dark = false;
  for (int y = 2; y < 11; ++y)
    for (int x = 2; x < 11; ++x) dark |= checked.At(x, y) == Sys(COLOR_BTNTEXT);
  EXPECT_TRUE(dark);
  Canvas other(13, 13);
  EXPECT_FALSE(DrawFrameControl(other.dc(), &r, 7, DFCS_BUTTONCHECK));
  EXPECT_FALSE(DrawFrameControl(nullptr, &r, DFC_BUTTON, DFCS_BUTTONCHECK));
}

// The scroll arrows point their way: the dark pixels of a left arrow lean
// to the left of the middle, of a right arrow to the right; an inactive
// arrow is grey, a pushed one sits one pixel lower and further right.
TEST(FrameControls, ScrollArrowsPointTheirWayAndShowTheirState) {
  const auto inkColumns = [](UINT state, COLORREF ink) {
    Canvas c(16, 16);
    RECT r{0, 0, 16, 16};
    EXPECT_TRUE(DrawFrameControl(c.dc(), &r, DFC_SCROLL, state));
    int left = 99, right = -1, top = 99;
    for (int y = 2; y < 14; ++y)
      for (int x = 2; x < 14; ++x)
        if (c.At(x, y) == ink) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
        }
    return std::vector<int>{left, right, top};
  };
  const COLORREF text = Sys(COLOR_BTNTEXT);
  const std::vector<int> leftArrow = inkColumns(DFCS_SCROLLLEFT, text);
  const std::vector<int> rightArrow = inkColumns(DFCS_SCROLLRIGHT, text);
  ASSERT_GE(leftArrow[1], 0);
  ASSERT_GE(rightArrow[1], 0);
  // A 16-pixel button: a triangle 4 pixels deep around the middle (8, 8).
  EXPECT_EQ(leftArrow, (std::vector<int>{6, 9, 5}));
  EXPECT_EQ(rightArrow, (std::vector<int>{7, 10, 5}));
  const std::vector<int> pushed = inkColumns(DFCS_SCROLLLEFT | DFCS_PUSHED, text);
  EXPECT_EQ(pushed, (std::vector<int>{7, 10, 6}));
  // Inactive: no text-coloured pixel, a grey triangle instead.
  EXPECT_EQ(inkColumns(DFCS_SCROLLLEFT | DFCS_INACTIVE, text)[1], -1);
  EXPECT_EQ(inkColumns(DFCS_SCROLLLEFT | DFCS_INACTIVE, Sys(COLOR_BTNSHADOW))[0], 6);
  Canvas c(16, 16);
  RECT r{0, 0, 16, 16};
  EXPECT_FALSE(DrawFrameControl(c.dc(), &r, DFC_SCROLL, 0x10));
}

// DrawText underlines the character after "&" (not after "&&", not with
// DT_NOPREFIX), under the text.
TEST(FrameControls, DrawTextUnderlinesTheMnemonic) {
  auto draw = [](const char16_t* text, UINT format, Canvas& c) {
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    SetBkMode(c.dc(), TRANSPARENT);
    RECT r{0, 0, 100, 24};
    DrawTextW(c.dc(), text, -1, &r, format | DT_SINGLELINE);
  };
  Canvas plain(100, 24), marked(100, 24), doubled(100, 24), noPrefix(100, 24);
  draw(u"File", 0, plain);
  draw(u"F&ile", 0, marked);
  draw(u"F&&ile", 0, doubled);
  draw(u"Fi&le", DT_NOPREFIX, noPrefix);
  SIZE f{}, fi{};
  GetTextExtentPoint32W(plain.dc(), u"F", 1, &f);
  GetTextExtentPoint32W(plain.dc(), u"Fi", 2, &fi);
  TEXTMETRICW tm{};
  GetTextMetricsW(plain.dc(), &tm);
  int differing = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (plain.At(x, y) == marked.At(x, y)) continue;
      ++differing;
      EXPECT_GE(x, f.cx);
      EXPECT_LT(x, fi.cx);
      EXPECT_GT(y, tm.tmAscent - 1);
    }
  }
  EXPECT_GT(differing, 0);
  // "&&" draws one "&" and underlines nothing: the same as "F&ile" shown
  // with DT_NOPREFIX.
  Canvas literal(100, 24);
  draw(u"F&ile", DT_NOPREFIX, literal);
  EXPECT_EQ(doubled.Pixels(), literal.Pixels());
  EXPECT_NE(noPrefix.Pixels(), plain.Pixels());
}

}  // namespace
