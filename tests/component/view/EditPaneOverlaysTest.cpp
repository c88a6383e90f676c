// The pane's grid colours, its snapping to scale guides and the zoom that
// fits a rectangle into it.
#include "view/PagePlaneSettings.h"
#include "PaneFixture.h"
#include "interaction/SelectionManager.h"
#include "win/SystemInfo.h"

namespace {

using panetest::PaneTest;

class EditPaneOverlaysTest : public PaneTest {
 protected:
  // Sets the grid colours and background through the pane's display state.
  void UseGridColours(int32_t automatic, int16_t useBack, COLORREF back) {
    // Starts from the pane's current state so that the settings not named here stay as they are.
    // The two own colours differ, which lets a test see which of them was used.
    PaneDisplayState state = pane->GetDisplayState();
    state.gridAutoColour = automatic;
    state.useBackColour = useBack;
    state.backColour = back;
    state.gridColour = 0x123456;
    state.gridDivideColour = 0x654321;
    pane->SetDisplayState(state);
  }
};

// Kinds 65 to 67 are kinds 1 to 3 plus 64 and stand for the dividing lines: without automatic
// colour they give gridDivideColour, the others gridColour. Automatic colours depend on the
// background only if it is the pane's own. White and black have their own rows, while grey falls
// back to the window text colour except for kind 67.
TEST_F(EditPaneOverlaysTest, GridColoursFollowTheAutomaticColourTable) {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  struct Case {
    const char* name;
    int32_t automatic;
    int16_t useBack;
    COLORREF back;
    // Kinds 1, 2, 3, 65, 66, 67.
    COLORREF colours[6];
  };
  const Case cases[] = {
      {"own white", 1, 1, 0xFFFFFF, {0xFFFF00, 0xFFFF00, 0, 0xFFFF00, 0xFFFF00, 0x00FF00}},
      {"own black", 1, 1, 0x000000, {0xFF0000, 0xFF0000, 0x00FFFF, 0xFF0000, 0xFF0000, 0xFF0000}},
      {"own grey", 1, 1, 0x808080, {text, text, text, text, text, 0xFF0000}},
      {"white not own", 1, 0, 0xFFFFFF, {text, text, text, text, text, 0xFF0000}},
      {"no automatic colour",
       0,
       1,
       0xFFFFFF,
       {0x123456, 0x123456, 0x123456, 0x654321, 0x654321, 0x654321}},
  };
  const int kinds[] = {1, 2, 3, 65, 66, 67};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseGridColours(c.automatic, c.useBack, c.back);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(kinds[i]);
      EXPECT_EQ(pane->GetGridColour(kinds[i]), c.colours[i]);
    }
    // 4 and 64 lie just outside the two runs of kinds and give 0 in each case, even with own
    // colours set.
    EXPECT_EQ(pane->GetGridColour(4), 0u);
    EXPECT_EQ(pane->GetGridColour(64), 0u);
  }
}

TEST_F(EditPaneOverlaysTest, APointSnapsToTheNearestGuideWithinTheApertureAndTiesKeepTheFirst) {
  FDMRECT aperture{0, 0, 0, 0};
  ASSERT_TRUE(doc->GetSelectionManager()->MakePickRect(pane, 0, &aperture));
  // The aperture's height is the snapping distance the guides below are placed by. Above 4, t / 2
  // and t / 4 are different and not zero.
  const int32_t t = aperture.bottom - aperture.top;
  ASSERT_GT(t, 4);
  PagePlaneSettings* page = doc->GetPageObject(pane->GetCurrentPage());
  ASSERT_NE(page, nullptr);
  FDMPOINT result{};
  // Without a guide the call returns false but still fills the result with the point itself.
  EXPECT_FALSE(pane->SnapToScaleGuide(&result, {100, 200}));
  EXPECT_EQ(result.x, 100);
  EXPECT_EQ(result.y, 200);

  // With t = 8 the horizontal guides lie at 196, 204 and 198 and the vertical one at 109. The
  // point (100, 200) goes to y 198, and x stays 100 because 109 is 9 away.
  page->scaleGuides = {
      {doc, page, ScaleGuide::kHorizontal, 200 - t / 2},
      {doc, page, ScaleGuide::kHorizontal, 200 + t / 2},  // as near: the first stays
      {doc, page, ScaleGuide::kHorizontal, 200 - t / 4},  // nearer
      {doc, page, ScaleGuide::kVertical, 100 + t + 1},    // outside the aperture
  };
  EXPECT_TRUE(pane->SnapToScaleGuide(&result, {100, 200}));
  EXPECT_EQ(result.y, 200 - t / 4);
  EXPECT_EQ(result.x, 100);

  // Without the nearest guide two are left at the same distance, and the earlier one in the list
  // wins.
  page->scaleGuides.erase(page->scaleGuides.begin() + 2);
  EXPECT_TRUE(pane->SnapToScaleGuide(&result, {100, 200}));
  EXPECT_EQ(result.y, 200 - t / 2);

  // A distance of exactly t still snaps, so the limit is inclusive.
  page->scaleGuides = {{doc, page, ScaleGuide::kVertical, 100 + t}};
  EXPECT_TRUE(pane->SnapToScaleGuide(&result, {100, 200}));
  EXPECT_EQ(result.x, 100 + t);
  EXPECT_EQ(result.y, 200);
}

TEST_F(EditPaneOverlaysTest, FitZoomFitsBothAxesWithinFiveAndEightHundredPercent) {
  SizePane(pane, 400, 300);
  // Measures the client area in document units at 100 percent, so a rectangle of this size must
  // give a zoom of 1000.
  const int32_t width = pane->ClientLengthToDocAtZoom(400, 1000);
  const int32_t height = pane->ClientLengthToDocAtZoom(300, 1000);
  ASSERT_GT(width, 0);
  struct Case {
    const char* name;
    int32_t w, h;
    int zoom;
  };
  // The axis needing the smaller zoom decides, and an axis of length 0 is left out: four times the
  // width with no height gives 1000 / 4 = 250. A hundred times the area would need 10 and is
  // raised to 50. With both lengths 0 the upper limit of 8000 remains.
  const Case cases[] = {
      {"a 1-unit rectangle", 1, 1, 8000},
      {"a hundred times the client area", width * 100, height * 100, 50},
      {"the client area", width, height, 1000},
      {"twice as wide", width * 2, height, 500},
      {"twice as high", width, height * 2, 500},
      {"zero width", 0, height * 2, 500},
      {"zero height", width * 4, 0, 250},
      {"nothing", 0, 0, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pane->FitZoom(c.w, c.h), c.zoom);
  }
}

}  // namespace
