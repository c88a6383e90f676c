// The pane's snapping: grid and ruler-scale positions, the order of the
// guide kinds, and Tab, which suppresses every snap.
#include <gtest/gtest.h>

#include <vector>

#include "interaction/DropTargetHelper.h"
#include "view/PagePlaneSettings.h"
#include "PaneFixture.h"
#include "view/PaneRuler.h"
#include "view/PaneSnapFinder.h"
#include "view/PaneToolTip.h"
#include "shell/DravControlApp.h"
#include "win/Input.h"

namespace {

using panetest::PaneTest;

// A mode that wants every guide snap and point snapping.
class GuideMode final : public CStandInMouseMode {
 public:
  explicit GuideMode(CDravDoc* document) : CStandInMouseMode(document, MouseModeSpec{}) {}
  int WantsGuideSnap() override { return 1; }
  int WantsGuideSnapAlways() override { return 1; }
  int OnMouseMove(UINT, int, int32_t x, int32_t y) override {
    moves.push_back(POINT{x, y});
    return 1;
  }
  std::vector<POINT> moves;
};

// A figure search that finds one point and counts its searches.
class OnePointFinder final : public IPaneSnapFinder {
 public:
  bool ModeWantsPointSnap(CMouseMode*, uint32_t) override { return true; }
  bool FindSnapPoint(int, POINT* point, uint32_t, bool) override {
    ++searches;
    *point = target;
    return true;
  }
  uint32_t GetDefaultSnapKinds() const override { return 0; }
  POINT target{1234, 2345};
  int searches = 0;
};

// A figure search with the component-wide kinds, so that the pane shows
// the snap mark of the kind it reports.
class MarkFinder final : public IPaneSnapFinder {
 public:
  bool ModeWantsPointSnap(CMouseMode*, uint32_t) override { return true; }
  bool FindSnapPoint(int, POINT* point, uint32_t, bool) override {
    *point = target;
    return true;
  }
  uint32_t GetDefaultSnapKinds() const override { return CEditPane::kSnapOn | 0x1FE; }
  int GetLastSnapKind() const override { return kind; }
  POINT target{1234, 2345};
  int kind = 0;
};

class EditPaneSnappingTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    SizePane(pane, 300, 240);
    panetest::FirstPaint(pane);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    ASSERT_EQ(doc->SwitchInputMode(300, [&](int) { return std::make_unique<GuideMode>(doc); }), 1);
    // Grid of 400 with two divisions from the origin, shown and snapped to.
    PaneDisplayState state = pane->GetDisplayState();
    state.grid = 1;
    state.snapMode = 1;
    state.gridInterval = SIZE{400, 400};
    state.snapDivide = {2, 2};
    state.gridOrigin = POINT{0, 0};
    pane->SetDisplayState(state);
  }
  void TearDown() override {
    pane->SetSnapFinder(nullptr);
    pane->SetSnapKinds(0);
    HoldTab(false);
    PaneTest::TearDown();
  }
  static void HoldTab(bool down) {
    BwFeedKey(VK_TAB, down);
    PumpMessages();
  }
  void ShowScaleGuides(std::vector<ScaleGuide> guides) {
    PaneDisplayState state = pane->GetDisplayState();
    state.scaleGuides = 1;
    state.snapScaleGuide = 1;
    pane->SetDisplayState(state);
    PagePlaneSettings* page = doc->GetPageObject(pane->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    page->scaleGuides = std::move(guides);
  }
};

TEST_F(EditPaneSnappingTest, GridPositionsOfAnIntervalOf400InTwoSteps) {
  // Left of and above the origin the nearest position is the one further
  // from zero as often as the one nearer: -450 lies 50 from -400, -160 is
  // 40 from -200, and a tie rounds up as it does on the right.
  const struct {
    int32_t v;
    int32_t snapped;
  } cases[] = {{450, 400},   {500, 600},   {590, 600},   {399, 400},  {0, 0},
               {299, 200},   {300, 400},   {-450, -400}, {-160, -200}, {-590, -600},
               {-299, -200}, {-300, -200}, {-500, -400}, {-1, 0},     {-101, -200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    POINT p{c.v, c.v};
    EXPECT_EQ(pane->SnapToGrid(&p, 0), 1);
    EXPECT_EQ(p.x, c.snapped);
    EXPECT_EQ(p.y, c.snapped);
  }
}

TEST_F(EditPaneSnappingTest, AnIntervalTheDivisionsDoNotSplitEvenlySnapsToTheDrawnPositions) {
  // 100 in 40 divisions is drawn at 0, 2, 5, 7, 10, ... 95, 97 and 100 (each
  // position 100 * k / 40 truncated); a point snaps to those, never to a
  // multiple of the truncated step 2 beyond the last division.
  PaneDisplayState state = pane->GetDisplayState();
  state.gridInterval = SIZE{100, 100};
  state.snapDivide = {40, 40};
  pane->SetDisplayState(state);
  const struct {
    int32_t v;
    int32_t snapped;
  } cases[] = {{95, 95}, {94, 95}, {96, 97}, {98, 97}, {99, 100}, {3, 2},
               {4, 5},   {-5, -5}, {-4, -3}, {-3, -3}, {195, 195}, {-96, -95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    POINT p{c.v, c.v};
    EXPECT_EQ(pane->SnapToGrid(&p, 0), 1);
    EXPECT_EQ(p.x, c.snapped);
    EXPECT_EQ(p.y, c.snapped);
  }
}

TEST_F(EditPaneSnappingTest, AGridStepOfZeroSnapsNothing) {
  PaneDisplayState state = pane->GetDisplayState();
  state.gridInterval = SIZE{0, 400};
  pane->SetDisplayState(state);
  POINT p{450, 450};
  EXPECT_EQ(pane->SnapToGrid(&p, 0), 0);
  EXPECT_EQ(p.x, 450);
  EXPECT_EQ(p.y, 450);
}

TEST_F(EditPaneSnappingTest, ANegativeIntervalSnapsNothingOnEitherAxis) {
  // A view-state record can carry a negative interval; the grid draws
  // nothing for it, so nothing snaps to it.
  PaneDisplayState state = pane->GetDisplayState();
  state.gridInterval = SIZE{400, -400};
  pane->SetDisplayState(state);
  POINT p{450, 450};
  EXPECT_EQ(pane->SnapToGrid(&p, 0), 0);
  EXPECT_EQ(p.x, 450);
  EXPECT_EQ(p.y, 450);
}

TEST(ScaleStepSnapTest, HalfAStepRoundsAwayFromZero) {
  const struct {
    double u;
    double step;
    double snapped;
  } cases[] = {{12.5, 5, 15}, {-12.5, 5, -15}, {12.4, 5, 10},  {-12.4, 5, -10},
               {0, 5, 0},     {7.5, 2.5, 7.5}, {1.3, 2.5, 2.5}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ScaleStepSnap(c.u, c.step), c.snapped) << c.u << " by " << c.step;
  }
}

TEST_F(EditPaneSnappingTest, AScaleGuideWinsOverANearerGridPoint) {
  POINT p{395, 410};
  ASSERT_EQ(pane->SnapToGuides(&p, 1), 1);
  EXPECT_EQ(p.x, 400);  // the grid alone
  EXPECT_EQ(p.y, 400);

  ShowScaleGuides({ScaleGuide{doc, nullptr, ScaleGuide::kVertical, 380}});
  p = POINT{395, 410};
  ASSERT_EQ(pane->SnapToGuides(&p, 1), 1);
  EXPECT_EQ(p.x, 380);
  EXPECT_EQ(p.y, 410);  // the grid was not tried
}

TEST_F(EditPaneSnappingTest, HoldingTabSuppressesFigureGuideAndGridSnapping) {
  OnePointFinder finder;
  pane->SetSnapFinder(&finder);
  pane->SetSnapKinds(CEditPane::kSnapOn | 0x20);
  ShowScaleGuides({ScaleGuide{doc, nullptr, ScaleGuide::kVertical, 380}});
  CMouseMode* mode = doc->GetCurrentMode();

  POINT p{395, 410};
  ASSERT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
  EXPECT_EQ(p.x, finder.target.x);
  EXPECT_EQ(finder.searches, 1);

  HoldTab(true);
  p = POINT{395, 410};
  EXPECT_EQ(pane->SnapPoint(&p, mode, 1, 0), 0);
  EXPECT_EQ(pane->SnapToGuides(&p, 1), 0);
  POINT ruler{};
  EXPECT_EQ(pane->SnapToRulerScale(&ruler, p), 0);
  EXPECT_EQ(p.x, 395);
  EXPECT_EQ(p.y, 410);
  EXPECT_EQ(finder.searches, 1);
}

TEST_F(EditPaneSnappingTest, TheRulerScaleSnapsToMultiplesOfTheRulersSteps) {
  pane->SetDisplayScale(1);
  ASSERT_NE(pane->GetHorizontalRuler(), nullptr);
  pane->GetHorizontalRuler()->ComputeSteps();
  pane->GetVerticalRuler()->ComputeSteps();
  const double stepX = pane->GetHorizontalRuler()->GetMinorStep();
  const double stepY = pane->GetVerticalRuler()->GetMinorStep();
  ASSERT_GT(stepX, 0);
  ASSERT_GT(stepY, 0);
  const POINT p{-15000 + 37, -15000 + 91};
  POINT out{};
  ASSERT_EQ(pane->SnapToRulerScale(&out, p), 1);
  EXPECT_EQ(out.x, doc->FromUserX(ScaleStepSnap(doc->ToUserXReal(p.x), stepX)));
  EXPECT_EQ(out.y, doc->FromUserY(ScaleStepSnap(doc->ToUserYReal(p.y), stepY)));
  EXPECT_NE(out.x, p.x);
  pane->SetDisplayScale(0);
  EXPECT_EQ(pane->SnapToRulerScale(&out, p), 0);
}

TEST_F(EditPaneSnappingTest, ACentreMarkTakesThePointerOnceOtherMarksOnlyWithinTheRadius) {
  MarkFinder finder;
  pane->SetSnapFinder(&finder);
  CMouseMode* mode = doc->GetCurrentMode();
  const POINT markAt{pane->ClientToDocX(pane->DocToClientX(finder.target.x)),
                     pane->ClientToDocY(pane->DocToClientY(finder.target.y))};
  const POINT near{markAt.x + pane->GetHitTolerance(), markAt.y};
  const POINT far{markAt.x + 3 * pane->GetHitTolerance() + 50, markAt.y};
  ASSERT_GT(pane->GetHitTolerance(), 0);
  const struct {
    int kind;
    POINT moveTo;
    bool follows;
  } cases[] = {{7, far, true}, {8, far, true}, {3, far, false}, {3, near, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    finder.kind = c.kind;
    POINT p{395, 410};
    ASSERT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
    ASSERT_NE(pane->GetSnapMarkPosition().x, -1);
    EXPECT_EQ(pane->GetSnapMarkKind(), c.kind);
    p = c.moveTo;
    pane->FollowSnapMark(&p);
    if (c.follows) {
      EXPECT_EQ(p.x, markAt.x);
      EXPECT_EQ(p.y, markAt.y);
      EXPECT_NE(pane->GetSnapMarkPosition().x, -1);
    } else {
      EXPECT_NE(p.x, markAt.x);
      EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
    }
  }
  // A centre mark that took the pointer once keeps it only within the
  // radius afterwards.
  finder.kind = 7;
  POINT p{395, 410};
  ASSERT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
  p = far;
  pane->FollowSnapMark(&p);
  EXPECT_EQ(pane->GetSnapMarkKind(), -1);
  p = far;
  pane->FollowSnapMark(&p);
  EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
  EXPECT_NE(p.x, markAt.x);
}

TEST_F(EditPaneSnappingTest, WithoutAMarkTheLastSearchAnswersForItsOwnPoint) {
  OnePointFinder finder;
  pane->SetSnapFinder(&finder);
  pane->SetSnapKinds(CEditPane::kSnapOn | 0x20);
  POINT p{395, 410};
  ASSERT_EQ(pane->SnapPoint(&p, doc->GetCurrentMode(), 1, 0), 1);
  ASSERT_EQ(pane->GetSnapMarkPosition().x, -1);
  // The point searched last takes the search's answer; any other point the
  // guides (here the grid of 400).
  p = POINT{395, 410};
  pane->FollowSnapMark(&p);
  EXPECT_EQ(p.x, finder.target.x);
  EXPECT_EQ(p.y, finder.target.y);
  p = POINT{395, 411};
  pane->FollowSnapMark(&p);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 400);
  EXPECT_EQ(finder.searches, 1);
}

TEST_F(EditPaneSnappingTest, TheSnapRepeatMovesTheModeUnlessDataIsDraggedOverThePane) {
  OnePointFinder finder;
  pane->SetSnapFinder(&finder);
  pane->SetSnapKinds(CEditPane::kSnapOn | 0x20);
  auto* mode = static_cast<GuideMode*>(doc->GetCurrentMode());
  POINT screen{30, 30};
  ClientToScreen(pane->m_hWnd, &screen);
  pane->DragEnter(nullptr, 0, screen);
  pane->OnSnapTimer();
  EXPECT_TRUE(mode->moves.empty());
  pane->DragLeave();
  pane->OnSnapTimer();
  ASSERT_EQ(mode->moves.size(), 1u);
  EXPECT_EQ(mode->moves[0].x, finder.target.x);
  EXPECT_EQ(mode->moves[0].y, finder.target.y);
}

}  // namespace

// The snap mark's tip tells the kind of point found at the mark; bit 7 of
// the snap-tip option keeps it off; hiding the mark hides the tip, erasing
// takes off the mark alone.
TEST_F(EditPaneSnappingTest, TheSnapTipNamesTheKindOfPointFound) {
  const ProgramSettings saved = TheDravApp().Settings();
  MarkFinder finder;
  pane->SetSnapFinder(&finder);
  CMouseMode* mode = doc->GetCurrentMode();
  const struct {
    int kind;
    const char16_t* text;
  } cases[] = {{5, u"端点"}, {4, u"中点"}, {3, u"交点"}, {6, u"線上"},
               {8, u"円心"}, {1, u"接線"}, {2, u"垂線"}, {7, u"中心"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    finder.kind = c.kind;
    POINT p{395, 410};
    ASSERT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
    PaneToolTip* tip = pane->GetTipControl();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->IsCreated());
    EXPECT_EQ(tip->GetText(), c.text);
    EXPECT_TRUE(IsWindowVisible(tip->GetSafeHwnd()));
    pane->HideSnapMark();
    EXPECT_FALSE(IsWindowVisible(tip->GetSafeHwnd()));
    EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
  }

  // Erasing leaves the tip as it is.
  finder.kind = 5;
  POINT p{395, 410};
  ASSERT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
  pane->EraseSnapMark();
  EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
  EXPECT_TRUE(IsWindowVisible(pane->GetTipControl()->GetSafeHwnd()));
  pane->HideSnapMark();

  TheDravApp().MutableSettings().snapTipOption = kSnapTipSuppressed;
  finder.kind = 4;
  ASSERT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
  EXPECT_NE(pane->GetSnapMarkPosition().x, -1);
  EXPECT_FALSE(IsWindowVisible(pane->GetTipControl()->GetSafeHwnd()));
  EXPECT_EQ(pane->GetTipControl()->GetText(), u"端点");
  TheDravApp().MutableSettings() = saved;
}
