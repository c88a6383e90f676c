// The rectangle mode: squares, the centre construction, the minimum size,
// Shift mid-drag and the stored closed polyline.
#include <gtest/gtest.h>

#include <algorithm>

#include "DrawingModeFixture.h"
#include "interaction/BoxInputMode.h"
#include "shared/FigureKind.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kNoKeys;
using drawtest::PointAt;
using drawtest::operator==;

// Drags boxes through CBoxInputMode and reads the stored record back from the page. Each test
// first writes the document's border, interior or m_boxMode, then sends mouse and key handlers to
// a mode started with type 12 or 13, and checks the last record with PointAt or Corners. The
// settings are written before the press, so the drag under test runs with them.
constexpr int kSquareType = 12;
constexpr int kBoxType = 13;

// The corners of a stored box: least and greatest x and y.
FDMRECT Corners(const Bytes& record) {
  // Inverted extremes let the first point set all four sides. The loop reads five points of 8
  // bytes from offset 18, so the record must hold at least 18 + 40 = 58 bytes.
  FDMRECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (size_t i = 0; i < 5; ++i) {
    const FDMPOINT p = PointAt(record, 18 + 8 * i);
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

class BoxInputModeTest : public drawtest::DrawingModeTest {};

TEST_F(BoxInputModeTest, TheRecordIsAClosedFivePointPolyline) {
  doc->GetBorder(0)->m_lineStyle = 1;
  doc->GetInputSetup()->m_boxMode = CBoxInputMode::kCornerBoxMode;
  auto* mode = Start<CBoxInputMode>(kBoxType);
  Drag(mode, At(100, 200), At(900, 700));
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(r.size(), 58u);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 58);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 16), 5);
  EXPECT_EQ(r[7], 4) << "high byte of word 6";
  EXPECT_EQ(shared::ReadU16LE(r.data() + 2) & 0x300, 0);
  EXPECT_TRUE(PointAt(r, 18) == At(100, 200));
  EXPECT_TRUE(PointAt(r, 18 + 16) == At(900, 700));
  EXPECT_TRUE(PointAt(r, 18 + 32) == At(100, 200));
  // Towards larger x and y the outline turns through (x, a.y) first.
  EXPECT_TRUE(PointAt(r, 18 + 8) == At(900, 200));
}

TEST_F(BoxInputModeTest, Type12DragsASquare) {
  doc->GetInputSetup()->m_boxMode = CBoxInputMode::kCornerBoxMode;
  auto* mode = Start<CBoxInputMode>(kSquareType);
  Drag(mode, At(0, 0), At(30, 100));
  ASSERT_EQ(Count(), 1);
  const FDMRECT r = Corners(LastRecord());
  // The drag covers 30 by 100; the larger distance becomes the side, measured from the pressed
  // corner.
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 100);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
}

TEST_F(BoxInputModeTest, BoxMode0MakesThePressTheCentre) {
  doc->GetInputSetup()->m_boxMode = 0;
  auto* mode = Start<CBoxInputMode>(kBoxType);
  Drag(mode, At(1000, 1000), At(1050, 1020));
  ASSERT_EQ(Count(), 1);
  const FDMRECT r = Corners(LastRecord());
  // The release lies 50 and 20 from the press, and the box reaches as far to the other side: 1000
  // - 50 = 950 and 1000 - 20 = 980.
  EXPECT_EQ(r.left, 950);
  EXPECT_EQ(r.top, 980);
  EXPECT_EQ(r.right, 1050);
  EXPECT_EQ(r.bottom, 1020);
}

TEST_F(BoxInputModeTest, AHeavyLineRefusesSmallBoxes) {
  doc->GetInputSetup()->m_boxMode = CBoxInputMode::kCornerBoxMode;
  auto* mode = Start<CBoxInputMode>(kBoxType);
  struct Case {
    double weight;
    FDMPOINT to;
    bool added;
  };
  // At weight 2.5 both sides must reach 80, so 79 on either axis is refused; at 0.9 a 1 by 1 box
  // passes but a zero width does not.
  const Case cases[] = {{2.5, At(79, 500), false},
                        {2.5, At(500, 79), false},
                        {2.5, At(80, 80), true},
                        {0.9, At(1, 1), true},
                        {0.9, At(0, 5), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weight << " " << c.to.x << "," << c.to.y);
    doc->GetBorder(0)->m_weight = c.weight;
    const int before = Count();
    Drag(mode, At(0, 0), c.to);
    EXPECT_EQ(Count() - before, c.added ? 1 : 0);
    EXPECT_EQ(mode->IsIdle(), c.added) << "a refused box keeps the drag";
    // One mode serves all the cases, so a drag kept after a refusal has to be cancelled before the
    // next press.
    if (!c.added) mode->OnEscapeKey(kNoKeys, page, 0, 0);
  }
}

TEST_F(BoxInputModeTest, ShiftPressedMidDragSquaresAtOnceAndItsReleaseRestores) {
  doc->GetInputSetup()->m_boxMode = CBoxInputMode::kCornerBoxMode;
  auto* mode = Start<CBoxInputMode>(kBoxType);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 300, 100);
  // No mouse move follows the key, so the handler is given the pointer's position itself; 300 by
  // 100 becomes 300 by 300.
  mode->OnKeyDown(VK_SHIFT, 1, 0, page, 300, 100);
  mode->OnLButtonUp(CFigureInputMode::kShiftKey, page, 300, 100);
  ASSERT_EQ(Count(), 1);
  FDMRECT r = Corners(LastRecord());
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 300);

  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON | CFigureInputMode::kShiftKey, page, 300, 100);
  mode->OnKeyUp(VK_SHIFT, 1, 0, page, 300, 100);
  mode->OnLButtonUp(kNoKeys, page, 300, 100);
  r = Corners(LastRecord());
  EXPECT_EQ(r.bottom - r.top, 100);
}

TEST_F(BoxInputModeTest, WithAFillTheBoxIsAFillOfTheOutline) {
  // m_boxMode is not set here, so the test checks the record's kind and not its corners.
  doc->GetInterior()->m_interiorType = 1;
  auto* mode = Start<CBoxInputMode>(kBoxType);
  Drag(mode, At(0, 0), At(500, 400));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
}

}  // namespace
