// Whole pages: the background pages a view shows behind its page, the order
// of figures, walking the pages, and the sizes of line and paint patterns
// the printing pass chooses.
#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"

namespace fdmviewtest {

namespace drawpages {

constexpr int kSlots = 6;  // 1-3 background pages, 4-5 pages, 6 the special page
constexpr int kBackgroundPages = 3;
constexpr int kPage = 4;
constexpr COLORREF kLemon = 0x00FFFF, kMagenta = 0xFF00FF;

class FdmDrawPages : public PagesTest {
 protected:
  FdmDrawPages() : PagesTest(kSlots, kBackgroundPages) {}
  void SetUp() override {
    PagesTest::SetUp();
    Show(kPage, 0, 0, 1000);
    MakeSurface(120, 120);
  }
  Rec Filled(int left, int top, int right, int bottom, COLORREF colour) {
    FillSetup fill;
    fill.colour = colour;
    return Refreshed(Fill({Unframed(Square(left, top, right, bottom))}, fill));
  }
  COLORREF At(int x, int y) {
    return surface_->At(FdmMapX(store_, pageView_, x), FdmMapY(store_, pageView_, y));
  }
};

// Background pages 1 to 3 each paint a band; the page itself a square over
// part of band 2.
TEST_F(FdmDrawPages, ThePatternChoosesTheBackgroundPagesDrawnBehindThePage) {
  Add(1, Filled(0, 0, 1200, 300, kRed));
  Add(2, Filled(0, 400, 1200, 700, kGreen));
  Add(3, Filled(0, 800, 1200, 1100, kBlue));
  Add(kPage, Filled(600, 300, 1200, 800, kBlack));
  ASSERT_EQ(FdmSetViewColor(store_, pageView_, 0xFFFF), 1);
  ASSERT_EQ(FdmSetViewPattern(store_, pageView_, 0x0002), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(At(300, 550), kGreen);
  EXPECT_EQ(At(900, 550), kBlack);  // the page lies over its background
  EXPECT_EQ(At(300, 150), kWhite);
  EXPECT_EQ(At(300, 950), kWhite);
  EXPECT_EQ(surface_->Count(kRed) + surface_->Count(kBlue), 0);

  // Without plane bit 14 no background page is shown.
  MakeSurface(120, 120);
  ASSERT_EQ(FdmSetViewColor(store_, pageView_, 0xBFFF), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(At(300, 550), kWhite);
  EXPECT_EQ(At(900, 550), kBlack);
}

// Background pages lie behind one another in ascending order, the page
// over them all, and within a page each later figure over the earlier.
TEST_F(FdmDrawPages, LaterPagesAndLaterFiguresLieOnTop) {
  Add(3, Filled(0, 0, 400, 400, kBlue));
  Add(1, Filled(0, 0, 800, 800, kRed));
  Add(2, Filled(0, 0, 600, 600, kGreen));
  Add(kPage, Filled(0, 0, 200, 200, kLemon));
  Add(kPage, Filled(100, 100, 300, 300, kMagenta));
  ASSERT_EQ(FdmSetViewColor(store_, pageView_, 0xFFFF), 1);
  ASSERT_EQ(FdmSetViewPattern(store_, pageView_, 0x0007), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(At(700, 700), kRed);
  EXPECT_EQ(At(500, 500), kGreen);  // page 2 over page 1
  EXPECT_EQ(At(350, 350), kBlue);   // page 3 over both
  EXPECT_EQ(At(50, 50), kLemon);
  EXPECT_EQ(At(150, 150), kMagenta);  // the second figure over the first
  EXPECT_EQ(At(250, 250), kMagenta);
}

// A background page shown as the view's page is not drawn a second time
// behind itself (reversible drawing would take a second pass back off);
// the view clip limits the whole page.
TEST_F(FdmDrawPages, ABackgroundPageIsNotItsOwnBackgroundAndTheClipHolds) {
  Add(2, Styled(fdmtest::Line(0, 300, 1200, 300), 0, 0, kBlack));
  ASSERT_EQ(FdmSetViewTransform(store_, pageView_, 2, 0, 0, 1000, 1000), 1);
  ASSERT_EQ(FdmSetViewPattern(store_, pageView_, 0x0002), 1);
  ASSERT_EQ(FdmSetFeedbackMode(store_, pageView_, 1, kRed), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(surface_->Count(kRed), FdmDocToDeviceLengthX(store_, pageView_, 1200));
  ASSERT_EQ(FdmSetFeedbackMode(store_, pageView_, 0, 0), 1);

  MakeSurface(120, 120);
  ASSERT_EQ(FdmSetViewTransform(store_, pageView_, kPage, 0, 0, 1000, 1000), 1);
  Add(kPage, Filled(0, 0, 1200, 1200, kBlack));
  ASSERT_EQ(FdmSetViewClip(store_, pageView_, 10, 20, 30, 50), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(surface_->Count(kBlack), 20 * 30);
  EXPECT_EQ(surface_->BoundsOf(kBlack).left, 10);
  EXPECT_EQ(surface_->BoundsOf(kBlack).top, 20);
}

TEST_F(FdmDrawPages, NextPageOfWalksTheSlotsAndEndsWith0xFFFF) {
  std::vector<int> walked;
  for (int page = 0; page != 0xFFFF; page = FdmNextPageOf(store_, &pages_, page)) {
    walked.push_back(page);
    ASSERT_LE(walked.size(), 10u);
  }
  EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(FdmNextPageOf(store_, &pages_, kSlots), 0xFFFF);
  EXPECT_EQ(FdmNextPageOf(store_, &pages_, -1), 0xFFFF);
  EXPECT_EQ(FdmNextPageOf(store_, nullptr, 1), 0xFFFF);
}

TEST_F(FdmDrawPages, AViewWithoutPageOrOutputDrawsNothing) {
  int bare = FdmOpenView(store_, &pages_);
  EXPECT_EQ(FdmDrawView(store_, bare), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);
  FdmCloseView(store_, bare);
  EXPECT_EQ(FdmDrawView(store_, 999), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_VIEW);
  ASSERT_EQ(FdmReleaseDC(store_), 1);
  EXPECT_EQ(FdmDrawView(store_, pageView_), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_OUTPUT);
  EXPECT_EQ(FdmFlushView(store_, pageView_), 1);  // a pass without output is allowed
}

// The printing pass: with FdmOrd50 1 dash cells keep their base pixel
// instead of following the line's width; with FdmOrd76 1 pattern dots keep
// their 1:1 size whatever the zoom.
TEST_F(FdmDrawPages, PrintingSettingsFixLinePatternsAndPaintPatterns) {
  Rec dashed = Styled(fdmtest::Line(0, 300, 1200, 300), 1, 40, kRed);  // style 2 {8, 4}
  auto firstDash = [&] {
    RECT box = surface_->BoundsOf(kRed);
    int y = (box.top + box.bottom) / 2, x = box.left;
    while (surface_->At(x, y) == kRed) ++x;
    return x - box.left;
  };
  Add(kPage, dashed);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  int width = FdmDocToDeviceLengthY(store_, pageView_, 40);
  EXPECT_EQ(firstDash(), 8 * width);
  MakeSurface(120, 120);
  ASSERT_EQ(FdmOrd50(store_, pageView_, 1), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(firstDash(), 8);

  // A one-dot checker at zoom 2000: dots of 2 pixels, or of 1 when fixed.
  ASSERT_EQ(FdmSelectEditPage(store_, &pages_, kPage), 1);
  ASSERT_EQ(FdmClearPage(store_, &pages_, kPage), 1);
  FillSetup checker;
  checker.colour = kBlack;
  checker.second = kWhite;
  checker.blocks = {UserBlock8({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55})};
  Add(kPage, Refreshed(Fill({Unframed(Square(0, 0, 600, 600))}, checker)));
  ASSERT_EQ(FdmSetViewTransform(store_, pageView_, kPage, 0, 0, 2000, 2000), 1);
  for (auto [paint, dot] : {std::pair{0, 2}, std::pair{1, 1}}) {
    SCOPED_TRACE(paint);
    MakeSurface(120, 120);
    ASSERT_EQ(FdmOrd76(store_, pageView_, paint), 1);
    ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
    int x = 20, y = 20;
    COLORREF first = surface_->At(x, y);
    int run = 0;
    while (surface_->At(x + run, y) == first) ++run;
    EXPECT_EQ(run, dot);
  }
}

}  // namespace drawpages

}  // namespace fdmviewtest
