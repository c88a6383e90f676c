// Parallel lines: the layout for odd and even counts, the block with the
// centre line's ends, the handles and the macro builder.
#include <gtest/gtest.h>

#include "figures/ParallelLinesFigure.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;

namespace {

// The factory builds the figure from this number, and the stored block must give the same number
// back in its first word.
constexpr int kParallel = 26;

// Expects a plain line record with the start point at byte 16 and the end point at byte 24.
// Neither the kind nor the length is checked, so pass it nothing but a line child.
std::pair<FDMPOINT, FDMPOINT> ParallelLineOf(const uint8_t* line) {
  return {figures::ReadRecordPoint(line + 16), figures::ReadRecordPoint(line + 24)};
}

class ParallelLinesFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  figtest::SpecialFigureDocument document_;
};

TEST_F(ParallelLinesFigureTest, OddAndEvenCountsLieSymmetricAboutTheDraggedLine) {
  struct Case {
    int count;
    FDMPOINT end;
    // Offsets of the children from the dragged line, in order.
    std::vector<FDMPOINT> offsets;
  };
  // With a spacing of 200 an odd count puts its first line on the drag itself, while an even count
  // starts half a spacing, 100, to either side. The inner lines come first, then the rest of side
  // +1 going outwards, then the rest of side -1. Six lines therefore give 100, -100, 300, 500,
  // -300, -500.
  const Case cases[] = {
      // Side +1 is the drag direction turned by a quarter turn (down the
      // page for a drag to the right).
      {5, {1000, 0}, {{0, 0}, {0, 200}, {0, 400}, {0, -200}, {0, -400}}},
      {4, {1000, 0}, {{0, 100}, {0, -100}, {0, 300}, {0, -300}}},
      {3, {0, 1000}, {{0, 0}, {-200, 0}, {200, 0}}},
      {6, {0, -1000}, {{100, 0}, {-100, 0}, {300, 0}, {500, 0}, {-300, 0}, {-500, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The count reaches the figure through the document's input setup, so it has to be set before
    // the drag starts.
    document_.inputSetup.m_paraLineNum = c.count;
    auto lines = DrawSpecialFigure(document_, kParallel, {0, 0}, c.end);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->ChildCount(), c.count);
    for (int16_t i = 0; i < c.count; ++i) {
      const auto [from, to] = ParallelLineOf(lines->GetChild(i));
      EXPECT_EQ(from, c.offsets[i]) << i;
      // Both ends carry the same offset, so a child keeps the length and direction of the drag.
      EXPECT_EQ(to, (FDMPOINT{c.end.x + c.offsets[i].x, c.end.y + c.offsets[i].y})) << i;
    }
  }
}

TEST_F(ParallelLinesFigureTest, ACountBelowOneBuildsNothing) {
  document_.inputSetup.m_paraLineNum = 0;
  // The factory still hands out a figure for a count of 0. The refusal comes from BeginShape,
  // which is why the steps are made by hand here and its result is checked.
  auto lines = CSpecialFigureFactory(&document_).CreateSpecialFigure(kParallel);
  lines->ResetRecord();
  EXPECT_EQ(lines->BeginShape({0, 0}), 0);
  EXPECT_EQ(lines->ChildCount(), 0);
}

// The figures drawn along a line snap their direction to 45 degrees with
// Shift, where the others keep a square frame, and show guidance 41.
TEST_F(ParallelLinesFigureTest, LineFiguresSnapTheirDirectionWithShift) {
  struct Case {
    int kind;
    FDMPOINT constrained;
    int guidance;
  };
  // The point (1000, 100) lies about 6 degrees off the horizontal, so a 45 degree snap brings it
  // to (1000, 0). The square frame instead raises the shorter side to the longer one, giving
  // (1000, 1000).
  const Case cases[] = {{26, {1000, 0}, 41},    {27, {1000, 0}, 41},    {56, {1000, 0}, 41},
                        {57, {1000, 1000}, 22}, {58, {1000, 1000}, 22}, {1, {1000, 1000}, 22}};
  for (const Case& c : cases) {
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(c.kind);
    ASSERT_TRUE(figure) << c.kind;
    FDMPOINT point{1000, 100};
    figure->ConstrainProportional({0, 0}, &point);
    EXPECT_EQ(point, c.constrained) << c.kind;
    EXPECT_EQ(figure->GetOperationGuidance(), c.guidance) << c.kind;
  }
}

TEST_F(ParallelLinesFigureTest, TheBlockHoldsTheSpacingAndTheCentreLinesEnds) {
  auto lines = DrawSpecialFigure(document_, kParallel, {0, 0}, {1000, 0});
  ASSERT_TRUE(lines);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), lines->GetRecord());
  ASSERT_EQ(block.size(), 56u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 26);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 200);
  // Two points of 8 bytes follow at 32. They are shares of the frame in ten-thousandths: y 0 lies
  // 400 below the top of a frame 800 high, and 400 x 10000 / 800 = 5000.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 2);
  // The frame runs from y -400 to 400: the centre line at half its height.
  EXPECT_EQ(
      (std::array{shared::ReadI32LE(block.data() + 32), shared::ReadI32LE(block.data() + 36),
                  shared::ReadI32LE(block.data() + 40), shared::ReadI32LE(block.data() + 44)}),
      (std::array{0, 5000, 10000, 5000}));
  // The reference point is the middle of the centre line, halfway between x 0 and x 1000.
  FDMPOINT reference{};
  ASSERT_TRUE(lines->GetReferencePoint(&reference));
  EXPECT_EQ(reference, (FDMPOINT{500, 0}));
}

TEST_F(ParallelLinesFigureTest, AHandleMovesOneEndOfTheCentreLine) {
  auto lines = DrawSpecialFigure(document_, kParallel, {0, 0}, {1000, 0});
  ASSERT_TRUE(lines);
  // The handle move edits the record it is given in place, so it works on a copy and leaves the
  // drawn figure as it was.
  std::vector<uint8_t> record = figtest::StoredCopy(lines->GetRecord());
  CSpecialFigureFactory factory(&document_);
  // Handle 1 is the end of the centre line. The start stays at (0, 0), and the new direction from
  // there decides where the other lines go.
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {0, 1000}, 1, 0), 1);
  auto moved = factory.CreateFromRecord(record.data());
  ASSERT_TRUE(moved);
  // Now a vertical drag: side +1 lies to the left.
  EXPECT_EQ(ParallelLineOf(moved->GetChild(0)), std::make_pair(FDMPOINT{0, 0}, FDMPOINT{0, 1000}));
  EXPECT_EQ(ParallelLineOf(moved->GetChild(1)),
            std::make_pair(FDMPOINT{-200, 0}, FDMPOINT{-200, 1000}));
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(factory.GetSpecialFigureHandles(record.data(), &handles, &count, 0), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(handles[0], (FDMPOINT{0, 0}));
  EXPECT_EQ(handles[1], (FDMPOINT{0, 1000}));
}

TEST_F(ParallelLinesFigureTest, ATurnMovesTheHandlesWithTheLinesAndKeepsNoRotation) {
  auto lines = DrawSpecialFigure(document_, kParallel, {0, 0}, {1000, 0});
  ASSERT_TRUE(lines);
  // 5760 is a quarter turn. About (500, 0) it takes the start (0, 0) to (500, -500) and the end
  // (1000, 0) to (500, 500).
  ASSERT_EQ(lines->RotateByAngle({500, 0}, 5760), 1);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), lines->GetRecord());
  // The turn lives in the centre line's ends alone. If the word at 4 held it as well, a rebuild
  // could apply it twice.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 0);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(lines->GetShapeHandles(&handles, &count, 0), 1);
  EXPECT_EQ(handles[0], (FDMPOINT{500, -500}));
  EXPECT_EQ(handles[1], (FDMPOINT{500, 500}));
}

TEST_F(ParallelLinesFigureTest, TheMacroLinesTakeTheirSpacingInTheUserUnit) {
  auto lines = std::make_unique<CParallelLinesFigure>();
  lines->SetDocument(&document_);
  lines->ResetRecord();
  // One user unit is 40 document units, so 2.5 becomes 100 and the two lines lie 50 to either side
  // of the given one.
  ASSERT_EQ(lines->BuildParallelLines({0, 0}, {1000, 0}, 2, 2.5), 1);
  EXPECT_EQ(lines->GetSpacing(), 100);  // 2.5 mm
  ASSERT_EQ(lines->ChildCount(), 2);
  EXPECT_EQ(ParallelLineOf(lines->GetChild(0)),
            std::make_pair(FDMPOINT{0, 50}, FDMPOINT{1000, 50}));
  EXPECT_EQ(shared::ReadU16LE(lines->GetChild(0) + figures::kWeightAt), 0);
  EXPECT_EQ(lines->BuildParallelLines({0, 0}, {1000, 0}, 0, 2.5), 0);
}

// A macro's spacing may put outer lines past the 32-bit coordinate range:
// such lines are refused rather than wrapped round.
TEST_F(ParallelLinesFigureTest, LinesBeyondTheCoordinateRangeAreRefused) {
  // The value is 2 to the power 30. Three lines reach out to one spacing, which fits; five reach
  // two spacings, 2147483648, one more than a signed 32-bit coordinate can hold.
  constexpr int32_t kFar = 1 << 30;
  struct Case {
    int count;
    int expected;
  };
  for (const Case c : {Case{3, 1}, Case{5, 0}}) {
    SCOPED_TRACE(c.count);
    auto lines = std::make_unique<CParallelLinesFigure>();
    lines->SetDocument(&document_);
    lines->ResetRecord();
    EXPECT_EQ(lines->BuildParallelLines({0, 0}, {1000, 0}, c.count, kFar / 40.0), c.expected);
    // The spacing is stored even when the build is refused, so it can be checked for both counts.
    EXPECT_EQ(lines->GetSpacing(), kFar);
    if (c.expected) {
      EXPECT_EQ(ParallelLineOf(lines->GetChild(1)),
                std::make_pair(FDMPOINT{0, kFar}, FDMPOINT{1000, kFar}));
    }
  }
}

}  // namespace
