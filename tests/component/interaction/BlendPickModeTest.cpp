// The blend pick mode: two different usable figures are picked, the second
// fires the blend command; the cursor tells open from closed figures.
#include <gtest/gtest.h>

#include <algorithm>

#include "interaction/BlendPickMode.h"
#include "view/EditPane.h"
#include "view/HandleList.h"
#include "ModeFixture.h"

namespace {

using modetest::ModeTest;

class BlendPickModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    open = Append(figtest::Line(-1000, 0, 1000, 0));
    closed = Append(seltest::Polyline({{-1000, 2000}, {1000, 2000}, {1000, 3000}}, 1));
  }
  int open = 0;
  int closed = 0;
};

TEST_F(BlendPickModeTest, TheSameFigureTwiceKeepsWaitingAndADifferentOneFiresTheBlend) {
  CMouseMode* mode = Switch(44);
  auto* blend = static_cast<CBlendPickMode*>(mode);
  Click(mode, 0, 0);
  EXPECT_EQ(blend->GetPickState(), CBlendPickMode::kWaitingSecond);
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{40});
  Click(mode, 0, 0);
  EXPECT_EQ(blend->GetPickState(), CBlendPickMode::kWaitingSecond);
  EXPECT_EQ(sink->CountOf(kEventXbwStdFunction), 0u);
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, 0, -5000);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(blend->GetPickState(), CBlendPickMode::kWaitingSecond);
  Click(mode, 1000, 2500);
  EXPECT_EQ(Args(kEventXbwStdFunction), std::vector<LONG>{CBlendPickMode::kBlendCommand});
  EXPECT_EQ(blend->GetPickState(), CBlendPickMode::kWaitingFirst);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  // The first pick stays in the target slot for the host's blend.
  EXPECT_EQ(seltest::NumbersOf(selection->GetSelection(CSelectionManager::kSpecialTargetSlot)),
            std::vector<int>{open});
}

TEST_F(BlendPickModeTest, CursorsTellNoHitOpenAndClosedFiguresByPick) {
  CMouseMode* mode = Switch(44);
  struct Case {
    int32_t x, y;
    int first, second;
  };
  const Case cases[] = {{0, -5000, 128, 128}, {0, 0, 129, 130}, {1000, 2500, 131, 132}};
  for (const Case& c : cases) {
    mode->OnMouseMove(0, page, c.x, c.y);
    EXPECT_EQ(Cursor(), c.first) << c.x << "," << c.y;
  }
  Click(mode, 0, 0);
  for (const Case& c : cases) {
    mode->OnMouseMove(0, page, c.x, c.y);
    EXPECT_EQ(Cursor(), c.second) << c.x << "," << c.y;
  }
  // Escape gives up the first pick.
  mode->OnEscapeKey(0, page, 0, 0);
  mode->OnMouseMove(0, page, 0, 0);
  EXPECT_EQ(Cursor(), 129);
}

TEST_F(BlendPickModeTest, StartingKeepsOnlyTheUsableFiguresOfTheSelection) {
  const int point = Append(figtest::Point(0, 5000));
  const int locked = Append(seltest::Locked(figtest::Line(0, 6000, 100, 6000)));
  SelectCurrent({open, point, closed, locked});
  Switch(44);
  std::vector<int> kept = Current();
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int>{open, closed}));
  EXPECT_EQ(selection->GetFeedbackState(), 2);
}

TEST_F(BlendPickModeTest, FigureClassesOfTheRecords) {
  struct Case {
    const char* name;
    figtest::Bytes record;
    int figureClass;
  };
  figtest::Bytes arc = figtest::Ellipse(0, 0, 100, 100);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, 5760);
  const Case cases[] = {
      {"line", figtest::Line(0, 0, 10, 10), CBlendPickMode::kOpen},
      {"locked line", seltest::Locked(figtest::Line(0, 0, 10, 10)), CBlendPickMode::kUnusable},
      {"full ellipse", figtest::Ellipse(0, 0, 100, 50), CBlendPickMode::kClosed},
      {"arc", arc, CBlendPickMode::kOpen},
      {"fill of an arc", figtest::FillOf(arc), CBlendPickMode::kClosed},
      {"open polyline", seltest::Polyline({{0, 0}, {10, 0}, {10, 10}}), CBlendPickMode::kOpen},
      {"closed polyline", seltest::Polyline({{0, 0}, {10, 0}, {10, 10}}, 1),
       CBlendPickMode::kClosed},
      {"point", figtest::Point(0, 0), CBlendPickMode::kUnusable},
      {"composite of a line",
       seltest::Composite(doc->FigureStore(), 0, {figtest::Line(0, 0, 10, 10)}),
       CBlendPickMode::kOpen},
      {"composite of two",
       seltest::Composite(doc->FigureStore(), 0,
                          {figtest::Line(0, 0, 10, 10), figtest::Line(0, 5, 10, 5)}),
       CBlendPickMode::kUnusable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CBlendPickMode::ClassifyFigure(doc, c.record.data()), c.figureClass) << c.name;
  }
}

}  // namespace

namespace {

// The point handle (types 1 to 4) the active pane recorded for a figure.
const HandleItem* PointHandleOf(CEditPane* pane, int figure) {
  const CHandleList* handles =
      pane->GetHandleLists()->GetHandleList(HandleListTable::kSelectionHandles);
  if (!handles) return nullptr;
  for (auto at = handles->GetFirstPosition(); at != handles->End();) {
    const HandleItem* item = handles->GetNext(at);
    if (item->path[0] == figure && item->type >= 1 && item->type <= 4) return item;
  }
  return nullptr;
}

}  // namespace

// Over a point handle of the selection the hover takes the handle's figure,
// also where another figure lies on top of it; elsewhere the figure on top.
TEST_F(BlendPickModeTest, APointHandlePicksItsFigureUnderAFigureOnTop) {
  CMouseMode* mode = Switch(44);
  // A closed square on top of the line, through both of its ends.
  Append(seltest::Polyline({{-1000, -1000}, {-1000, 1000}, {1000, 1000}, {1000, -1000}}, 1));
  // The selection's handles go only into a pane that has been painted.
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  SelectCurrent({open});
  selection->UpdateSelectionDisplay();
  const HandleItem* handle = PointHandleOf(activePane, open);
  ASSERT_NE(handle, nullptr);
  const FDMPOINT end{handle->x, handle->y};
  mode->OnMouseMove(0, page, end.x, end.y);
  EXPECT_EQ(Cursor(), CBlendPickMode::kOpenFirstCursor);
  EXPECT_EQ(Working(), std::vector<int>{open});
  // The square's bottom edge, away from the line's handles.
  mode->OnMouseMove(0, page, 0, 1000);
  EXPECT_EQ(Cursor(), CBlendPickMode::kClosedFirstCursor);
}
