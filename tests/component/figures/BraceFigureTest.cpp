// The single brace: its layout with the defaults, the closing brace as a
// half turn of the opening one, the stored block and the two handles.
#include <gtest/gtest.h>

#include <limits>

#include "figures/BraceFigure.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;

namespace {

struct BraceArc {
  FDMPOINT centre;
  int16_t rx, ry;
};

// The centre takes eight bytes from offset 16, and the two radii follow as 16-bit values. The
// caller must pass an arc record, as nothing here checks the kind.
BraceArc BraceArcOf(const uint8_t* r) {
  return {figures::ReadRecordPoint(r + 16), shared::ReadI16LE(r + 24), shared::ReadI16LE(r + 26)};
}

// The two ends lie side by side, eight bytes each, at offsets 16 and 24, so end must be 0 or 1.
FDMPOINT BraceLineEnd(const uint8_t* line, int end) {
  return figures::ReadRecordPoint(line + 16 + 8 * end);
}

class BraceFigureTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // A dragged brace keeps its parts apart: children 0 and 1 are the straight lines, 2 to 5 the
  // arcs from top to bottom for kind 36. The tests use it to measure the layout, since
  // DrawSpecialFigure joins the parts into one Bezier child.
  std::unique_ptr<CSpecialFigure> Dragged(int kind, FDMPOINT from, FDMPOINT to) {
    return figtest::DragSpecialFigure(document_, kind, from, to);
  }
  // Offset 36 holds the tip's share of the height and 44 the arcs' share, both in ten-thousandths.
  // The temporary block lives until the read is done.
  int32_t BlockAt(const uint8_t* record, int offset) {
    return shared::ReadI32LE(ParameterBlockOf(Store(), record).data() + offset);
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(BraceFigureTest, TheDefaultsIn400By2000) {
  auto dragged = Dragged(36, {0, 0}, {400, 2000});
  // r 100 (20 x 25 of 10000 of 2000), m 200, tip at 1000.
  EXPECT_EQ(BraceLineEnd(dragged->GetChild(0), 0), (FDMPOINT{200, 100}));
  EXPECT_EQ(BraceLineEnd(dragged->GetChild(0), 1), (FDMPOINT{200, 900}));
  EXPECT_EQ(BraceLineEnd(dragged->GetChild(1), 0), (FDMPOINT{200, 1100}));
  EXPECT_EQ(BraceLineEnd(dragged->GetChild(1), 1), (FDMPOINT{200, 1900}));
  // The outer arcs are centred on the open side, x 400, and the inner ones on the tip side, x 0.
  // With rx 200 both meet the lines at x 200: the arc round (0, 900) runs from (200, 900) to the
  // tip at (0, 1000).
  const FDMPOINT centres[] = {{400, 100}, {0, 900}, {0, 1100}, {400, 1900}};
  for (int16_t i = 0; i < 4; ++i) {
    const BraceArc arc = BraceArcOf(dragged->GetChild(static_cast<int16_t>(2 + i)));
    EXPECT_EQ(arc.centre, centres[i]) << i;
    EXPECT_EQ(arc.rx, 200);
    EXPECT_EQ(arc.ry, 100);
  }

  auto brace = DrawSpecialFigure(document_, 36, {0, 0}, {400, 2000});
  ASSERT_TRUE(brace);
  EXPECT_EQ(brace->ChildCount(), 1);
  EXPECT_EQ(figures::RecordKindOf(brace->GetChild(0)), shared::FigureKind::Bezier);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), brace->GetRecord());
  ASSERT_EQ(block.size(), 56u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 36);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 0);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 2);
  EXPECT_EQ(
      (std::array{shared::ReadI32LE(block.data() + 32), shared::ReadI32LE(block.data() + 36),
                  shared::ReadI32LE(block.data() + 40), shared::ReadI32LE(block.data() + 44)}),
      (std::array{0, 5000, 5000, 500}));
}

TEST_F(BraceFigureTest, Kind37IsTheSameBraceTurnedByAHalfTurn) {
  auto opening = Dragged(36, {0, 0}, {400, 2000});
  auto closing = Dragged(37, {0, 0}, {400, 2000});
  // A half turn about the middle of the 400 by 2000 frame, so the centre (400, 100) goes to (0,
  // 1900). Parts are compared index by index, which means the closing brace must keep the child
  // order of the opening one.
  auto turned = [](FDMPOINT p) { return FDMPOINT{400 - p.x, 2000 - p.y}; };
  for (int16_t i = 0; i < 2; ++i) {
    for (int end = 0; end < 2; ++end) {
      EXPECT_EQ(BraceLineEnd(closing->GetChild(i), end),
                turned(BraceLineEnd(opening->GetChild(i), end)));
    }
  }
  for (int16_t i = 2; i < 6; ++i) {
    EXPECT_EQ(BraceArcOf(closing->GetChild(i)).centre,
              turned(BraceArcOf(opening->GetChild(i)).centre));
  }
  auto stored = DrawSpecialFigure(document_, 37, {0, 0}, {400, 2000});
  ASSERT_TRUE(stored);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), stored->GetRecord());
  // The closing brace is stored as kind 36 with a half turn, 180 x 64 = 11520. Kind 37 does not
  // reach the block, so the turn tells the two apart.
  EXPECT_EQ(shared::ReadU16LE(block.data()), 36);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 4), 11520);
}

TEST_F(BraceFigureTest, AVerticalBraceSwapsItsArcRadii) {
  // The brace now runs along x: the 100 is taken from the 2000 width, and the 200 is half of the
  // 400 height.
  document_.inputSetup.m_bracketType = 2;
  auto dragged = Dragged(36, {0, 0}, {2000, 400});
  const BraceArc arc = BraceArcOf(dragged->GetChild(2));
  EXPECT_EQ(arc.rx, 100);
  EXPECT_EQ(arc.ry, 200);
}

TEST_F(BraceFigureTest, ANarrowBraceIsStillFortyWide) {
  // A drag 10 wide is widened to 40. Half of that is the arc radius 20, and the outer centres move
  // out to x 40.
  auto dragged = Dragged(36, {0, 0}, {10, 2000});
  EXPECT_EQ(BraceArcOf(dragged->GetChild(2)).rx, 20);
  EXPECT_EQ(BraceArcOf(dragged->GetChild(2)).centre.x, 40);
}

TEST_F(BraceFigureTest, AFlatFrameGrowsToHoldTheTipTwoArcsFromEachEnd) {
  // BraceBreath 10: the tip wants 200 of 2000, but two arcs are 200 too;
  // BraceBreath 95: 1900 leaves less than two arcs below, so the brace
  // grows to 2 r + 1900.
  struct Case {
    int32_t breath;
    int32_t tipY;
    int32_t height;
  };
  // With r 100, breath 10 puts the tip at 200 and shrinks the upper line to a point at y 100.
  // Breath 95 does the same to the lower line at y 2000, in a brace 2100 high.
  for (const Case& c : {Case{10, 200, 2000}, Case{95, 1900, 2100}}) {
    document_.inputSetup.m_braceBreath = c.breath;
    auto dragged = Dragged(36, {0, 0}, {400, 2000});
    EXPECT_EQ(BraceLineEnd(dragged->GetChild(0), 1).y, c.tipY - 100) << c.breath;
    EXPECT_EQ(BraceLineEnd(dragged->GetChild(1), 1).y, c.height - 100) << c.breath;
  }
}

TEST_F(BraceFigureTest, TheTipHandleStopsTwoArcHeightsFromTheEnds) {
  auto brace = DrawSpecialFigure(document_, 36, {0, 0}, {400, 2000});
  ASSERT_TRUE(brace);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(brace->GetShapeHandles(&handles, &count, 10), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(handles[0], (FDMPOINT{-10, 1000}));
  // The arc handle belongs to the start of the upper line, (200, 100), and is shifted 10 to the
  // left like the tip handle.
  EXPECT_EQ(handles[1], (FDMPOINT{190, 100}));

  CSpecialFigureFactory factory(&document_);
  struct Case {
    FDMPOINT point;
    int32_t tip;
  };
  // Two arc heights are 200 of 2000: 1000 and 9000 of 10000.
  for (const Case& c : {Case{{0, -500}, 1000}, Case{{0, 2500}, 9000}, Case{{0, 600}, 3000}}) {
    std::vector<uint8_t> record = figtest::StoredCopy(brace->GetRecord());
    ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), c.point, 0, 0), 1);
    EXPECT_EQ(BlockAt(record.data(), 36), c.tip) << c.point;
    EXPECT_EQ(BlockAt(record.data(), 44), 500) << "arcs kept";
    auto moved = factory.CreateFromRecord(record.data());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->ChildCount(), 1);
  }
}

TEST_F(BraceFigureTest, TheArcHandleCannotPassHalfTheShorterArm) {
  auto brace = DrawSpecialFigure(document_, 36, {0, 0}, {400, 2000});
  ASSERT_TRUE(brace);
  std::vector<uint8_t> record = figtest::StoredCopy(brace->GetRecord());
  CSpecialFigureFactory factory(&document_);
  // The drop at 1500 is past the tip itself. At the limit two arcs of 500 fill the arm of 1000, so
  // the tip need not move.
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {200, 1500}, 1, 0), 1);
  // Half of the upper arm (1000 of 2000) is 500: 2500 of 10000.
  EXPECT_EQ(BlockAt(record.data(), 44), 2500);
  EXPECT_EQ(BlockAt(record.data(), 36), 5000);
}

// The handles' shares of the height come from files: a share beyond the
// whole height counts as the whole height when a handle is dragged.
TEST_F(BraceFigureTest, HandleSharesBeyondTheHeightCountAsTheWholeHeight) {
  auto brace = DrawSpecialFigure(document_, 36, {0, 0}, {400, 2000});
  ASSERT_TRUE(brace);
  CSpecialFigureFactory factory(&document_);
  // Writes the same share for the tip and the arcs, so whichever handle is dragged, the other
  // share is out of range as well. EXPECT is used because ASSERT macros need a function returning
  // void.
  auto withShares = [&](int32_t share) {
    std::vector<uint8_t> block = ParameterBlockOf(Store(), brace->GetRecord());
    shared::PutI32LE(block.data() + 36, share);
    shared::PutI32LE(block.data() + 44, share);
    std::vector<uint8_t> record = figtest::StoredCopy(brace->GetRecord());
    EXPECT_TRUE(FdmSetFigureData(Store(), record.data(), figures::kParametersKey, block.data(),
                                 static_cast<int>(block.size())));
    return record;
  };
  for (const int index : {0, 1}) {
    // One target lies inside the height and one far above it, so both an ordinary move and a held
    // one are tried.
    for (const FDMPOINT point : {FDMPOINT{0, 300}, FDMPOINT{0, -3000}}) {
      SCOPED_TRACE(testing::Message() << "handle " << index << " to " << point);
      std::vector<uint8_t> held = withShares(10000);
      // The largest 32-bit value times the height of 2000 does not fit in 32 bits, so this also
      // covers the scaling arithmetic.
      std::vector<uint8_t> far = withShares(std::numeric_limits<int32_t>::max());
      ASSERT_EQ(factory.MoveSpecialFigureHandle(held.data(), point, index, 0), 1);
      ASSERT_EQ(factory.MoveSpecialFigureHandle(far.data(), point, index, 0), 1);
      auto expected = factory.CreateFromRecord(held.data());
      auto moved = factory.CreateFromRecord(far.data());
      ASSERT_TRUE(expected && moved);
      // Compares the whole Bezier record byte for byte, so a difference in any point shows, not
      // just one in the dragged share.
      EXPECT_EQ(figtest::CopyOf(moved->GetChild(0)), figtest::CopyOf(expected->GetChild(0)));
    }
  }
}

}  // namespace
