// The rulers: the step series, the range alignment, unit boxes and labels,
// and what a painted ruler shows (ticks, the origin mark, labels of a
// reversed axis, the mouse mark).
#include <cmath>
#include <vector>

#include "PaneChildFixture.h"

namespace {

using panetest::PaneChildTest;

constexpr double kLimit = 1000;
constexpr double kFallback = 819.175;

TEST(PaneRulerSteps, TheStepSeriesWalksFromItsStart) {
  struct Case {
    double start, target;
    bool integral, binary;
    double limit, want;
  };
  for (const Case& c : {
           // Millimetres: 6 pixels worth 1.6 mm, 34 worth 9 mm.
           Case{1, 1.6, false, false, kLimit, 2},
           Case{2, 9, true, false, kLimit, 10},
           // The series from 2: 2, 4, 10, 20, 40, 100.
           Case{2, 4, true, false, kLimit, 4},
           Case{2, 11, true, false, kLimit, 20},
           Case{2, 21, true, false, kLimit, 40},
           Case{2, 41, true, false, kLimit, 100},
           Case{1, 1, false, false, kLimit, 1},
           // Shrinking: the last candidate still not below the target.
           Case{1, 0.3, false, false, kLimit, 0.5},
           Case{1, 0.6, false, false, kLimit, 1},
           Case{1, 0.05, false, false, kLimit, 0.05},
           // Inches: powers of two.
           Case{1, 5, false, true, kLimit, 8},
           Case{1, 0.3, false, true, kLimit, 0.5},
           Case{1, 0.2, false, true, kLimit, 0.25},
           // A major inch step is whole, or the fallback when none fits.
           Case{0.125, 0.2, true, true, kLimit, 1},
           Case{0.125, 0.2, true, true, 0.4, kFallback},
       }) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
    EXPECT_DOUBLE_EQ(
        CPaneRuler::NiceStep(c.start, c.target, c.integral, c.binary, c.limit, kFallback), c.want);
  }
}

TEST(PaneRulerSteps, RangesWidenToWholeStepsOnBothSides) {
  struct Case {
    double first, last, step;
    int widenFirst, widenLast;
    double wantFirst, wantLast;
  };
  for (const Case& c : {Case{-3.5, 27, 10, 1, 1, -10, 30}, Case{27, -3.5, 10, 1, 1, -10, 30},
                        Case{-13, -2, 5, 1, 0, -15, 0}, Case{12, 18, 2, 0, 0, 12, 18}}) {
    SCOPED_TRACE(c.first);
    double first = c.first, last = c.last;
    CPaneRuler::AlignRange(&first, &last, c.step, c.widenFirst, c.widenLast);
    EXPECT_DOUBLE_EQ(first, c.wantFirst);
    EXPECT_DOUBLE_EQ(last, c.wantLast);
  }
}

// Unit boxes: H + 3 (mm), 2H - 1 (inch), 2H - 4 for a user unit without a
// name, else per character (H - 6) / 2 + 1 (single width) or H - 5, and 8
// more for a name shorter than nine characters.
TEST(PaneRulerUnits, UnitBoxWidthsAndTexts) {
  constexpr int h = 18;
  struct Case {
    int unit;
    const char16_t* name;
    int width;
    const char16_t* text;
  };
  for (const Case& c :
       {Case{0, u"", h + 3, u"mm"}, Case{1, u"", 2 * h - 1, u"inch"},
        Case{2, u"", 2 * h - 4, u"user"}, Case{2, u"ABC", 3 * ((h - 6) / 2 + 1) + 8, u"ABC"},
        Case{2, u"ｷﾛ", 2 * ((h - 6) / 2 + 1) + 8, u"ｷﾛ"}, Case{2, u"尺", (h - 5) + 8, u"尺"},
        Case{2, u"単位単位単位単位単", 9 * (h - 5), u"単位単位単位単位単"},
        Case{2, u"単位単位単位単位単位", 9 * (h - 5), u"単位単位単位単位単"},
        Case{7, u"", 0, u""}}) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(CPaneRuler::UnitBoxWidth(c.unit, h, c.name), c.width);
    EXPECT_EQ(CPaneRuler::UnitText(c.unit, c.name), c.text);
  }
}

TEST(PaneRulerLabels, LabelsAreWholeNumbersAndStartBesideTheirTicks) {
  EXPECT_EQ(CPaneRuler::LabelText(-5), "-5");
  EXPECT_EQ(CPaneRuler::LabelText(12.7), "12");
  EXPECT_EQ(CPaneRuler::LabelText(-0.5), "0");
  EXPECT_EQ(CPaneRuler::LabelText(250), "250");
  // After the tick, or (reversed axis) ending left of it.
  EXPECT_EQ(CPaneRuler::LabelStart(100, 2, false), 102);
  const int start = CPaneRuler::LabelStart(100, 2, true);
  EXPECT_EQ(start, 100 - 2 + 1 - 12);
  EXPECT_LT(start + 2 * CPaneRuler::kLabelAdvance, 100);
}

class PaneRulerTest : public PaneChildTest {
 protected:
  void SetUp() override {
    PaneChildTest::SetUp();
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    pane->SetDisplayScale(1);
    RelayOut();
    ruler = pane->GetHorizontalRuler();
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(IsWindowVisible(ruler->m_hWnd));
    colours = ReadRulerColours(TheDravApp());
  }
  // The ruler's client x of a user value (the ruler and the pane share
  // their x).
  int XOf(double user) const {
    return pane->DocToClientX(static_cast<int32_t>(std::lround(doc->FromUserXReal(user))));
  }
  int CountIn(int left, int right, int top, int bottom, COLORREF colour) const {
    int n = 0;
    for (int x = left; x < right; ++x) {
      for (int y = top; y < bottom; ++y) n += PixelOf(ruler->m_hWnd, x, y) == colour ? 1 : 0;
    }
    return n;
  }

  CPaneRuler* ruler = nullptr;
  RulerColours colours{};
};

// At 100 % (6 pixels about 1.6 mm, 34 about 9 mm) a millimetre ruler steps
// 2 and 10.
TEST_F(PaneRulerTest, MillimetreStepsAtFullSize) {
  EXPECT_DOUBLE_EQ(ruler->ComputeSteps(), 2);
  EXPECT_DOUBLE_EQ(ruler->GetMajorStep(), 10);
}

// Value 0 gets the origin mark and no tick; a major value a tick from a
// fifth of the thickness down.
TEST_F(PaneRulerTest, TheOriginGetsItsMarkAndNoTick) {
  PaintNow(ruler->m_hWnd);
  const int h = CPaneRuler::kThickness;
  const int x0 = XOf(0);
  const int x10 = XOf(10);
  RECT client{};
  GetClientRect(ruler->m_hWnd, &client);
  ASSERT_GT(x0, 10);
  ASSERT_LT(x10, client.right - 40);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x10, h - 3), colours.tick);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x10, h * 2 / 10), colours.tick);
  EXPECT_NE(PixelOf(ruler->m_hWnd, x0, h - 3), colours.tick);
  EXPECT_GT(CountIn(x0 - h / 6, x0 + h / 6 + 1, 0, h / 3, colours.originFill), 0);
  EXPECT_EQ(CountIn(x10 - 3, x10 + 4, 0, h / 3, colours.originFill), 0);
}

// Labels lie right of their ticks, or left of them with the x axis
// reversed; a negative value is labelled with a minus sign.
TEST_F(PaneRulerTest, LabelsFollowTheAxisDirection) {
  const int h = CPaneRuler::kThickness;
  const int top = h * 2 / 10;
  // Above the shortest tick that reaches up (the half-step tick).
  const int bottom = h * 4 / 10 + 1;
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    doc->Coordinates().xReversed = reversed;
    PaintNow(ruler->m_hWnd);
    // A labelled value in the middle of the ruler.
    double value = 10 * std::round(doc->ToUserXReal(pane->ClientToDocX(150)) / 10);
    if (value == 0) value = 10;
    const int x = XOf(value);
    ASSERT_GT(x, 20);
    ASSERT_LT(x, 300);
    const int right = CountIn(x + 1, x + 14, top, bottom, colours.text);
    const int left = CountIn(x - 14, x, top, bottom, colours.text);
    EXPECT_GT(reversed ? left : right, 0);
    EXPECT_EQ(reversed ? right : left, 0);
  }
  doc->Coordinates().xReversed = false;
  // -10 is labelled "-10": three characters, the first the minus sign's
  // single row.
  PaintNow(ruler->m_hWnd);
  const int x = XOf(-10);
  ASSERT_GT(x, 0);
  EXPECT_EQ(CountIn(x + 2, x + 7, top, top + 7, colours.text), 4);
  EXPECT_GT(CountIn(x + 8, x + 20, top, top + 7, colours.text), 0);
}

// A mark whose two-pixel strip lies half outside the paint rectangle makes
// the whole strip repaint once, without the mark.
TEST_F(PaneRulerTest, AMarkHalfOutsideThePaintIsRepaintedAway) {
  PaintNow(ruler->m_hWnd);
  const int x = 60;
  const COLORREF before = PixelOf(ruler->m_hWnd, x, 5);
  const POINT at{x, 5};
  ruler->SetMark(&at);
  EXPECT_EQ(ruler->GetMarkPosition(), x);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x, 5), before ^ 0x00FFFF);
  const RECT half{x, 0, x + 50, CPaneRuler::kThickness};
  InvalidateRect(ruler->m_hWnd, &half, FALSE);
  UpdateWindow(ruler->m_hWnd);
  EXPECT_EQ(ruler->GetMarkPosition(), CPaneRuler::kNoMark);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x, 5), before);
  RECT pending{};
  EXPECT_FALSE(UpdatePending(ruler->m_hWnd, &pending));
  // Moving a mark redraws the old place and the new one in exclusive-or.
  ruler->SetMark(&at);
  const POINT next{x + 10, 5};
  const COLORREF beforeNext = PixelOf(ruler->m_hWnd, x + 10, 5);
  ruler->SetMark(&next);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x, 5), before);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x + 10, 5), beforeNext ^ 0x00FFFF);
  ruler->SetMark(nullptr);
  EXPECT_EQ(PixelOf(ruler->m_hWnd, x + 10, 5), beforeNext);
}

// The page's guides across a ruler are marked on it: vertical guides on
// the horizontal ruler, horizontal ones on the vertical ruler.
TEST_F(PaneRulerTest, ThePagesGuidesAreMarkedOnTheirRuler) {
  PagePlaneSettings* page = doc->GetPageObject(pane->GetCurrentPage());
  ASSERT_NE(page, nullptr);
  const int32_t at = pane->ClientToDocX(90);
  page->scaleGuides.push_back(ScaleGuide{doc, page, ScaleGuide::kVertical, at});
  page->scaleGuides.push_back(ScaleGuide{doc, page, ScaleGuide::kHorizontal, at});
  PaintNow(ruler->m_hWnd);
  const int x = pane->DocToClientX(at);
  EXPECT_GT(CountIn(x, x + 1, 0, CPaneRuler::kThickness, colours.originFill), 0);
  EXPECT_EQ(CountIn(x + 1, x + 3, 0, CPaneRuler::kThickness, colours.originFill), 0);
  page->scaleGuides.clear();
  PaintNow(ruler->m_hWnd);
  EXPECT_EQ(CountIn(x, x + 1, 0, CPaneRuler::kThickness, colours.originFill), 0);
}

// Scrolling the pane scrolls the rulers with it: what they show afterwards
// is what a full paint shows.
TEST_F(PaneRulerTest, RulersScrollWithThePane) {
  CPaneRuler* vertical = pane->GetVerticalRuler();
  panetest::FirstPaint(pane);
  PaintNow(ruler->m_hWnd);
  PaintNow(vertical->m_hWnd);
  const RECT before = pane->GetVisibleRect();
  ASSERT_EQ(pane->ShowPoint(pane->GetCurrentPage(), pane->ClientToDocLengthX(37),
                            pane->ClientToDocLengthY(23), 2, pane->GetZoom()),
            1);
  ASSERT_NE(pane->GetVisibleRect().left, before.left);
  ASSERT_NE(pane->GetVisibleRect().top, before.top);
  RECT client{};
  GetClientRect(ruler->m_hWnd, &client);
  RECT vclient{};
  GetClientRect(vertical->m_hWnd, &vclient);
  auto row = [&](HWND w, int y, int length, bool across) {
    std::vector<COLORREF> pixels;
    for (int i = 0; i < length; ++i) pixels.push_back(across ? PixelOf(w, y, i) : PixelOf(w, i, y));
    return pixels;
  };
  std::vector<std::vector<COLORREF>> scrolled;
  for (int y : {4, 9, 14}) {
    scrolled.push_back(row(ruler->m_hWnd, y, client.right, false));
    scrolled.push_back(row(vertical->m_hWnd, y, vclient.bottom, true));
  }
  PaintNow(ruler->m_hWnd);
  PaintNow(vertical->m_hWnd);
  size_t i = 0;
  for (int y : {4, 9, 14}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(scrolled[i++], row(ruler->m_hWnd, y, client.right, false));
    EXPECT_EQ(scrolled[i++], row(vertical->m_hWnd, y, vclient.bottom, true));
  }
}

}  // namespace
