#include <gtest/gtest.h>

#include "view/PaneTargets.h"

namespace {

// A document of 8 background pages and 99 pages: slots 0 to 108, the
// special page 108.
constexpr int32_t kBackPages = 8;
constexpr int32_t kSlots = 109;
constexpr int32_t kSpecial = 108;

TEST(PaneTargets, PagesAreClassifiedBySlot) {
  struct Case {
    int32_t page;
    PageClass expected;
  } cases[] = {
      {1, PageClass::kBackground}, {8, PageClass::kBackground}, {9, PageClass::kPage},
      {107, PageClass::kPage},     {108, PageClass::kPage},     {0, PageClass::kPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(ClassifyPage(c.page, kBackPages, kSlots, kSpecial), c.expected);
  }
  // Outside the slots only the special page has its own class.
  EXPECT_EQ(ClassifyPage(109, kBackPages, kSlots, 109), PageClass::kSpecial);
  EXPECT_EQ(ClassifyPage(110, kBackPages, kSlots, 109), PageClass::kPage);
}

TEST(PaneTargets, AFigureOnBackgroundPage1ReachesPanesByMaskOrCurrentPage) {
  struct Case {
    uint16_t backEditMode;
    uint32_t mask;
    int32_t currentPage;
    bool draws;
  } cases[] = {
      {0, 0x1, 9, true},   // the view shows background page 1
      {0, 0x2, 9, false},  // it shows another background page only
      {0, 0x2, 1, true},   // the pane shows page 1 itself
      {1, 0x1, 9, false},  // a pane editing background pages draws only its own
      {1, 0x1, 1, true},
  };
  for (const Case& c : cases) {
    PaneTargetState pane;
    pane.backEditMode = c.backEditMode;
    pane.viewBackMask = c.mask;
    pane.currentPage = c.currentPage;
    EXPECT_EQ(PaneDrawsFigure(pane, 1, PageClass::kBackground), c.draws);
  }
}

// A document may have more background pages than the mask has bits: a page
// beyond them is shown by no mask bit, only by a pane showing it itself.
TEST(PaneTargets, ABackgroundPageBeyondTheMasksBitsReachesOnlyItsOwnPane) {
  PaneTargetState pane;
  pane.viewBackMask = 0xFFFFFFFF;
  pane.currentPage = 9;
  EXPECT_FALSE(PaneDrawsFigure(pane, 33, PageClass::kBackground));
  EXPECT_FALSE(PaneDrawsFigure(pane, 40000, PageClass::kBackground));
  pane.currentPage = 33;
  EXPECT_TRUE(PaneDrawsFigure(pane, 33, PageClass::kBackground));
}

TEST(PaneTargets, APaneEditingBackgroundPagesDrawsItsTrackedPage) {
  PaneTargetState pane;
  pane.currentPage = 12;
  pane.trackedPage = 20;
  EXPECT_FALSE(PaneDrawsFigure(pane, 20, PageClass::kPage));
  pane.backEditMode = pane.backEditFlag = 1;
  EXPECT_TRUE(PaneDrawsFigure(pane, 20, PageClass::kPage));
  EXPECT_TRUE(PaneDrawsFigure(pane, 12, PageClass::kPage));
  EXPECT_FALSE(PaneDrawsFigure(pane, 13, PageClass::kPage));
}

TEST(PaneTargets, InvalidationReachesEveryPaneForBackgroundPages) {
  PaneTargetState pane;
  pane.currentPage = 12;
  EXPECT_TRUE(PaneReachedForPage(pane, 12, kBackPages));
  EXPECT_TRUE(PaneReachedForPage(pane, 8, kBackPages));
  EXPECT_FALSE(PaneReachedForPage(pane, 13, kBackPages));
  pane.trackedPage = 13;
  pane.backEditMode = 1;
  EXPECT_FALSE(PaneReachedForPage(pane, 13, kBackPages));  // the flag is not set
  pane.backEditFlag = 1;
  EXPECT_TRUE(PaneReachedForPage(pane, 13, kBackPages));
}

TEST(PaneTargets, AOneUnitRectangleInvalidatesAtLeastThreePixels) {
  const RECT widened = WidenInvalidRect({10, 20, 10, 20});
  EXPECT_EQ(widened.left, 9);
  EXPECT_EQ(widened.top, 19);
  EXPECT_EQ(widened.right, 12);
  EXPECT_EQ(widened.bottom, 22);
  EXPECT_GE(widened.right - widened.left, 3);
}

}  // namespace
