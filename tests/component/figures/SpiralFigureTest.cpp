// The spiral: its size limit, the arcs of its layout, the path it becomes,
// the drag from its centre, the two windings and the counts it refuses.
#include <gtest/gtest.h>

#include "figures/FigureObjectFactory.h"
#include "SpecialFigureDocument.h"
#include "figures/SpiralFigure.h"

using figtest::DrawSpecialFigure;

namespace {

// Kind number under which the factory creates the spiral; both the drag helper and the draw helper
// are given it.
constexpr int kSpiral = 9;

// GoogleTest makes a new fixture for each test, so the document and any input setup changed in one
// test start afresh in the next.
class SpiralFigureTest : public ::testing::Test {
 protected:
  // Returns the figure with its arcs still held as children. DrawSpecialFigure goes on to the
  // finished single path, so a test that inspects arcs has to come through here.
  std::unique_ptr<CSpecialFigure> Dragged(FDMPOINT from, FDMPOINT to) {
    return figtest::DragSpecialFigure(document_, kSpiral, from, to);
  }
  // Turns one of the arc's two stored angles into a point: end 0 reads the angle at byte 28, any
  // other value the one at byte 30. A failed lookup is recorded as a test failure but does not
  // stop the test.
  FDMPOINT ArcEnd(const uint8_t* arc, int end) {
    FDMPOINT p{};
    EXPECT_TRUE(
        FdmArcPointAt(document_.FigureStore(), &p, arc, shared::ReadU16LE(arc + (end ? 30 : 28))));
    return p;
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(SpiralFigureTest, MaxSpiralSizeKeepsTheLargestRadiusIn25400) {
  struct Case {
    int turns;
    int32_t size;
  };
  // v = 10000 div (4 n - 2); the size 254000000 / (2 n v), truncated.
  for (const Case& c : {Case{1, 25400}, Case{2, 38115}, Case{3, 42333}, Case{5, 45765}}) {
    // For three turns v = 10000 div 10 = 1000, and 254000000 / 6000 gives 42333. Five turns show
    // that the result is cut and not rounded: v = 555 and 254000000 / 5550 = 45765.8, kept as
    // 45765.
    EXPECT_EQ(CSpiralFigure::MaxSpiralSize(c.turns), c.size) << c.turns;
  }
}

TEST_F(SpiralFigureTest, ThreeTurnsAreSixArcsOfRadii1000To6000) {
  auto spiral = Dragged({0, 0}, {10000, 10000});
  ASSERT_EQ(spiral->ChildCount(), 6);
  // Each arc's radius grows by v = 1000 while its centre switches between y 5000 and 6000, and
  // this is what makes the ends meet. Arc 0 spans y 4000 to 6000, arc 1 spans 4000 to 8000 and arc
  // 2 spans 2000 to 8000, so each neighbouring pair shares a top or a bottom.
  for (int16_t g = 0; g < 6; ++g) {
    const uint8_t* arc = spiral->GetChild(g);
    EXPECT_EQ(shared::ReadI16LE(arc + 24), 1000 * (g + 1)) << g;
    EXPECT_EQ(shared::ReadI16LE(arc + 26), 1000 * (g + 1)) << g;
    EXPECT_EQ(figures::ReadRecordPoint(arc + 16), (FDMPOINT{5000, g % 2 ? 6000 : 5000})) << g;
    if (g > 0) {
      EXPECT_EQ(ArcEnd(arc, 0).x, 5000);
      EXPECT_NEAR(ArcEnd(arc, 0).y, ArcEnd(spiral->GetChild(g - 1), 1).y, 1) << "joined " << g;
    }
  }
  // The last arc is a quarter ending at 5000 + 2 n v on the winding's side.
  const uint8_t* last = spiral->GetChild(5);
  // A full turn is 23040 units, so 5760 is a quarter. With centre (5000, 6000) and radius 6000 it
  // stops at x 11000, outside the layout square.
  EXPECT_EQ(shared::ReadU16LE(last + 30) - shared::ReadU16LE(last + 28), 5760);
  EXPECT_EQ(ArcEnd(last, 1), (FDMPOINT{11000, 6000}));
}

TEST_F(SpiralFigureTest, TheFinishedSpiralIsOnePathWithoutParameters) {
  auto spiral = DrawSpecialFigure(document_, kSpiral, {0, 0}, {10000, 10000});
  ASSERT_TRUE(spiral);
  const uint8_t* record = spiral->GetRecord();
  EXPECT_EQ(figures::RecordKindOf(record), shared::FigureKind::Bezier);
  // The finished path keeps no parameters, and accordingly reports composite type 0 and offers no
  // shape handles.
  EXPECT_EQ(FdmGetFigureData(document_.FigureStore(), record, figures::kParametersKey, nullptr, 0),
            0);
  EXPECT_EQ(GetCompositeFigureType(record), 0);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  EXPECT_EQ(spiral->GetShapeHandles(&handles, &count, 0), 0);
  EXPECT_EQ(spiral->GetOperationGuidance(), 46);
}

TEST_F(SpiralFigureTest, TheFrameIsCappedAtMaxSpiralSize) {
  auto spiral = Dragged({0, 0}, {100000, 20000});
  // The largest arc, 6000 of 10000, fills at most 42333 wide.
  const uint8_t* last = spiral->GetChild(5);
  // The width is cut from 100000 to 42333, and 42333 x 0.6 = 25399.8 rounds to 25400. The height
  // of 20000 is under the limit and keeps its full 12000, so the cap works on each axis
  // separately.
  EXPECT_EQ(shared::ReadI16LE(last + 24), 25400);
  EXPECT_EQ(shared::ReadI16LE(last + 26), 12000);
}

TEST_F(SpiralFigureTest, FromTheCentreTheDragStopsAtHalfTheMaximum) {
  // Box mode 2 drags from the centre, so the limit applies to half the frame: 42333 / 2, truncated
  // to 21166, in either direction.
  document_.inputSetup.m_boxMode = 2;
  auto spiral = Dragged({0, 0}, {10, 10});
  FDMPOINT origin{};
  FDMPOINT point{30000, -25000};
  spiral->GetDragOrigin(&origin, {1000, 1000}, &point);
  EXPECT_EQ(point, (FDMPOINT{1000 + 21166, 1000 - 21166}));
  EXPECT_EQ(origin, (FDMPOINT{1000 - 21166, 1000 + 21166}));
  // The point is both input and output, so it is set again before each call. A short drag leaves
  // it alone and only mirrors the origin about the centre: 2 x 1000 - 1500 = 500 and 2 x 1000 -
  // 800 = 1200.
  point = {1500, 800};
  spiral->GetDragOrigin(&origin, {1000, 1000}, &point);
  EXPECT_EQ(point, (FDMPOINT{1500, 800}));
  EXPECT_EQ(origin, (FDMPOINT{500, 1200}));

  // In box mode 1 the pressed point itself is the origin, and this call leaves the far point
  // uncapped.
  document_.inputSetup.m_boxMode = 1;
  point = {30000, -25000};
  spiral->GetDragOrigin(&origin, {1000, 1000}, &point);
  EXPECT_EQ(point, (FDMPOINT{30000, -25000}));
  EXPECT_EQ(origin, (FDMPOINT{1000, 1000}));
}

TEST_F(SpiralFigureTest, TheTwoWindingsAreMirrorImages) {
  auto right = Dragged({0, 0}, {10000, 10000});
  // Any winding other than 1 turns the other way.
  document_.inputSetup.m_spiralWay = 3;
  auto left = Dragged({0, 0}, {10000, 10000});
  ASSERT_EQ(left->ChildCount(), 6);
  // Reflects about x 5000, the middle of the 10000 wide frame; y is unchanged.
  auto mirrored = [](FDMPOINT p) { return FDMPOINT{10000 - p.x, p.y}; };
  for (int16_t g = 0; g < 6; ++g) {
    const uint8_t* a = right->GetChild(g);
    const uint8_t* b = left->GetChild(g);
    EXPECT_EQ(figures::ReadRecordPoint(b + 16), mirrored(figures::ReadRecordPoint(a + 16)));
    // A mirror runs the arc the other way round.
    EXPECT_EQ(ArcEnd(b, 0), mirrored(ArcEnd(a, 1))) << g;
    EXPECT_EQ(ArcEnd(b, 1), mirrored(ArcEnd(a, 0))) << g;
  }
}

TEST_F(SpiralFigureTest, TurnCountsBelowOneBuildNothing) {
  // The list also holds 101, so a count that is too large is refused like those below one. Both
  // routes are tried: the count from the input setup and the count passed as an argument. Neither
  // may leave arcs behind.
  for (int16_t turns : {int16_t{0}, int16_t{-3}, int16_t{101}}) {
    document_.inputSetup.m_spiralCount = turns;
    auto spiral = CSpecialFigureFactory(&document_).CreateSpecialFigure(kSpiral);
    spiral->ResetRecord();
    EXPECT_EQ(spiral->BeginShape({0, 0}), 0) << turns;
    EXPECT_EQ(spiral->ChildCount(), 0);
    auto built = std::make_unique<CSpiralFigure>();
    built->SetDocument(&document_);
    built->ResetRecord();
    EXPECT_EQ(built->BuildSpiralFromValues({0, 0}, {1000, 1000}, 0, turns, 1), 0);
    EXPECT_EQ(built->ChildCount(), 0);
  }
}

TEST_F(SpiralFigureTest, TheMacroSpiralIsBuiltWithoutLineAttributes) {
  // A weight is set in the document so that the zero read from the record below shows it was not
  // taken over.
  document_.inputBorder.m_weight = 2.0;
  auto spiral = std::make_unique<CSpiralFigure>();
  spiral->SetDocument(&document_);
  spiral->ResetRecord();
  // Two turns give v = 10000 div 6 = 1666, and the frame of 2000 scales the layout by 0.2, hence
  // the first point (1100, 1433).
  ASSERT_EQ(spiral->BuildSpiralFromValues({100, 100}, {2100, 2100}, 0, 2, 1), 1);
  const uint8_t* record = spiral->GetRecord();
  EXPECT_EQ(figures::RecordKindOf(record), shared::FigureKind::Bezier);
  EXPECT_EQ(shared::ReadU16LE(record + figures::kWeightAt), 0);
  // The path starts where the first half circle does, at its bottom:
  // (5000, 5000 + v) of the layout square scaled by 0.2.
  EXPECT_EQ(figures::ReadRecordPoint(record + 18), (FDMPOINT{1100, 100 + 6666 / 5}));
}

TEST_F(SpiralFigureTest, ASpiralSmallerThanTheLineWeightCannotFinish) {
  document_.inputBorder.m_weight = 1.5;  // m = 40
  // The half circles fill the frame's height exactly.
  auto small = Dragged({0, 0}, {100, 30});
  EXPECT_EQ(small->CanFinish(), 0);
  auto large = Dragged({0, 0}, {100, 40});
  // A height equal to the weight is enough: 40 passes where 30 failed, with the same width of 100.
  EXPECT_EQ(large->CanFinish(), 1);
}

}  // namespace
