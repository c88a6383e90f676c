// The regular polygon mode: placement by extent and by centre with and
// without Ctrl, the record and its marking, the minimum size, and the
// angle helper.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DrawingModeFixture.h"
#include "interaction/RegularPolygonInputMode.h"
#include "shared/FigureKind.h"
#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::kShift;
using drawtest::PointAt;
using drawtest::operator==;

constexpr int kPolygonType = 22;
constexpr double kPi = std::numbers::pi;

// The coordinates are widened to double before the subtraction, so far-apart points cannot
// overflow.
double Distance(FDMPOINT a, FDMPOINT b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

class RegularPolygonInputModeTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    // The tests overwrite the side count in the document's input setup, so the value found there
    // is kept and put back in TearDown.
    savedSides_ = doc->GetInputSetup()->m_polygonSide;
  }
  void TearDown() override {
    // Restored before the base class tears down, while the document is still there to take it.
    doc->GetInputSetup()->m_polygonSide = savedSides_;
    DrawingModeTest::TearDown();
  }
  // Draws a polygon of n sides from p to q; the stored vertices.
  std::vector<FDMPOINT> Draw(int sides, int16_t boxMode, FDMPOINT p, FDMPOINT q, UINT keys) {
    doc->GetInputSetup()->m_polygonSide = static_cast<int16_t>(sides);
    // Box mode 1 places the polygon by its extent, from press to cursor; box mode 2 takes the
    // press as the centre and the cursor as the radius.
    doc->GetInputSetup()->m_boxMode = boxMode;
    auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
    // Some tests draw more than once, so the count is compared with the one before this drag and
    // not with 1.
    const int before = Count();
    // Ctrl at the press would start at the last input point.
    mode->OnLButtonDown(MK_LBUTTON, page, p.x, p.y);
    mode->OnMouseMove(keys | MK_LBUTTON, page, q.x, q.y);
    mode->OnLButtonUp(keys, page, q.x, q.y);
    EXPECT_EQ(Count(), before + 1);
    const Bytes record = LastRecord();
    std::vector<FDMPOINT> vertices;
    // The stored count includes the repeated first vertex: five sides give six points, the last
    // equal to the first.
    for (int i = 0; i < shared::ReadU16LE(record.data() + 16); ++i)
      vertices.push_back(PointAt(record, 18 + 8 * i));
    return vertices;
  }
  // The least distance from p to a vertex, and to a side's middle.
  static double ToVertex(const std::vector<FDMPOINT>& v, FDMPOINT p) {
    // Starts above the distances that occur here. An empty list would return this value and so
    // fail the upper limits the tests put on the result.
    double best = 1e9;
    for (const FDMPOINT& q : v) best = std::min(best, Distance(p, q));
    return best;
  }
  static double ToSideMiddle(const std::vector<FDMPOINT>& v, FDMPOINT p) {
    double best = 1e9;
    // Each pair of neighbours is a side. The repeated first vertex at the end supplies the closing
    // side, so no wrap-around is needed.
    for (size_t i = 0; i + 1 < v.size(); ++i) {
      // Whole-number division can put the middle off by half a unit, which the tolerance of 4
      // takes in together with the rounding of the vertices.
      const FDMPOINT m{(v[i].x + v[i + 1].x) / 2, (v[i].y + v[i + 1].y) / 2};
      best = std::min(best, Distance(p, m));
    }
    return best;
  }

 private:
  int16_t savedSides_ = 5;
};

TEST(VectorAngleRadiansTest, AnswersZeroUpToTwoPi) {
  struct Case {
    FDMPOINT to;
    double angle;
  };
  // The angle starts at the positive x axis and grows towards positive y: (0, 5) gives a quarter
  // turn and (0, -5) three quarters, not a negative angle.
  const Case cases[] = {{At(0, 5), kPi / 2},     {At(3, 0), 0},          {At(-3, 0), kPi},
                        {At(0, -5), 1.5 * kPi},  {At(4, 4), kPi / 4},    {At(-4, -4), 1.25 * kPi},
                        {At(4, -4), 1.75 * kPi}, {At(-4, 4), 0.75 * kPi}};
  for (const Case& c : cases) {
    // Both points are shifted by (10, 10), so a result taken from the end point alone instead of
    // the difference would fail.
    EXPECT_NEAR(VectorAngleRadians(At(10, 10), At(10 + c.to.x, 10 + c.to.y)), c.angle, 1e-9)
        << c.to.x << "," << c.to.y;
  }
}

TEST_F(RegularPolygonInputModeTest, FiveSidesByExtentSpanAVertexAndTheOppositeSide) {
  const FDMPOINT p = At(0, 0);
  const FDMPOINT q = At(0, 2000);
  // With an odd number of sides the axis runs from a vertex to the middle of the opposite side.
  // The span of 2000 is R + R * cos 36 degrees, so R is about 1106.
  const std::vector<FDMPOINT> plain = Draw(5, 1, p, q, kNoKeys);
  EXPECT_LE(ToVertex(plain, p), 4.0) << "the press is a vertex";
  EXPECT_LE(ToSideMiddle(plain, q), 4.0) << "the cursor the middle of a side";
  // The cursor is half a side, about 650, from the nearest vertex, far beyond the limit of 100.
  EXPECT_GT(ToVertex(plain, q), 100.0);
  // Ctrl turns the same polygon end for end: the vertex is now at the cursor and the side at the
  // press.
  const std::vector<FDMPOINT> ctrl = Draw(5, 1, p, q, kCtrl);
  EXPECT_LE(ToVertex(ctrl, q), 4.0) << "with Ctrl the cursor is a vertex";
  EXPECT_LE(ToSideMiddle(ctrl, p), 4.0);
  EXPECT_GT(ToVertex(ctrl, p), 100.0);
}

TEST_F(RegularPolygonInputModeTest, SixSidesByExtentSpanALongDiagonalOrTwoSides) {
  const FDMPOINT p = At(0, 0);
  const FDMPOINT q = At(1200, 900);
  // With an even number of sides both ends are alike. The drag is 1500 long and is the long
  // diagonal, so the radius is 750.
  const std::vector<FDMPOINT> plain = Draw(6, 1, p, q, kNoKeys);
  EXPECT_LE(ToVertex(plain, p), 4.0);
  EXPECT_LE(ToVertex(plain, q), 4.0);
  // With Ctrl the same 1500 is the distance between two opposite sides, and the polygon is larger:
  // its radius is 750 / cos 30 degrees, about 866.
  const std::vector<FDMPOINT> ctrl = Draw(6, 1, p, q, kCtrl);
  EXPECT_LE(ToSideMiddle(ctrl, p), 4.0);
  EXPECT_LE(ToSideMiddle(ctrl, q), 4.0);
}

TEST_F(RegularPolygonInputModeTest, ByCentreTheCursorIsAVertexOrWithCtrlASideMiddle) {
  // An odd number, an even number and the smallest polygon are covered, as by centre the rule does
  // not depend on parity.
  for (int sides : {3, 5, 8}) {
    SCOPED_TRACE(sides);
    const FDMPOINT centre = At(5000, 5000);
    // The offset from the centre is (800, 600), a distance of exactly 1000.
    const FDMPOINT q = At(5800, 5600);
    const std::vector<FDMPOINT> plain = Draw(sides, 2, centre, q, kNoKeys);
    EXPECT_LE(ToVertex(plain, q), 4.0);
    for (const FDMPOINT& v : plain) EXPECT_NEAR(Distance(centre, v), 1000.0, 4.0);
    // With Ctrl the 1000 reaches to a side's middle, so the vertices lie farther out, at 1000 /
    // cos(pi / n): 2000 for the triangle, about 1236 for five sides and 1082 for eight.
    const std::vector<FDMPOINT> ctrl = Draw(sides, 2, centre, q, kCtrl);
    EXPECT_LE(ToSideMiddle(ctrl, q), 4.0);
    for (const FDMPOINT& v : ctrl)
      EXPECT_NEAR(Distance(centre, v), 1000.0 / std::cos(kPi / sides), 4.0);
  }
}

TEST_F(RegularPolygonInputModeTest, TheRecordRepeatsTheFirstVertexAndCarriesTheMarking) {
  doc->GetInputSetup()->m_polygonSide = 7;
  doc->GetInputSetup()->m_boxMode = 2;
  doc->GetBorder(0)->m_lineStyle = 1;
  auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 700, 300);
  // The record being built during the drag. Its kind word carries a mark that must be gone from
  // the stored record, as the last check of this test shows.
  const uint8_t* work = mode->GetWorkRecord();
  EXPECT_EQ(shared::ReadU16LE(work + 2) & 0x300, 0x200) << "kind-word bit 9 while dragging";
  mode->OnLButtonUp(kNoKeys, page, 700, 300);
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Polyline);
  // Seven sides and the repeated first vertex make 8 points and 18 + 64 = 82 bytes; the eighth
  // point starts at byte 74.
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 8);
  EXPECT_EQ(record.size(), 18u + 8 * 8);
  EXPECT_TRUE(PointAt(record, 18) == PointAt(record, 18 + 8 * 7));
  // Byte 7 is the high byte of the style word at byte 6, so 0x04 here is the bit 0x400 of that
  // word.
  EXPECT_EQ(record[7], 0x04);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 2) & 0x300, 0);
}

// While dragging, the coordinate window gets the polygon with the side
// count and, after the vertices, the radius point, the first point and the
// centre; the work record and the stored one keep only the vertices.
TEST_F(RegularPolygonInputModeTest, TheCoordinateWindowGetsTheRadiusPointFirstPointAndCentre) {
  CDravControlApp& app = TheDravApp();
  app.ShowCoordinateWindow(1);
  struct Closer {
    CDravControlApp& app;
    // Hides the window again on leaving the test, also when an ASSERT returns early, so that later
    // tests do not find it open.
    ~Closer() { app.ShowCoordinateWindow(0); }
  } closer{app};
  CCoordinateWindow* window = app.GetCoordinateWindow();
  ASSERT_NE(window, nullptr);
  // Six sides spanning 2000 by extent: the long diagonal runs from (0, 0) to (2000, 0), which puts
  // the centre at (1000, 0).
  doc->GetInputSetup()->m_polygonSide = 6;
  doc->GetInputSetup()->m_boxMode = 1;
  auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
  const int before = Count();
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 2000, 0);
  const uint8_t* work = mode->GetWorkRecord();
  const uint16_t workLength = shared::ReadU16LE(work + 4);
  // First byte behind the seven vertices: 18 + 56 = 74. The three extra points start at 74, 82 and
  // 90.
  const size_t after = 18 + 8 * 7;
  const Bytes& measured = window->GetLastRecord();
  // The window's record must reach byte 98 to hold the extra points; a longer work record would
  // set the size instead.
  ASSERT_EQ(measured.size(), std::max<size_t>(workLength, after + 24));
  EXPECT_TRUE(PointAt(measured, after) == At(2000, 0)) << "the radius point";
  EXPECT_TRUE(PointAt(measured, after + 8) == At(0, 0)) << "the first point";
  EXPECT_TRUE(PointAt(measured, after + 16) == At(1000, 0)) << "the centre";
  EXPECT_EQ(shared::ReadU16LE(work + 16), 7);
  // The work record's own length stops short of the extra points, and its count stays at 7, so
  // they exist only in what the window is given.
  EXPECT_LT(workLength, after + 24);
  mode->OnLButtonUp(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), before + 1);
  // The same limit for the stored figure: the measuring points must not reach the page.
  EXPECT_LT(LastRecord().size(), after + 24);
}

TEST_F(RegularPolygonInputModeTest, TheFillSwitchMakesAFill) {
  doc->GetInterior()->m_interiorType = 1;
  Draw(6, 2, At(0, 0), At(1000, 0), kNoKeys);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
}

TEST_F(RegularPolygonInputModeTest, TheMinimumSizeFollowsTheLineWeight) {
  // A square by centre: width and height are twice the drag.
  struct Case {
    double weight;
    int32_t refused;
    int32_t taken;
  };
  // With weight 2.7 a drag of 39 gives a square of 78, which is refused, and 40 gives 80, which is
  // taken. With weight 0.5 only the drag without any extent is refused.
  for (const Case c : {Case{0.5, 0, 1}, Case{2.7, 39, 40}}) {
    SCOPED_TRACE(c.weight);
    doc->GetBorder(0)->m_weight = c.weight;
    doc->GetInputSetup()->m_polygonSide = 4;
    doc->GetInputSetup()->m_boxMode = 2;
    auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
    const int before = Count();
    // The release comes while the square is still too small: nothing is stored and the gesture
    // stays open.
    Drag(mode, At(0, 0), At(0, c.refused));
    EXPECT_EQ(Count(), before);
    EXPECT_FALSE(mode->IsIdle()) << "the drag goes on";
    // No new press is sent: the refused drag is carried on, with its centre still at (0, 0), until
    // it is large enough.
    mode->OnMouseMove(MK_LBUTTON, page, 0, c.taken);
    mode->OnLButtonUp(kNoKeys, page, 0, c.taken);
    EXPECT_EQ(Count(), before + 1);
    EXPECT_TRUE(mode->IsIdle());
  }
}

TEST_F(RegularPolygonInputModeTest, EscCancelsAndNotifies) {
  auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1000, 1000);
  // Empties the list after the drag has begun, so that the 1 below is the notice of the cancel.
  TakeNotices();
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

// The side count is held within 3 to 20, the range the setting takes,
// also when a stored setting carries another value.
TEST_F(RegularPolygonInputModeTest, TheSideCountIsHeldWithinThreeToTwenty) {
  struct Case {
    int16_t setting;
    uint16_t sides;
  };
  // Settings above the range become 20 and those below it 3, negative ones included; 20 itself is
  // taken as it stands.
  for (const Case c : {Case{1000, 20}, Case{21, 20}, Case{2, 3}, Case{-4, 3}, Case{20, 20}}) {
    SCOPED_TRACE(c.setting);
    const std::vector<FDMPOINT> vertices = Draw(c.setting, 2, At(0, 0), At(3000, 0), kNoKeys);
    // One more than the sides for the repeated first vertex: 21 points and 186 bytes at the upper
    // limit, 4 points and 50 bytes at the lower.
    ASSERT_EQ(vertices.size(), c.sides + 1u);
    EXPECT_EQ(LastRecord().size(), 18u + 8 * (c.sides + 1));
    EXPECT_TRUE(vertices.front() == vertices.back());
  }
}

// Shift, in the drag's keys or pressed during the drag, keeps the drag
// direction at a multiple of 45 degrees: the hexagon's long diagonal runs
// along the x axis.
TEST_F(RegularPolygonInputModeTest, ShiftKeepsTheDragAtMultiplesOf45Degrees) {
  doc->GetInputSetup()->m_polygonSide = 6;
  doc->GetInputSetup()->m_boxMode = 1;
  for (bool keyDown : {false, true}) {
    SCOPED_TRACE(keyDown ? "the Shift key pressed" : "Shift in the keys");
    auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
    const int before = Count();
    mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
    if (keyDown) {
      // (2000, 600) lies about 17 degrees off the x axis, so the nearest multiple of 45 degrees is
      // 0. The key press that follows repeats the position and must bring the snap without another
      // move.
      mode->OnMouseMove(MK_LBUTTON, page, 2000, 600);
      mode->OnKeyDown(VK_SHIFT, 1, 0, page, 2000, 600);
    } else {
      mode->OnMouseMove(MK_LBUTTON | kShift, page, 2000, 600);
    }
    // Shift is in the release's keys in both variants, so the final position is snapped too.
    mode->OnLButtonUp(kShift, page, 2000, 600);
    if (keyDown) mode->OnKeyUp(VK_SHIFT, 1, 0, page, 2000, 600);
    ASSERT_EQ(Count(), before + 1);
    const Bytes r = LastRecord();
    std::vector<FDMPOINT> vertices;
    for (int i = 0; i < 7; ++i) vertices.push_back(PointAt(r, 18 + 8 * i));
    EXPECT_LE(ToVertex(vertices, At(0, 0)), 4.0);
    int onAxis = 0;
    // The seventh point repeats the first and is left out. Asking for x above 1000 excludes the
    // vertex at the press, which is on the axis as well, so one vertex remains.
    for (int i = 0; i < 6; ++i) onAxis += (std::abs(vertices[i].y) <= 2 && vertices[i].x > 1000);
    EXPECT_EQ(onAxis, 1) << "the far end of the diagonal";
  }
}

// Enter and Space start the drag at the cursor and finish it at the
// cursor.
TEST_F(RegularPolygonInputModeTest, EnterAndSpaceStartAndFinishAtTheCursor) {
  doc->GetInputSetup()->m_polygonSide = 6;
  doc->GetInputSetup()->m_boxMode = 1;
  for (bool space : {false, true}) {
    SCOPED_TRACE(space ? "Space" : "Enter");
    auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
    const int before = Count();
    // Sends the key under test with the cursor position, so that both keys go through the same
    // checks.
    auto key = [&](FDMPOINT p) {
      return space ? mode->OnSpaceKey(kNoKeys, page, p.x, p.y)
                   : mode->OnEnterKey(kNoKeys, page, p.x, p.y);
    };
    EXPECT_EQ(key(At(0, 0)), 1);
    EXPECT_FALSE(mode->IsIdle());
    // The second key finishes the drag. Its answer is checked only as being non-zero, unlike the 1
    // of the starting key.
    EXPECT_NE(key(At(1200, 900)), 0);
    EXPECT_TRUE(mode->IsIdle());
    ASSERT_EQ(Count(), before + 1);
    const Bytes r = LastRecord();
    std::vector<FDMPOINT> vertices;
    for (int i = 0; i < 7; ++i) vertices.push_back(PointAt(r, 18 + 8 * i));
    EXPECT_LE(ToVertex(vertices, At(0, 0)), 4.0);
    EXPECT_LE(ToVertex(vertices, At(1200, 900)), 4.0);
  }
}

// The right button and Backspace cancel a drag as Esc does (the right
// button also keeps the context menu away); idle, all three answer 0 and
// still tell the host.
TEST_F(RegularPolygonInputModeTest, TheRightButtonAndBackspaceCancelAndNotify) {
  enum class Key { kRightButton, kBackspace, kEscape };
  struct Case {
    const char* name;
    Key key;
    bool dragging;
  };
  const Case cases[] = {{"right button, dragging", Key::kRightButton, true},
                        {"Backspace, dragging", Key::kBackspace, true},
                        {"right button, idle", Key::kRightButton, false},
                        {"Backspace, idle", Key::kBackspace, false},
                        {"Esc, idle", Key::kEscape, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
    if (c.dragging) {
      mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
      mode->OnMouseMove(MK_LBUTTON, page, 1000, 1000);
    }
    // Set to 0 for each case, so that a flag left by the right button case cannot show up in the
    // next ones.
    doc->EventState().swallowShortcutMenu = 0;
    TakeNotices();
    int result = 0;
    switch (c.key) {
      case Key::kRightButton:
        result = mode->OnRButtonDown(MK_RBUTTON, page, 1000, 1000);
        break;
      case Key::kBackspace:
        result = mode->OnBackspaceKey(kNoKeys, page, 1000, 1000);
        break;
      case Key::kEscape:
        result = mode->OnEscapeKey(kNoKeys, page, 1000, 1000);
        break;
    }
    // The answer tells whether there was a drag to cancel, while the notice below is sent in
    // either case.
    EXPECT_EQ(result, c.dragging ? 1 : 0);
    EXPECT_TRUE(mode->IsIdle());
    EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
    EXPECT_EQ(doc->EventState().swallowShortcutMenu,
              c.dragging && c.key == Key::kRightButton ? 1 : 0);
    // Neither a cancelled drag nor an idle key may leave the mode holding the busy token.
    EXPECT_FALSE(mode->HoldsBusyToken());
    EXPECT_EQ(Count(), 0);
  }
  doc->EventState().swallowShortcutMenu = 0;
}

// While dragging the snap reference is the start of the drag: the press,
// or with Ctrl the last input point the drag started from.
TEST_F(RegularPolygonInputModeTest, TheSnapReferenceIsTheStartOfTheDrag) {
  doc->GetInputSetup()->m_polygonSide = 4;
  doc->GetInputSetup()->m_boxMode = 2;
  auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
  POINT reference{};
  // Idle, there is no drag and so no reference. The same is checked again after the first polygon
  // is finished.
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  mode->OnLButtonDown(MK_LBUTTON, page, 300, 400);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 300);
  EXPECT_EQ(reference.y, 400);
  mode->OnMouseMove(MK_LBUTTON, page, 1300, 400);
  mode->OnLButtonUp(kNoKeys, page, 1300, 400);
  ASSERT_TRUE(mode->IsIdle());
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  // The press is at (5000, 5000), but with Ctrl the drag starts from (1300, 400), where the
  // previous drag was released.
  mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, 5000, 5000);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 1300) << "the last input point: the previous release";
  EXPECT_EQ(reference.y, 400);
  // Ends the drag that the Ctrl press opened, so that the test does not leave it running.
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// Ctrl pressed during the drag turns the placement at once, as Ctrl in the
// drag's keys does: the pentagon's cursor becomes a vertex.
TEST_F(RegularPolygonInputModeTest, TheCtrlKeyDuringTheDragTurnsThePlacement) {
  // Draws the polygon to compare with, Ctrl being in the keys of the move and the release. Draw
  // also leaves five sides and box mode 1 in the setup, which the drag below relies on.
  const std::vector<FDMPOINT> withCtrl = Draw(5, 1, At(0, 0), At(0, 2000), kCtrl);
  auto* mode = Start<CRegularPolygonInputMode>(kPolygonType);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 0, 2000);
  // The key comes at the cursor's unchanged position and no move follows it, so the new placement
  // must come from the key itself.
  EXPECT_EQ(mode->OnKeyDown(VK_CONTROL, 1, 0, page, 0, 2000), 1);
  // The release carries no Ctrl flag, and the placement turned by the key must still be the one
  // stored.
  mode->OnLButtonUp(kNoKeys, page, 0, 2000);
  ASSERT_EQ(Count(), 2);
  const Bytes record = LastRecord();
  std::vector<FDMPOINT> vertices;
  for (int i = 0; i < 6; ++i) vertices.push_back(PointAt(record, 18 + 8 * i));
  ASSERT_EQ(withCtrl.size(), vertices.size());
  // Compared point by point without a tolerance: both ways of giving Ctrl must produce the same
  // vertices in the same order.
  for (size_t i = 0; i < vertices.size(); ++i) EXPECT_TRUE(vertices[i] == withCtrl[i]) << i;
  EXPECT_LE(ToVertex(vertices, At(0, 2000)), 2.0) << "the cursor is a vertex";
}

}  // namespace
