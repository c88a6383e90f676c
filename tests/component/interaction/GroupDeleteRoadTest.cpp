// The grouping and deleting road through fed input: in a view control of
// the host's container a click selects a line, a click with the add key
// adds a circle, the component methods group, ungroup and delete them, and
// three undos give the page back; the pane, written as a PNG and read back,
// shows both figures again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModeFixture.h"
#include "OverlayFixture.h"
#include "ReferencePicture.h"
#include "RoadPane.h"
#include "TestSupport.h"
#include "UndoFixture.h"
#include "edit/UndoManager.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionModeState.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using seltest::Bytes;

constexpr uint16_t kRoadSelectOperations = 31;
// Conditions asked of the current selection: this one is expected to hold with the line and circle
// both selected, the next for as long as no composite is among the selected figures.
constexpr uint32_t kRoadSeveralUnprotected = 0x2020022;
constexpr uint32_t kRoadNoComposite = 0x2020025;

class GroupDeleteRoadTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    // The mask is reached through free functions rather than the fixture, so it is kept here and
    // put back in TearDown.
    savedMask_ = GetSelectionModeState();
    pane = activePane;
    // The layout has to succeed before the road is built on the pane, since the clicks and
    // pictures below go through it.
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    modetest::UseAddKey(true);
    SetSelectionModeState(kRoadSelectOperations);
    line = Append(figtest::Line(roadtest::kPageCorner + 1270, roadtest::kPageCorner + 1270,
                                roadtest::kPageCorner + 2540, roadtest::kPageCorner + 1905));
    circle = Append(
        figtest::Ellipse(roadtest::kPageCorner + 3810, roadtest::kPageCorner + 1905, 635, 635));
    ASSERT_EQ(doc->SetInputMode(1), 1);
    ASSERT_NE(dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode()), nullptr);
    road.Repaint();
  }
  void TearDown() override {
    SetSelectionModeState(savedMask_);
    UndoViewTest::TearDown();
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
  int line = 0;
  int circle = 0;

 private:
  uint16_t savedMask_ = 0;
};

TEST_F(GroupDeleteRoadTest, ClickAddGroupUngroupDeleteAndThreeUndos) {
  const std::vector<Bytes> original = PageRecords(page);

  // The line's midpoint: (1270 + 2540) / 2 = 1905 and (1270 + 1905) / 2 = 1587.5, cut to 1587. The
  // 1 is added after the conversion by Y, so it is a step on the pane, not on the page.
  road.Click(road.X(1905), road.Y(1587) + 1, false);
  ASSERT_EQ(Current(), std::vector<int>{line});
  // The circle is picked on its outline, at its rightmost point 3810 + 635 = 4445, level with its
  // centre.
  road.Click(road.X(3810 + 635), road.Y(1905), true);
  ASSERT_EQ(Current(), (std::vector<int>{line, circle}));
  EXPECT_TRUE(Prohibited(kRoadSeveralUnprotected));
  EXPECT_TRUE(Prohibited(kRoadNoComposite));

  // Grouping leaves the new composite selected at index 0, so the ungroup command needs no further
  // click; ungrouping likewise leaves both parts selected for the delete.
  doc->RouteCommand(6071, nullptr);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(figures::RecordKindOf(PageRecords(page)[0].data()), shared::FigureKind::Composite);
  EXPECT_EQ(Current(), std::vector<int>{0});
  EXPECT_FALSE(Prohibited(kRoadNoComposite));

  doc->RouteCommand(6072, nullptr);
  EXPECT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(Prohibited(kRoadNoComposite));

  doc->RouteCommand(2011, nullptr);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  road.Repaint();
  const testsupport::Picture empty = road.Written("group-road-empty.png");

  // One undo for each command, newest first: delete, ungroup, group. The comparison covers the
  // record bytes and their order.
  for (int i = 0; i < 3; ++i) Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), original);
  road.Repaint();
  const testsupport::Picture restored = road.Written("group-road-restored.png");
  ASSERT_EQ(restored.width, empty.width);
  ASSERT_EQ(restored.height, empty.height);
  EXPECT_TRUE(road.Differs(empty, restored, road.X(1905), road.Y(1587) + 1)) << "the line shows";
  EXPECT_TRUE(road.Differs(empty, restored, road.X(3810 + 635), road.Y(1905)))
      << "the circle shows";
  // A control point below both figures, as the circle ends at 1905 + 635 = 2540; it would catch a
  // change across the whole picture.
  EXPECT_FALSE(road.Differs(empty, restored, road.X(3175), road.Y(3810)))
      << "blank paper stays blank";
}

}  // namespace
