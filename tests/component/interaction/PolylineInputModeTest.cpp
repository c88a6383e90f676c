// The polyline mode: vertices by clicks, the limit, closing with Ctrl,
// stepping back with the right button, fills and the road variant.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "interaction/PolylineInputMode.h"
#include "shared/FigureKind.h"
#include "win/Input.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::PointAt;
using drawtest::operator==;

constexpr int kPolylineType = 16;
constexpr int kRoadPolylineType = 24;

class PolylineInputModeTest : public drawtest::DrawingModeTest {
 protected:
  // Clicks at the points, then a click on the last one again (finishes).
  void Draw(CPolylineInputMode* mode, const std::vector<FDMPOINT>& points, UINT lastKeys = 0) {
    // The keys in lastKeys go with the final click alone. No finishing action is sent here, so the
    // polyline stays open and the caller ends it with a double click or a further step.
    for (size_t i = 0; i < points.size(); ++i) {
      Click(mode, points[i], i + 1 == points.size() ? lastKeys : kNoKeys);
    }
  }
  // Little-endian word at byte 6 of the record. The tests mask it with 0xC00: 0 means open, 0x800
  // closed onto the first vertex.
  static uint16_t StyleWord(const Bytes& record) { return shared::ReadU16LE(record.data() + 6); }
};

TEST_F(PolylineInputModeTest, TheRecordHoldsEveryVertex) {
  auto* mode = Start<CPolylineInputMode>(kPolylineType);
  doc->GetBorder(0)->m_lineStyle = 1;
  const std::vector<FDMPOINT> points = {At(0, 0), At(1000, 0), At(1000, 700), At(-300, 900)};
  Draw(mode, points);
  EXPECT_EQ(Count(), 0);
  // The double click lies on the fourth vertex and adds none: the stored count below is still 4.
  mode->OnLButtonDblClk(kNoKeys, page, -300, 900);
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Polyline);
  // An 18-byte head and 8 bytes per vertex: four vertices give 50 bytes, and the length word at
  // byte 4 must agree with the real size.
  EXPECT_EQ(record.size(), 18u + 8 * points.size());
  EXPECT_EQ(shared::ReadU16LE(record.data() + 4), 18 + 8 * points.size());
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(PointAt(record, 18 + 8 * i) == points[i]) << i;
  }
  EXPECT_EQ(StyleWord(record) & 0xC00, 0) << "open";
}

TEST_F(PolylineInputModeTest, APressOnTheLastVertexFinishes) {
  auto* mode = Start<CPolylineInputMode>(kPolylineType);
  // The press places the first vertex and the release the second, so one drag already yields a
  // segment.
  Drag(mode, At(0, 0), At(1000, 0));
  EXPECT_EQ(mode->GetVertexCount(), 2);
  // No release follows: the press alone must store the figure.
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  ASSERT_EQ(Count(), 1);
  // 18 + 2 * 8: the finishing press added no third vertex.
  EXPECT_EQ(LastRecord().size(), 34u);
}

TEST_F(PolylineInputModeTest, The701stVertexBeepsAndIsRefused) {
  auto* mode = Start<CPolylineInputMode>(kPolylineType);
  // x alternates between 0 and 1000 and y grows by 10, so no click falls on the vertex before it,
  // which would finish the polyline early.
  for (int i = 0; i < 700; ++i) Click(mode, At((i % 2) * 1000, i * 10));
  ASSERT_EQ(mode->GetVertexCount(), 700);
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, At(5000, 5000));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetVertexCount(), 700);
  EXPECT_EQ(mode->GetGestureState(), CPolylineInputMode::kCollecting);
  // Refusing the vertex left the gesture running, so Enter can still store the 700 vertices held.
  // The position passed is the refused one and is not added either.
  mode->OnEnterKey(kNoKeys, page, 5000, 5000);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 700);
}

TEST_F(PolylineInputModeTest, CtrlNearTheFirstVertexClosesThePolyline) {
  struct Case {
    UINT keys;
    uint16_t closure;
  };
  // The same clicks are run with and without Ctrl. With it the fourth vertex moves from (30, 20)
  // to (0, 0) and the closure bit is set; without it the vertex stays put and the polyline is
  // open.
  for (const Case c : {Case{kCtrl, 0x800}, Case{kNoKeys, 0}}) {
    SCOPED_TRACE(c.keys);
    auto* mode = Start<CPolylineInputMode>(kPolylineType);
    Draw(mode, {At(0, 0), At(1000, 0), At(1000, 1000)});
    // Near vertex 0: with Ctrl the vertex lands on it.
    Click(mode, At(30, 20), c.keys);
    mode->OnLButtonDblClk(c.keys, page, 30, 20);
    const Bytes record = LastRecord();
    ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 4);
    // Byte 18 + 24 is the fourth vertex, index 3, after three vertices of 8 bytes.
    EXPECT_TRUE(PointAt(record, 18 + 24) == (c.keys ? At(0, 0) : At(30, 20)));
    EXPECT_EQ(StyleWord(record) & 0xC00, c.closure);
  }
}

TEST_F(PolylineInputModeTest, CtrlShowsTheVertexSnapCursorAfterTwoVertices) {
  auto* mode = Start<CPolylineInputMode>(kPolylineType);
  Draw(mode, {At(0, 0), At(1000, 0)});
  // Sets a known shape first, so that the check after Ctrl shows that the key left the cursor
  // alone.
  activePane->SetCursorShape(CPolylineInputMode::kDrawingCursor);
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 500, 500);
  EXPECT_EQ(activePane->GetCursorShape(), CPolylineInputMode::kDrawingCursor) << "two vertices";
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 500, 500);
  // The third vertex is what makes Ctrl offer the snap: from here on the same key press changes
  // the cursor.
  Click(mode, At(1000, 1000));
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 500, 500);
  EXPECT_EQ(activePane->GetCursorShape(), CPolylineInputMode::kVertexSnapCursor);
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 500, 500);
  EXPECT_EQ(activePane->GetCursorShape(), CPolylineInputMode::kDrawingCursor);
}

TEST_F(PolylineInputModeTest, TheRightButtonStepsBackAndCancelsAtTheFirstVertex) {
  auto* mode = Start<CPolylineInputMode>(kPolylineType);
  Draw(mode, {At(0, 0), At(1000, 0), At(1000, 1000)});
  // Drops (1000, 1000); the snap reference must then fall back to the new last vertex, (1000, 0).
  mode->OnRButtonDown(MK_RBUTTON, page, 500, 500);
  EXPECT_EQ(mode->GetVertexCount(), 2);
  POINT reference{};
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 1000);
  EXPECT_EQ(reference.y, 0);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  // The double click at (500, 500) is away from the last vertex and still finishes without adding
  // its own position.
  mode->OnLButtonDblClk(kNoKeys, page, 500, 500);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 2);

  // The mode takes a new polyline straight after the last one. With a single vertex placed,
  // stepping back has nothing left to keep and cancels.
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 3000);
  // Empties the notices of the finished polyline, so that the 1 read below comes from the cancel.
  TakeNotices();
  mode->OnRButtonDown(MK_RBUTTON, page, 0, 3000);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 1);
}

TEST_F(PolylineInputModeTest, WithTheFillSwitchThreeVerticesMakeAFillAndTwoAPolyline) {
  doc->GetInterior()->m_interiorType = 1;
  auto* mode = Start<CPolylineInputMode>(kPolylineType);
  // Two vertices enclose no area, so the fill switch has no effect on this drawing.
  Draw(mode, {At(0, 0), At(1000, 0)});
  mode->OnLButtonDblClk(kNoKeys, page, 1000, 0);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Polyline);
  Draw(mode, {At(0, 2000), At(1000, 2000), At(1000, 3000)});
  mode->OnLButtonDblClk(kNoKeys, page, 1000, 3000);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
}

TEST_F(PolylineInputModeTest, TheRoadDoesNotFinishOnAReleaseOnTheLastVertex) {
  for (int type : {kPolylineType, kRoadPolylineType}) {
    SCOPED_TRACE(type);
    auto* mode = Start<CPolylineInputMode>(type);
    Drag(mode, At(0, 0), At(2000, 0));
    // A release on the last vertex: the plain polyline finishes.
    mode->OnMouseMove(kNoKeys, page, 2000, 0);
    // A release with no press before it, so that the release itself is tested: the plain type
    // becomes idle, the road type goes on collecting.
    mode->OnLButtonUp(kNoKeys, page, 2000, 0);
    EXPECT_EQ(mode->IsIdle(), type == kPolylineType);
    // Ends the gesture that the road type still has open.
    mode->OnEscapeKey(kNoKeys, page, 0, 0);
  }
}

}  // namespace
