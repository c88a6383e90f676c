// Moving the pane to an anchor of a page's figures.
#include <array>
#include <functional>

#include "PaneFixture.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;

// A 1 mm wide line of plane 1 from (x1, y1) to (x2, y2).
std::vector<uint8_t> JumpLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The record starts as zeroes, so fields not set here are 0, and numbers are stored low byte
  // first. The 32 written at offset 4 equals the vector's size, so the two change together. The
  // end points fill the last 16 bytes as x1, y1, x2, y2.
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 6, 1);
  shared::PutU16LE(r.data() + 8, 40);
  shared::PutI32LE(r.data() + 16, x1);
  shared::PutI32LE(r.data() + 20, y1);
  shared::PutI32LE(r.data() + 24, x2);
  shared::PutI32LE(r.data() + 28, y2);
  return r;
}

// A view object named name on page with a selection region and zoom.
std::array<uint8_t, 96> RegionViewObject(const char16_t* name, int page, RECT region, int zoom) {
  // Zero-filling also terminates the name. It starts at byte 52 of 96, which leaves room for 22
  // UTF-16 units, so a terminated name has at most 21. Callers must keep to that length.
  std::array<uint8_t, 96> r{};
  const int32_t sides[] = {region.left, region.top, region.right, region.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, sides[i]);
  shared::PutI16LE(r.data() + 32, static_cast<int16_t>(zoom));
  shared::PutI16LE(r.data() + 34, static_cast<int16_t>(page));
  shared::PutI16LE(r.data() + 44, 1);
  shared::PutI16LE(r.data() + 46, 1);
  for (int i = 0; name[i]; ++i) shared::PutU16LE(r.data() + 52 + 2 * i, name[i]);
  return r;
}

// Turns the outcome of f into a number: the code of a CSprException, or 0 when nothing is thrown.
// The error state is cleared so that an expected failure does not carry over into the next call.
// Exceptions of other types pass through.
int32_t JumpRaisedCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

class EditPaneJumpsTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    SizePane(pane, 400, 300);
    // Zoom counts tenths of a percent, so this is 400 percent. It is set before the transform and
    // the scrolling are worked out, so that both start from the new size and zoom.
    pane->SetZoom(4000);
    pane->ApplyViewTransform();
    pane->RecalcScrolling();
  }
  POINT Centre() const {
    // The shift rounds down, while the divisions by 2 in the tests round towards zero: a sum of -5
    // gives -3 here and -2 there. Comparisons therefore need some tolerance.
    const RECT v = pane->GetVisibleRect();
    return {(v.left + v.right) >> 1, (v.top + v.bottom) >> 1};
  }
};

TEST_F(EditPaneJumpsTest, MoveScreenCentresThePaneOnTheChosenAnchorOfTheFiguresBounds) {
  const int page = FirstPage();
  ASSERT_EQ(doc->AppendFigure(page, JumpLine(-12000, -11000, -8000, -9000).data()), 1);
  RECT bounds{};
  // The expected anchors come from the document's own extent, not from the line's end points, so
  // the test holds however the extent treats the line width.
  ASSERT_EQ(doc->GetFiguresExtent(page, 0xFFFF, &bounds, 0, false), 1);
  const int32_t midX = (bounds.left + bounds.right) / 2, midY = (bounds.top + bounds.bottom) / 2;
  struct Case {
    int position;
    int32_t x, y;
  };
  // The positions checked fit three rows of three numbered from the top left: 4 is the left
  // middle, 5 the centre, 9 the bottom right. Position 0 shares the top right corner with 3.
  const Case cases[] = {
      {5, midX, midY},
      {0, bounds.right, bounds.top},
      {1, bounds.left, bounds.top},
      {3, bounds.right, bounds.top},
      {4, bounds.left, midY},
      {8, midX, bounds.bottom},
      {9, bounds.right, bounds.bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    pane->MoveScreen(0, c.position, 0);
    EXPECT_NEAR(Centre().x, c.x, 1);
    EXPECT_NEAR(Centre().y, c.y, 1);
  }
  // The loop leaves the pane at position 9, the bottom right. Kind 3 with position 5 would
  // therefore move it visibly if that kind were accepted.
  const POINT before = Centre();
  for (auto [kind, position] : {std::pair{0, 10}, {0, -1}, {3, 5}}) {
    pane->MoveScreen(kind, position, 0);
    EXPECT_EQ(Centre().x, before.x);
    EXPECT_EQ(Centre().y, before.y);
  }
}

TEST_F(EditPaneJumpsTest, APageWithoutFiguresShowsItsTopLeftCornerForEveryPosition) {
  // With figures on the page these positions lead to three different points, so one shared result
  // shows that the position has no effect here.
  for (int position : {0, 5, 9}) {
    SCOPED_TRACE(position);
    pane->MoveScreen(0, position, 0);
    EXPECT_NEAR(Centre().x, -16384, 3);  // within a pixel
    EXPECT_NEAR(Centre().y, -16384, 3);
  }
}

TEST_F(EditPaneJumpsTest, MoveScreenFindsTheFirstAndLastPagesWithFigures) {
  // Kind 1 has to pass over pages that get no figure here, and kind 2 must not settle for the
  // first page that has one.
  const int first = FirstPage() + 2, last = FirstPage() + 4;
  ASSERT_EQ(doc->AppendFigure(first, JumpLine(-12000, -12000, -11000, -11000).data()), 1);
  ASSERT_EQ(doc->AppendFigure(last, JumpLine(-10000, -10000, -9000, -9000).data()), 1);
  pane->MoveScreen(1, 1, 0);
  EXPECT_EQ(pane->GetCurrentPage(), first);
  pane->MoveScreen(2, 1, 0);
  EXPECT_EQ(pane->GetCurrentPage(), last);
}

TEST_F(EditPaneJumpsTest, AJumpFitsTheRegionAndARegionOutsideThePageAreaIsRefused) {
  const int page = FirstPage() + 1;
  const RECT region{-12000, -12000, -11000, -11600};
  ASSERT_EQ(doc->AddViewObject(RegionViewObject(u"in", page, region, 1000).data()), 1);
  ASSERT_EQ(doc->AddViewObject(
                RegionViewObject(u"out", page, {200000, 200000, 201000, 201000}, 1000).data()),
            1);
  const int fitted = pane->FitZoom(region.right - region.left, region.bottom - region.top);
  EXPECT_EQ(pane->ViewJump(u"in", -1, 0, 0, 1), 1);
  EXPECT_EQ(pane->GetCurrentPage(), page);
  // A fitted jump rounds its zoom to the nearest ten, halves upwards: 1234 becomes 1230 and 1235
  // becomes 1240.
  EXPECT_EQ(pane->GetZoom(), (fitted + 5) / 10 * 10);
  EXPECT_NEAR(Centre().x, (region.left + region.right) / 2, 2);
  EXPECT_NEAR(Centre().y, (region.top + region.bottom) / 2, 2);

  // An unknown name is answered with 0, but a known region off the page raises an error. That
  // holds both when the last argument asks for fitting (1) and when it does not (0).
  EXPECT_EQ(pane->ViewJump(u"missing", -1, 0, 0, 1), 0);
  EXPECT_EQ(JumpRaisedCode([&] { pane->ViewJump(u"out", -1, 0, 0, 1); }), 0x2020FC0);
  EXPECT_EQ(JumpRaisedCode([&] { pane->ViewJump(u"out", 1, 0, 0, 0); }), 0x2020FC0);
}

}  // namespace

namespace {

// Entries count from 0 in the order they were added. Both objects share name, region and zoom, so
// the page alone tells which one was taken.
TEST_F(EditPaneJumpsTest, AJumpToAnEntryTakesThatEntryEvenWhenAnEarlierOneHasItsName) {
  const RECT region{-12000, -12000, -11000, -11600};
  ASSERT_EQ(doc->AddViewObject(RegionViewObject(u"same", FirstPage() + 1, region, 1000).data()), 1);
  ASSERT_EQ(doc->AddViewObject(RegionViewObject(u"same", FirstPage() + 2, region, 1000).data()), 1);
  EXPECT_EQ(pane->ViewJumpToEntry(1, -1, 0, 0, 1), 1);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 2);
  EXPECT_EQ(pane->ViewJumpToEntry(0, -1, 0, 0, 1), 1);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 1);
  // Index 2 is one past the last entry. Like -1, it gives 0 and leaves the pane on the page of the
  // jump before.
  EXPECT_EQ(pane->ViewJumpToEntry(2, -1, 0, 0, 1), 0);
  EXPECT_EQ(pane->ViewJumpToEntry(-1, -1, 0, 0, 1), 0);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 1);
}

TEST_F(EditPaneJumpsTest, MoveScreenScrollsThePairedPaneAlong) {
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_NE(second, nullptr);
  // The two panes of a layout: the first and its companion.
  pane->SetType(1);
  second->SetType(2);
  view->SetJointV(true);
  view->SetJointH(true);
  ASSERT_NE(view->GetLinkedScrollMode(), 0);
  // Equal zooms and transforms make the edges of the two visible rectangles comparable.
  second->SetZoom(pane->GetZoom());
  second->ApplyViewTransform();
  const int page = FirstPage();
  ASSERT_EQ(doc->AppendFigure(page, JumpLine(-12000, -11000, -8000, -9000).data()), 1);
  const RECT before = second->GetVisibleRect();
  pane->MoveScreen(0, 9, 0);
  const RECT mine = pane->GetVisibleRect(), theirs = second->GetVisibleRect();
  EXPECT_TRUE(theirs.left == mine.left || theirs.top == mine.top);
  // Edges that agreed from the start would pass the check above, so the second pane must also have
  // moved from where it was.
  EXPECT_TRUE(theirs.left != before.left || theirs.top != before.top);
}

}  // namespace

namespace {

TEST_F(EditPaneJumpsTest, AJumpThatChangesTheZoomPostsTheViewsLayoutUpdates) {
  const RECT region{-12000, -12000, -11000, -11600};
  ASSERT_EQ(doc->AddViewObject(RegionViewObject(u"r", FirstPage(), region, 1000).data()), 1);
  view->SetJointV(true);
  ASSERT_EQ(pane->ViewJump(u"r", 1, 0, 0, 1), 1);
  // Guards the next check: the joint switch is expected to drop only because the zoom really
  // changed.
  ASSERT_NE(pane->GetZoom(), 4000);
  EXPECT_FALSE(view->GetJointV());
  // Switched on again so that a second layout update would show as a cleared switch.
  view->SetJointV(true);
  ASSERT_EQ(pane->ViewJump(u"r", 1, 0, 0, 1), 1);  // the same zoom again
  EXPECT_TRUE(view->GetJointV());
}

}  // namespace

namespace {

// A stored region may span the whole coordinate range: the jump fits it at
// the smallest zoom and shows the page rather than overflowing.
TEST_F(EditPaneJumpsTest, AJumpToARegionOfTheWholeCoordinateRangeShowsThePageAtTheSmallestZoom) {
  const int page = FirstPage();
  ASSERT_EQ(doc->AddViewObject(
                RegionViewObject(u"all", page, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1000)
                    .data()),
            1);
  // The width is 4294967295 units, more than an int32_t holds. The fitted zoom ends at 50, the
  // lower limit.
  EXPECT_EQ(pane->ViewJump(u"all", -1, 0, 0, 1), 1);
  EXPECT_EQ(pane->GetZoom(), 50);
  // Without fitting, the jump takes the zoom stored in the view object.
  EXPECT_EQ(pane->ViewJump(u"all", -1, 0, 0, 0), 1);
  EXPECT_EQ(pane->GetZoom(), 1000);
}

}  // namespace
