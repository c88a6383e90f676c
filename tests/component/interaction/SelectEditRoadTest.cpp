// The selecting and editing road through fed input: a user clicks, resizes,
// drags, bands, adds and joins figures in a view control of the host's container,
// with the select-and-edit mode installed by the document; undo and redo
// walk the changes back and forth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "ModeFixture.h"
#include "OverlayFixture.h"
#include "RoadPane.h"
#include "UndoFixture.h"
#include "edit/UndoManager.h"
#include "interaction/HandleOverlays.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionModeState.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

using seltest::Bytes;

constexpr uint16_t kRoadAllOperations = 31;
constexpr UINT kRoadHoldMilliseconds = 200;

// A point measured from the page's top-left corner.
FDMPOINT OnPage(int32_t x, int32_t y) {
  return FDMPOINT{roadtest::kPageCorner + x, roadtest::kPageCorner + y};
}

Bytes LineFrom(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const FDMPOINT a = OnPage(x1, y1);
  const FDMPOINT b = OnPage(x2, y2);
  return figtest::Line(a.x, a.y, b.x, b.y);
}

using Ends = std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>;

Ends EndsOf(const Bytes& line) {
  const FDMPOINT a = figures::ReadRecordPoint(line.data() + 16);
  const FDMPOINT b = figures::ReadRecordPoint(line.data() + 24);
  return {{a.x, a.y}, {b.x, b.y}};
}

Ends EndsAt(FDMPOINT a, FDMPOINT b) { return {{a.x, a.y}, {b.x, b.y}}; }

class SelectEditRoadTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    savedMask_ = GetSelectionModeState();
    pane = activePane;
    // The container and the view grow, so that the road's drags stay
    // inside the pane.
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    RECT client{};
    GetClientRect(pane->m_hWnd, &client);
    ASSERT_GT(client.right, road.X(5080) + 16);
    ASSERT_GT(client.bottom, road.Y(5080) + 16);
    ASSERT_EQ(pane->GetZoom(), 1000);
    modetest::UseAddKey(true);
    ASSERT_EQ(TheDravApp().Settings().continueSelectionKey, 4);
    SetSelectionModeState(kRoadAllOperations);
    a = Append(LineFrom(1270, 1270, 2540, 1905));
    b = Append(LineFrom(1270, 3810, 1905, 3810));
    c = Append(LineFrom(2540, 3810, 3175, 4445));
    d = Append(LineFrom(2540, 4318, 5080, 5080));
    ASSERT_EQ(doc->SetInputMode(1), 1);
    ASSERT_NE(dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode()), nullptr);
    UpdateWindow(view->m_hWnd);
    InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane->m_hWnd);
  }
  void TearDown() override {
    SetSelectionModeState(savedMask_);
    UndoViewTest::TearDown();
  }

  void Button(BYTE button, bool down) {
    BwFeedMouseButton(button, down);
    PumpMessages();
  }
  // Time passes between two gestures, so that no press makes a double
  // click of the one before.
  static void Pause() {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
  }
  void ClickAt(int x, int y) {
    road.MoveTo(x, y);
    Button(VK_LBUTTON, true);
    Button(VK_LBUTTON, false);
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
  int a = 0, b = 0, c = 0, d = 0;

 private:
  uint16_t savedMask_ = 0;
};

TEST_F(SelectEditRoadTest, ClickResizeHoldMoveBandAddAndUndoRedo) {
  const std::vector<Bytes> original = PageRecords(page);
  const overlaytest::PanePicture before = overlaytest::TakePicture(pane);

  // A click on A selects it alone; its eight resize handles stand 127
  // units outside its Region, and the pane shows them.
  ClickAt(road.X(1905), road.Y(1587) + 1);
  ASSERT_EQ(Current(), std::vector<int>{a});
  const CHandleList* handles = pane->GetHandleLists()->GetHandleList(CHandleOverlay::kResizeList);
  ASSERT_NE(handles, nullptr);
  ASSERT_EQ(handles->GetCount(), 8u);
  const FDMPOINT lt = OnPage(1270, 1270);
  const FDMPOINT rb = OnPage(2540, 1905);
  const int32_t mx = (lt.x + rb.x + 1) / 2;
  const int32_t my = (lt.y + rb.y + 1) / 2;
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {rb.x + roadtest::kUnits, rb.y + roadtest::kUnits},
      {lt.x - roadtest::kUnits, lt.y - roadtest::kUnits},
      {rb.x + roadtest::kUnits, lt.y - roadtest::kUnits},
      {lt.x - roadtest::kUnits, rb.y + roadtest::kUnits},
      {rb.x + roadtest::kUnits, my},
      {lt.x - roadtest::kUnits, my},
      {mx, rb.y + roadtest::kUnits},
      {mx, lt.y - roadtest::kUnits}};
  const overlaytest::PanePicture shown = overlaytest::TakePicture(pane);
  CHandleList::Position at = handles->GetFirstPosition();
  while (at != handles->End()) {
    const HandleItem* item = handles->GetNext(at);
    ASSERT_GE(item->index, 0);
    ASSERT_LT(item->index, 8);
    EXPECT_EQ(std::make_pair(item->x, item->y), expected[static_cast<size_t>(item->index)])
        << item->index;
    const int px = pane->DocToClientX(item->x);
    const int py = pane->DocToClientY(item->y);
    EXPECT_NE(shown.At(px, py), before.At(px, py)) << item->index;
  }

  Pause();
  // Handle 0 dragged 96 x 48 pixels beyond A's lower right end.
  road.MoveTo(pane->DocToClientX(rb.x + roadtest::kUnits),
              pane->DocToClientY(rb.y + roadtest::kUnits));
  EXPECT_EQ(pane->GetCursorShape(), 8);
  Button(VK_LBUTTON, true);
  road.MoveTo(road.X(2540) + 96, road.Y(1905) + 48);
  Button(VK_LBUTTON, false);
  const Bytes resized = PageRecords(page)[static_cast<size_t>(a)];
  // The release pixel lies 96 x 48 pixels (1016 x 508 units) beyond the
  // end. The pane converts a pixel exactly (its device position times
  // 127 / 12, rounded), but the page's corner at -16384 lies 0.09 pixel off
  // the pixel grid (16384 is 1548.09 pixels), so a pixel counted from the
  // corner's pixel is one unit past the length measured from the corner.
  const FDMPOINT released{pane->ClientToDocX(road.X(2540) + 96),
                          pane->ClientToDocY(road.Y(1905) + 48)};
  EXPECT_LE(std::abs(released.x - OnPage(3556, 0).x), 1);
  EXPECT_LE(std::abs(released.y - OnPage(0, 2413).y), 1);
  EXPECT_EQ(EndsOf(resized), EndsAt(OnPage(1270, 1270), released));

  Pause();
  // Holding the button 200 ms on A, then 48 pixels to the right.
  // (80, 40) pixels from A's start lie on it.
  road.MoveTo(road.X(1270) + 80, road.Y(1270) + 40);
  Button(VK_LBUTTON, true);
  BwAdvanceClock(kRoadHoldMilliseconds);
  PumpMessages();
  road.MoveTo(road.X(1270) + 128, road.Y(1270) + 40);
  Button(VK_LBUTTON, false);
  const Bytes moved = PageRecords(page)[static_cast<size_t>(a)];
  EXPECT_EQ(EndsOf(moved),
            EndsAt(OnPage(1270 + 508, 1270), FDMPOINT{released.x + 508, released.y}));

  Pause();
  // A band from empty space around B and C that crosses D.
  road.MoveTo(road.X(1016), road.Y(3556));
  Button(VK_LBUTTON, true);
  road.MoveTo(road.X(3429), road.Y(4572));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(Current(), (std::vector<int>{b, c}));

  Pause();
  // Shift adds A with a click.
  road.MoveTo(road.X(1270) + 128, road.Y(1270) + 40);
  BwFeedKey(VK_SHIFT, true);
  Button(VK_LBUTTON, true);
  Button(VK_LBUTTON, false);
  BwFeedKey(VK_SHIFT, false);
  PumpMessages();
  EXPECT_EQ(Current(), (std::vector<int>{b, c, a}));

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(a)], resized);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), original);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(a)], resized);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(a)], moved);
}

// The joining road: A and a line E that begins two units past A's lower
// right end are selected by a click and a Shift-click, and component
// method 6074 joins them.
TEST_F(SelectEditRoadTest, ClickAddJoinAndUndoRedo) {
  const int e = Append(LineFrom(2542, 1905, 3810, 1905));
  const std::vector<Bytes> original = PageRecords(page);

  ClickAt(road.X(1905), road.Y(1587) + 1);
  ASSERT_EQ(Current(), std::vector<int>{a});
  Pause();
  road.MoveTo(road.X(3175), road.Y(1905));
  BwFeedKey(VK_SHIFT, true);
  Button(VK_LBUTTON, true);
  Button(VK_LBUTTON, false);
  BwFeedKey(VK_SHIFT, false);
  PumpMessages();
  ASSERT_EQ(Current(), (std::vector<int>{a, e}));

  doc->RouteCommand(6074, nullptr);
  const std::vector<Bytes> joined = PageRecords(page);
  ASSERT_EQ(joined.size(), original.size() - 1);
  const Bytes& path = joined[static_cast<size_t>(a)];
  EXPECT_EQ(figures::RecordKindOf(path.data()), shared::FigureKind::Polyline);
  ASSERT_EQ(shared::ReadU16LE(path.data() + figures::kCountAt), 3);
  EXPECT_EQ(EndsAt(figures::ReadRecordPoint(path.data() + figures::kListPointsAt),
                   figures::ReadRecordPoint(path.data() + figures::kListPointsAt + 16)),
            EndsAt(OnPage(1270, 1270), OnPage(3810, 1905)));
  EXPECT_EQ(Current(), std::vector<int>{a});

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), original);
  EXPECT_EQ(Current(), (std::vector<int>{a, e}));
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), joined);
  EXPECT_EQ(Current(), std::vector<int>{a});
}

}  // namespace
