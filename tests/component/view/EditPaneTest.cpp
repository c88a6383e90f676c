// The edit pane in its least form: page slots and their classes, plane
// masks, the conversions between client pixels and document units at the
// pane's zoom, and one scroll step per key code.
#include <gtest/gtest.h>

#include "EditPane.h"
#include "bwpre/Errors.h"

namespace {

// 8 background pages, 99 pages: slots 1-8 background, 9-107 pages, 108 the
// special page.
PanePageFacts NewDocumentFacts() {
  PanePageFacts facts;
  facts.backPages = 8;
  // The count includes slot 0, which holds no page: 8 background pages, 99 pages and the special
  // page make 108, so the highest usable slot is slotCount - 1.
  facts.slotCount = 109;
  return facts;
}

TEST(EditPaneTest, PagesOutsideTheSlotsAreRefusedAndClassesFollowTheSlot) {
  CEditPane pane;
  pane.Bind(nullptr, nullptr, nullptr, NewDocumentFacts());
  // Binding puts the pane on the first ordinary page, the slot after the background pages: 8 + 1 =
  // 9.
  EXPECT_EQ(pane.GetCurrentPage(), 9);
  struct Case {
    int16_t page;
    int result;
    int pageClass;
  };
  // The rows sit on the edges of each range: 0 and 109 just outside, 1 and 8, 9 and 107, then 108.
  // Class 0 is an ordinary page, 1 a background page, 2 the special page; a refused row's class is
  // not checked.
  const Case cases[] = {{0, 0, 0}, {109, 0, 0}, {1, 1, 1},  {8, 1, 1},
                        {9, 1, 0}, {107, 1, 0}, {108, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // One pane runs through all rows, so a refused slot must leave the page set before it; for the
    // first two rows that is still 9.
    const int16_t before = pane.GetCurrentPage();
    EXPECT_EQ(pane.SetCurrentPage(c.page), c.result);
    EXPECT_EQ(pane.GetCurrentPage(), c.result ? c.page : before);
    if (c.result) {
      EXPECT_EQ(pane.GetPageClass(), c.pageClass);
    }
  }
}

TEST(EditPaneTest, InputPlaneMaskAndNumberBelongToThePageClass) {
  CEditPane pane;
  pane.Bind(nullptr, nullptr, nullptr, NewDocumentFacts());
  EXPECT_EQ(pane.GetInputPlaneMask(), 1);
  EXPECT_EQ(pane.GetInputPlaneNumber(), 1);
  pane.SetInputPlaneMask(0x0004);
  // The number is the one-based position of the mask's bit: 0x0004 is bit 2, hence 3, and 8192 is
  // bit 13, hence 14. An empty mask gives 0.
  EXPECT_EQ(pane.GetInputPlaneNumber(), 3);
  pane.SetCurrentPage(2);  // a background page: plane N
  EXPECT_EQ(pane.GetInputPlaneMask(), 8192);
  EXPECT_EQ(pane.GetInputPlaneNumber(), 14);
  pane.SetInputPlaneMask(0);
  EXPECT_EQ(pane.GetInputPlaneNumber(), 0);
  // The ordinary pages' mask must survive both the visit to the background page and the zero
  // written there.
  pane.SetCurrentPage(9);
  EXPECT_EQ(pane.GetInputPlaneMask(), 0x0004);
}

TEST(EditPaneTest, ScreenMillimetresScaleWithTheZoom) {
  CEditPane pane;
  // Zoom is in tenths of a percent, so a length is mm * 40 * 1000 / zoom: at 500, 0.25 mm gives
  // 0.25 * 40 * 2 = 20.
  EXPECT_EQ(pane.ScreenMmToDocLength(1), 40);
  pane.SetZoom(2000);
  EXPECT_EQ(pane.ScreenMmToDocLength(1), 20);
  pane.SetZoom(500);
  EXPECT_EQ(pane.ScreenMmToDocLength(0.25), 20);
}

TEST(EditPaneTest, OneInchIs96PixelsAt100PercentAndTheOriginIsTheVisibleCorner) {
  CEditPane pane;
  // 1016 units are 25.4 mm at 40 units each.
  EXPECT_EQ(pane.DocToClientLength(1016), 96);
  EXPECT_EQ(pane.ClientToDocLength(96), 1016);
  pane.SetZoom(2000);
  EXPECT_EQ(pane.DocToClientLength(1016), 192);
  PaneDisplayState state = pane.GetDisplayState();
  state.visible = {-16384, -16000, -15000, -15000};
  pane.SetDisplayState(state);
  EXPECT_EQ(pane.DocToClientX(-16384), 0);
  EXPECT_EQ(pane.DocToClientY(-16000 + 1016), 192);
  POINT point{192, 96};
  pane.ClientToDocPoint(&point);
  // At 200 % 192 pixels span 1016 units and 96 span 508, each added to the visible corner.
  EXPECT_EQ(point.x, -16384 + 1016);
  EXPECT_EQ(point.y, -16000 + 508);
}

TEST(EditPaneTest, KeyScrollMovesByTheCodesDirection) {
  struct Case {
    int code;
    int dx, dy;
  };
  const Case cases[] = {{12, 0, -1},  {13, 0, 1},  {14, -1, 0}, {15, 1, 0},
                        {16, -1, -1}, {17, -1, 1}, {18, 1, -1}, {19, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CEditPane pane;  // no window: a step of one pixel
    const RECT before = pane.GetVisibleRect();
    EXPECT_TRUE(pane.KeyScroll(c.code, 0));
    // A pixel is 1016 / 96, about 10.58 units, so the expected step comes from the pane's own
    // conversion, with its rounding.
    const int32_t step = pane.ClientToDocLength(1);
    EXPECT_EQ(pane.GetVisibleRect().left - before.left, c.dx * step);
    EXPECT_EQ(pane.GetVisibleRect().top - before.top, c.dy * step);
  }
  CEditPane pane;
  EXPECT_FALSE(pane.KeyScroll(11, 0));
  EXPECT_FALSE(pane.KeyScroll(20, 0));
}

TEST(EditPaneTest, TheCompanionAndTheBoundObjects) {
  CEditPane pane;
  EXPECT_EQ(pane.GetHandleLists(), nullptr);
  ASSERT_TRUE(pane.CreateCompanion());
  for (int i = 0; i < HandleListTable::kListCount; ++i) {
    EXPECT_EQ(pane.GetHandleLists()->GetHandleList(i), nullptr);
  }
  // Nothing was bound to this pane, and the getters report that by throwing instead of returning
  // null.
  EXPECT_THROW(pane.GetDocument(), CSprException);
  EXPECT_THROW(pane.GetViewControl(), CSprException);
}

}  // namespace

namespace {

TEST(EditPaneServicesTest, DrawingModeSetsTheStoreModeAndMinusOneKeepsIt) {
  CEditPane pane;
  struct Case {
    int16_t given;
    int16_t kept;
    int32_t storeMode;
  };
  // Order matters, as -1 repeats what the row before it left: 49 stays after mode 2. Mode 3 is
  // kept as given but maps to store mode 0, as mode 0 does.
  const Case cases[] = {{1, 1, 1}, {-1, 1, 1}, {2, 2, 49}, {-1, 2, 49}, {0, 0, 0}, {3, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    pane.SetDrawingMode(c.given);
    EXPECT_EQ(pane.GetDraftMode(), c.kept);
    EXPECT_EQ(pane.GetStoreDrawingMode(), c.storeMode);
  }
}

TEST(EditPaneServicesTest, APageRectUpdateIsTakenOnlyForTheTrackedPage) {
  CEditPane pane;
  pane.Bind(nullptr, nullptr, nullptr, NewDocumentFacts());
  // The tracked page is separate from the current one, which is 9 here, so accepting 3 shows which
  // of them decides.
  pane.SetTrackedPage(3);
  const FDMRECT rect{-16000, -16000, -15000, -15000};
  EXPECT_EQ(pane.UpdatePageRect(4, rect), 0);
  EXPECT_EQ(pane.UpdatePageRect(3, rect), 1);
}

TEST(EditPaneServicesTest, PlaneSettingsGoToThePageClassOfTheCurrentPage) {
  CEditPane pane;
  pane.Bind(nullptr, nullptr, nullptr, NewDocumentFacts());
  pane.ApplyPagePlaneSettings(0x0002, 0x00F0, 0x000F, 0x0003);
  EXPECT_EQ(pane.GetInputPlaneMask(), 0x0002);
  EXPECT_EQ(pane.GetViewPlaneMask(), 0x00F0);
  EXPECT_EQ(pane.GetViewBackPages(), 0x0003);
  pane.SetCurrentPage(1);  // a background page keeps its own masks
  EXPECT_EQ(pane.GetInputPlaneMask(), 8192);
  EXPECT_EQ(pane.GetViewPlaneMask(), 0xFFFF);
  pane.ApplyPagePlaneSettings(0x1000, 0x0F00, 0x000F, 0x0001);
  EXPECT_EQ(pane.GetInputPlaneMask(), 0x1000);
  pane.SetCurrentPage(9);
  EXPECT_EQ(pane.GetInputPlaneMask(), 0x0002);
  EXPECT_EQ(pane.GetViewBackPages(), 0x0001);  // shown background pages are the pane's
}

}  // namespace
