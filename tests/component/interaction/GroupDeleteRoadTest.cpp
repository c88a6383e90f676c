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
#include "TestSupport.h"
#include "WindowPicture.h"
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

constexpr int32_t kRoadPageCorner = -16384;
// At zoom 1000 twelve pixels show 127 document units.
constexpr int kRoadPixels = 12;
constexpr int kRoadUnits = 127;
constexpr uint16_t kRoadSelectOperations = 31;
constexpr UINT kRoadGesturePause = 1000;
constexpr uint32_t kRoadSeveralUnprotected = 0x2020022;
constexpr uint32_t kRoadNoComposite = 0x2020025;

class GroupDeleteRoadTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    savedMask_ = GetSelectionModeState();
    pane = activePane;
    MoveWindow(container->Window(), 0, 0, 700, 600, TRUE);
    MoveWindow(view->m_hWnd, 0, 0, 640, 560, TRUE);
    pane->SetDisplayMargin(0);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    pane->SetSnapKinds(0);
    pane->SetSnapMode(0);
    modetest::UseAddKey(true);
    SetSelectionModeState(kRoadSelectOperations);
    line = Append(figtest::Line(kRoadPageCorner + 1270, kRoadPageCorner + 1270,
                                kRoadPageCorner + 2540, kRoadPageCorner + 1905));
    circle = Append(figtest::Ellipse(kRoadPageCorner + 3810, kRoadPageCorner + 1905, 635, 635));
    ASSERT_EQ(doc->SetInputMode(1), 1);
    ASSERT_NE(dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode()), nullptr);
    Repaint();
  }
  void TearDown() override {
    SetSelectionModeState(savedMask_);
    UndoViewTest::TearDown();
  }

  void Repaint() {
    InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane->m_hWnd);
    PumpMessages();
  }
  void MoveTo(int x, int y) {
    POINT p{x, y};
    ClientToScreen(pane->m_hWnd, &p);
    BwFeedMouseMove(p.x, p.y);
    PumpMessages();
  }
  void Click(int x, int y, bool add) {
    MoveTo(x, y);
    if (add) BwFeedKey(VK_SHIFT, true);
    BwFeedMouseButton(VK_LBUTTON, true);
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, false);
    PumpMessages();
    if (add) BwFeedKey(VK_SHIFT, false);
    PumpMessages();
    BwAdvanceClock(kRoadGesturePause);
    PumpMessages();
  }
  int X(int32_t units) const {
    return pane->DocToClientX(kRoadPageCorner) + units * kRoadPixels / kRoadUnits;
  }
  int Y(int32_t units) const {
    return pane->DocToClientY(kRoadPageCorner) + units * kRoadPixels / kRoadUnits;
  }

  // The pane's window written as a PNG and decoded again.
  testsupport::Picture Written(const std::string& name) {
    return testsupport::WrittenWindowPicture(pane->m_hWnd, name);
  }
  // Whether the 3 x 3 pixels around a pane pixel differ between two
  // pictures of its top-level window.
  bool Differs(const testsupport::Picture& a, const testsupport::Picture& b, int x, int y) {
    return testsupport::WindowPicturesDiffer(pane->m_hWnd, a, b, x, y);
  }

  CEditPane* pane = nullptr;
  int line = 0;
  int circle = 0;

 private:
  uint16_t savedMask_ = 0;
};

TEST_F(GroupDeleteRoadTest, ClickAddGroupUngroupDeleteAndThreeUndos) {
  const std::vector<Bytes> original = PageRecords(page);

  Click(X(1905), Y(1587) + 1, false);
  ASSERT_EQ(Current(), std::vector<int>{line});
  Click(X(3810 + 635), Y(1905), true);
  ASSERT_EQ(Current(), (std::vector<int>{line, circle}));
  EXPECT_TRUE(Prohibited(kRoadSeveralUnprotected));
  EXPECT_TRUE(Prohibited(kRoadNoComposite));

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
  Repaint();
  const testsupport::Picture empty = Written("group-road-empty.png");

  for (int i = 0; i < 3; ++i) Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), original);
  Repaint();
  const testsupport::Picture restored = Written("group-road-restored.png");
  ASSERT_EQ(restored.width, empty.width);
  ASSERT_EQ(restored.height, empty.height);
  EXPECT_TRUE(Differs(empty, restored, X(1905), Y(1587) + 1)) << "the line shows";
  EXPECT_TRUE(Differs(empty, restored, X(3810 + 635), Y(1905))) << "the circle shows";
  EXPECT_FALSE(Differs(empty, restored, X(3175), Y(3810))) << "blank paper stays blank";
}

}  // namespace
