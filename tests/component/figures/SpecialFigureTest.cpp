// What every special figure shares: the rotation bookkeeping, handle
// positions with rotation and flips, the corners through transforms, the
// minimum size, the attributes of new children and the plane geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "figures/FigureRecordTool.h"
#include "figures/PolygonSpecialFigures.h"
#include "RecordBuilders.h"
#include "SpecialFigureDocument.h"
#include "figures/SpecialFigureParameterBlock.h"

using figtest::CopyOf;
using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;
using figtest::PolylinePointsOf;

namespace {

// Checks the behaviour that special figures have in common, mostly on a trapezoid or chamfered
// rectangle drawn with DrawSpecialFigure. The tests transform the figure or change its attributes,
// then read the parameter block and the first child's points, because the stored rotation and
// corners must stay in step with the geometry. Rotations are stored at 64 units a degree, 23040 a
// turn, and corners as ten-thousandths of the frame. The last groups call static helpers on raw
// records and points and need no document.
FDMMATRIX Translation(double dx, double dy) {
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  m.m02 = dx;
  m.m12 = dy;
  return m;
}

// Maps x to 2 * axis - x and leaves y alone: about 500, the point at 250 goes to 750.
FDMMATRIX MirrorAboutX(double x) {
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  m.m00 = -1;
  m.m02 = 2 * x;
  return m;
}

// Reads the corner at bytes 8 and 12: (0, 0) on an unflipped figure, (10000, 0) once it is
// mirrored left to right. The block's length is not checked, so the caller needs a block of at
// least 16 bytes.
FDMPOINT CornerAOf(const std::vector<uint8_t>& block) {
  return {shared::ReadI32LE(block.data() + 8), shared::ReadI32LE(block.data() + 12)};
}
// The opposite corner, (10000, 10000) when unflipped. Comparing it with corner A shows on which
// axis the figure is flipped.
FDMPOINT CornerBOf(const std::vector<uint8_t>& block) {
  return {shared::ReadI32LE(block.data() + 16), shared::ReadI32LE(block.data() + 20)};
}
int32_t RotationOf(const std::vector<uint8_t>& block) {
  return shared::ReadI32LE(block.data() + 4);
}

class SpecialFigureTest : public ::testing::Test {
 protected:
  // With the default setup the outline runs (250, 0), (750, 0), (1000, 400), (0, 400); the tests
  // below index these points. Null when the drawing is refused, so callers assert the result
  // first.
  std::unique_ptr<CSpecialFigure> Trapezoid() {
    return DrawSpecialFigure(document_, figtest::kTrapezoidKind, {0, 0}, {1000, 400});
  }
  HFDM Store() { return document_.FigureStore(); }

  figtest::SpecialFigureDocument document_;
};

// Starting from 100, the sum is brought into 0 to 23039: 100 + 23000 = 23100 becomes 60, and 100 -
// 200 = -100 becomes 22940. The rows with three whole turns need more than one addition or
// subtraction of 23040.
TEST_F(SpecialFigureTest, AddRotationKeepsTheAngleWithinOneTurn) {
  struct Case {
    int32_t delta;
    int32_t stored;
  };
  // Angles of several turns, as rotations from macros may be, still land
  // within one turn.
  for (const Case c : {Case{23000, 60}, Case{-200, 22940}, Case{5760, 5860},
                       Case{3 * 23040 + 100, 200}, Case{-3 * 23040 - 200, 22940}}) {
    SCOPED_TRACE(c.delta);
    auto figure = Trapezoid();
    ASSERT_TRUE(figure);
    // Starting from a rotation other than zero shows that the delta is added to the stored angle
    // and does not replace it.
    ASSERT_TRUE(figure->RotateByAngle(figure->GetFrameCentre(), 100));
    ASSERT_EQ(RotationOf(ParameterBlockOf(Store(), figure->GetRecord())), 100);
    EXPECT_EQ(figure->AddRotation(c.delta), 1);
    EXPECT_EQ(RotationOf(ParameterBlockOf(Store(), figure->GetRecord())), c.stored);
  }
}

// A mirror reverses the sense of turning, so the delta is subtracted: 0 - 100 wraps to 23040 - 100
// = 22940.
TEST_F(SpecialFigureTest, AddRotationOfAFlippedFigureTurnsTheOtherWay) {
  auto figure = Trapezoid();
  ASSERT_TRUE(figure);
  const FDMMATRIX mirror = MirrorAboutX(500);
  ASSERT_TRUE(figure->Transform(&mirror));
  EXPECT_EQ(figure->AddRotation(100), 1);
  EXPECT_EQ(figure->GetRotation(), 22940);
}

// The record is reset but StoreParameters has not run, so there is no block to hold an angle. The
// answer is 0 and no block is created.
TEST_F(SpecialFigureTest, AddRotationWithoutABlockChangesNothing) {
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kTrapezoidKind);
  figure->ResetRecord();
  const std::vector<uint8_t> before = CopyOf(figure->GetRecord());
  EXPECT_EQ(figure->AddRotation(100), 0);
  EXPECT_EQ(CopyOf(figure->GetRecord()), before);
}

TEST_F(SpecialFigureTest, HandlesOfAQuarterTurnedFigureTurnAboutTheFrameCentre) {
  // A handle away from the frame's edge shows that the distance is turned along with the handle's
  // position.
  constexpr int32_t kOffset = 10;
  auto figure = Trapezoid();
  ASSERT_TRUE(figure);
  CSpecialFigureFactory factory(&document_);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  std::vector<uint8_t> upright = CopyOf(figure->GetRecord());
  ASSERT_EQ(factory.GetSpecialFigureHandles(upright.data(), &handles, &count, kOffset), 1);
  ASSERT_EQ(count, 1);
  // The top edge starts a quarter of the width in; the handle sits the
  // offset above it.
  const FDMPOINT unturned = handles[0];
  EXPECT_EQ(unturned, (FDMPOINT{250, -kOffset}));

  // Centre of the 1000 by 400 frame. Turning about another point would also move the frame, and
  // the expected position below would no longer hold.
  const FDMPOINT centre{500, 200};
  FDMMATRIX quarter;
  FigureRecordTool::MakeRotation(&quarter, 5760, centre);
  ASSERT_TRUE(figure->Transform(&quarter));
  EXPECT_EQ(figure->GetRotation(), 5760);
  std::vector<uint8_t> turned = CopyOf(figure->GetRecord());
  ASSERT_EQ(factory.GetSpecialFigureHandles(turned.data(), &handles, &count, kOffset), 1);
  ASSERT_EQ(count, 1);
  // The unturned handle (250, -10) lies (-250, -210) from the centre, and a quarter turn makes
  // that (210, -250), so it is expected at (710, -50).
  EXPECT_EQ(handles[0],
            (FDMPOINT{centre.x - (unturned.y - centre.y), centre.y + (unturned.x - centre.x)}));
  // The query leaves the stored record as it was.
  EXPECT_EQ(turned, CopyOf(figure->GetRecord()));
}

TEST_F(SpecialFigureTest, AFlippedFigureMeasuresHandlesFromItsRightEdge) {
  auto figure = Trapezoid();
  ASSERT_TRUE(figure);
  // The axis is the middle of the frame, so the frame stays at 0 to 1000 and the flip shows up in
  // the corners.
  const FDMMATRIX mirror = MirrorAboutX(500);
  ASSERT_TRUE(figure->Transform(&mirror));
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
  // The x parts of the two corners have changed places while the y parts stay, which marks a flip
  // from left to right.
  ASSERT_EQ(CornerAOf(block), (FDMPOINT{10000, 0}));
  ASSERT_EQ(CornerBOf(block), (FDMPOINT{0, 10000}));
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 0), 1);
  ASSERT_EQ(count, 1);
  // Corner A is now at 10000 and the offset of 2500 counts inward from it: 7500 ten-thousandths of
  // 1000 is 750.
  EXPECT_EQ(handles[0], (FDMPOINT{1000 - 250, 0}));
  // The handle lies on the mirrored top edge's first point.
  EXPECT_EQ(PolylinePointsOf(figure->GetChild(0))[0], handles[0]);
}

// Corners are ratios of the frame, so a move that carries the frame along leaves them as they
// were; a mirror exchanges their x parts, and a second one puts them back.
TEST_F(SpecialFigureTest, AMoveKeepsTheCornersAndAMirrorSwapsThem) {
  auto figure = Trapezoid();
  ASSERT_TRUE(figure);
  const FDMMATRIX move = Translation(100, 50);
  ASSERT_TRUE(figure->Transform(&move));
  std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());
  EXPECT_EQ(CornerAOf(block), (FDMPOINT{0, 0}));
  EXPECT_EQ(CornerBOf(block), (FDMPOINT{10000, 10000}));
  EXPECT_EQ(PolylinePointsOf(figure->GetChild(0))[2], (FDMPOINT{1100, 450}));

  // After the move the frame spans 100 to 1100, so its middle is now 600.
  const FDMMATRIX mirror = MirrorAboutX(600);
  ASSERT_TRUE(figure->Transform(&mirror));
  block = ParameterBlockOf(Store(), figure->GetRecord());
  EXPECT_EQ(CornerAOf(block), (FDMPOINT{10000, 0}));
  EXPECT_EQ(CornerBOf(block), (FDMPOINT{0, 10000}));
  ASSERT_TRUE(figure->Transform(&mirror));
  block = ParameterBlockOf(Store(), figure->GetRecord());
  EXPECT_EQ(CornerAOf(block), (FDMPOINT{0, 0}));
  EXPECT_EQ(CornerBOf(block), (FDMPOINT{10000, 10000}));
}

// Both halves of a rotation are checked: the angle added to the block and the points of the child.
// A half turn about (500, 200) takes (0, 400) to (1000, 0).
TEST_F(SpecialFigureTest, RotatingMatricesAddTheirAngleAndTurnTheGeometry) {
  auto figure = Trapezoid();
  ASSERT_TRUE(figure);
  FDMMATRIX half;
  FigureRecordTool::MakeRotation(&half, 11520, {500, 200});
  ASSERT_TRUE(figure->Transform(&half));
  EXPECT_EQ(figure->GetRotation(), 11520);
  // The bottom edge's left point is now at the top right.
  EXPECT_EQ(PolylinePointsOf(figure->GetChild(0))[3], (FDMPOINT{1000, 0}));
  // 11520 is two quarter turns, which leaves the frame's sides level and upright, so it does not
  // count as oblique.
  EXPECT_FALSE(figure->IsObliquelyRotated());
  FDMMATRIX slight;
  // 640 units are 10 degrees, which brings the total to 190 degrees, no longer a whole number of
  // quarter turns.
  FigureRecordTool::MakeRotation(&slight, 640, {500, 200});
  ASSERT_TRUE(figure->Transform(&slight));
  EXPECT_EQ(figure->GetRotation(), 12160);
  EXPECT_TRUE(figure->IsObliquelyRotated());
}

// A rotating matrix's angle comes from a command or a macro: one beyond a
// million degrees counts as a million, one that is no number as none, and
// the stored rotation stays within one turn.
TEST_F(SpecialFigureTest, RotationAnglesBeyondAnyTurnAreHeldBeforeTheyAreStored) {
  struct Case {
    double degrees;
    int32_t stored;
  };
  // 2^20 degrees are 2^26 store units, 16384 beyond a whole number of turns.
  const Case cases[] = {{1e12, 16384},
                        {-1e12, 23040 - 16384},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {90.0, 5760}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    auto figure = Trapezoid();
    ASSERT_TRUE(figure);
    FDMMATRIX turn;
    FdmMatrixIdentity(&turn);
    // The coefficients stay those of the identity, so the matrix moves no points and the test
    // looks at the stored angle alone.
    turn.rotation = c.degrees;
    ASSERT_TRUE(figure->Transform(&turn));
    EXPECT_EQ(figure->GetRotation(), c.stored);
  }
}

TEST_F(SpecialFigureTest, UnrotatingAndRotatingBackRestoresTheFigure) {
  auto figure = Trapezoid();
  ASSERT_TRUE(figure);
  FDMMATRIX quarter;
  FigureRecordTool::MakeRotation(&quarter, 5760, {500, 200});
  ASSERT_TRUE(figure->Transform(&quarter));
  const std::vector<FDMPOINT> turned = PolylinePointsOf(figure->GetChild(0));
  // Taken once and used for both turns: the second undoes the first exactly only about the same
  // point.
  const FDMPOINT centre = figure->GetFrameCentre();
  // True turns the geometry back by the stored rotation, so the second point is again at its
  // upright place (750, 0); false turns it forward again.
  ASSERT_EQ(figure->RotateAboutPoint(true, centre), 1);
  EXPECT_EQ(PolylinePointsOf(figure->GetChild(0))[1], (FDMPOINT{750, 0}));
  ASSERT_EQ(figure->RotateAboutPoint(false, centre), 1);
  EXPECT_EQ(PolylinePointsOf(figure->GetChild(0)), turned);
}

// Percentages of the input setup come from settings records: one beyond a
// thousand percent (ten times the frame) draws as a thousand, so that no
// ratio made from it overflows.
TEST_F(SpecialFigureTest, PercentSettingsBeyondAThousandAreHeld) {
  struct Case {
    int kind;
    // A pointer to member lets one table name a different setting for each kind.
    int32_t CInputSetup::*percent;
  };
  const Case cases[] = {{17, &CInputSetup::m_spArrowLength},
                        {17, &CInputSetup::m_spArrowWidth},
                        {21, &CInputSetup::m_spArrowLength},
                        {40, &CInputSetup::m_bracketRatio},
                        {32, &CInputSetup::m_parenthesisRatio},
                        {36, &CInputSetup::m_braceRatio},
                        {36, &CInputSetup::m_braceBreath},
                        {figtest::kTrapezoidKind, &CInputSetup::m_trapezoidRatio},
                        {6, &CInputSetup::m_crossRatioX},
                        {6, &CInputSetup::m_crossRatioY}};
  struct Held {
    int32_t given;
    int32_t drawnAs;
  };
  constexpr Held kHeld[] = {{std::numeric_limits<int32_t>::max(), 1000},
                            {std::numeric_limits<int32_t>::min(), -1000}};
  for (const Case& c : cases) {
    for (const Held& h : kHeld) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << h.given << " %");
      // Draws in a document of its own, so that a percentage set for one run cannot affect
      // another.
      auto recordWith = [&](int32_t percent) {
        figtest::SpecialFigureDocument document;
        document.inputSetup.*c.percent = percent;
        auto figure = DrawSpecialFigure(document, c.kind, {0, 0}, {1000, 400});
        EXPECT_TRUE(figure);
        // An empty result marks a refused drawing; the assertion below then stops, so two refused
        // drawings cannot pass as equal.
        return figure ? CopyOf(figure->GetRecord()) : std::vector<uint8_t>{};
      };
      const std::vector<uint8_t> expected = recordWith(h.drawnAs);
      ASSERT_FALSE(expected.empty());
      // Whole records are compared, so both the outline and the parameter block must come out as
      // they do for the held percentage.
      EXPECT_EQ(recordWith(h.given), expected);
    }
  }
}

// The weight is cut to whole millimetres before it is multiplied: 1.5 mm counts as 1 and asks for
// a side of 40, so 39 fails, while 2.0 mm asks for 80 and 79 fails. At 0.2 mm the product is 0,
// yet a side of 0 is still refused, so the least size is 1.
TEST_F(SpecialFigureTest, CanFinishNeedsTheBorderWeightInWholeMillimetresTimes40) {
  struct Case {
    double weight;
    int32_t side;
    int expected;
  };
  // A weight beyond any line (a macro's) asks more than any frame gives;
  // one that is no number asks the least.
  for (const Case c :
       {Case{0.2, 1, 1}, Case{0.2, 0, 0}, Case{1.5, 39, 0}, Case{1.5, 40, 1}, Case{2.0, 79, 0},
        Case{1e12, 1000000, 0}, Case{std::numeric_limits<double>::quiet_NaN(), 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.weight << " mm, side " << c.side);
    document_.inputBorder.m_weight = c.weight;
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kChamferKind);
    figure->ResetRecord();
    ASSERT_TRUE(figure->BeginShape({0, 0}));
    // The result is left unchecked because some of these frames are too small on purpose;
    // CanFinish gives the verdict under test.
    figure->FitToRect({0, 0}, {c.side, c.side});
    EXPECT_EQ(figure->CanFinish(), c.expected);
  }
}

// By the rule above 3 mm would ask for a side of 120, and here no drag has taken place, yet the
// figure may finish.
TEST_F(SpecialFigureTest, AFigureOfSeveralChildrenAlwaysFinishes) {
  document_.inputBorder.m_weight = 3.0;
  auto rounded = CSpecialFigureFactory(&document_).CreateSpecialFigure(1);
  rounded->ResetRecord();
  ASSERT_TRUE(rounded->BeginShape({5, 5}));
  EXPECT_EQ(rounded->CanFinish(), 1);
}

// The input border reaches a child as soon as BeginShape makes it, before the finishing steps.
// With SimpleDrag on, the child keeps colour 0 and weight 0 instead.
TEST_F(SpecialFigureTest, NewChildrenTakeTheInputBorderUnlessSimpleDragIsOn) {
  document_.inputBorder.m_color = 0x0000FF;
  document_.inputBorder.m_weight = 0.5;
  for (const bool simple : {false, true}) {
    SCOPED_TRACE(simple);
    document_.simpleDrag = simple;
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kChamferKind);
    figure->ResetRecord();
    ASSERT_TRUE(figure->BeginShape({0, 0}));
    const uint8_t* child = figure->GetChild(0);
    EXPECT_EQ(shared::ReadU32LE(child + 10), simple ? 0u : 0x0000FFu);
    // Weights are stored at 40 units a millimetre, so 0.5 mm is 20.
    EXPECT_EQ(shared::ReadU16LE(child + 8), simple ? 0 : 20);
  }
}

// The child has an 18-byte head and nine points of eight bytes, 90 bytes in all. A user pattern
// adds six bytes and sets bit 0x80 of byte 6; the pattern starting with 1 counts as solid and adds
// neither.
TEST_F(SpecialFigureTest, AUserLineStyleGrowsNewChildrenUnlessItIsSolid) {
  struct Case {
    uint8_t pattern[6];
    uint16_t length;
    bool userBit;
  };
  const Case cases[] = {{{3, 0, 9, 9, 0, 0}, 18 + 8 * 9 + 6, true},
                        {{1, 0, 0, 0, 0, 0}, 18 + 8 * 9, false}};
  for (const Case& c : cases) {
    // Style 0 leaves the choice to the user pattern; the stored style number in the low seven bits
    // stays 0 in both cases.
    document_.inputBorder.m_lineStyle = 0;
    std::copy_n(c.pattern, 6, document_.inputBorder.m_userLineStyle);
    auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kChamferKind);
    figure->ResetRecord();
    ASSERT_TRUE(figure->BeginShape({0, 0}));
    const uint8_t* child = figure->GetChild(0);
    EXPECT_EQ(shared::ReadU16LE(child + 4), c.length);
    EXPECT_EQ((child[6] & 0x80) != 0, c.userBit);
    EXPECT_EQ(child[6] & 0x7F, 0);
  }
}

// The child grows and shrinks inside the composite as the pattern comes and goes, and the
// parameter block kept in the same record must survive both changes.
TEST_F(SpecialFigureTest, ApplyLineAttributesAddsAndRemovesTheUserStyleBlock) {
  auto figure = DrawSpecialFigure(document_, figtest::kChamferKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  constexpr uint16_t kPlain = 18 + 8 * 9;
  ASSERT_EQ(shared::ReadU16LE(figure->GetChild(0) + 4), kPlain);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), figure->GetRecord());

  CBorder dashed;
  dashed.m_lineStyle = 0;
  const uint8_t pattern[6] = {4, 0, 1, 2, 3, 4};
  std::copy_n(pattern, 6, dashed.m_userLineStyle);
  dashed.m_weight = 1.0;
  ASSERT_EQ(figure->ApplyLineAttributes(dashed), 1);
  // Fetched again after each change, since the line attributes alter the child's length and may
  // rewrite the record.
  const uint8_t* child = figure->GetChild(0);
  EXPECT_EQ(shared::ReadU16LE(child + 4), kPlain + 6);
  EXPECT_EQ(child[6] & 0x80, 0x80);
  // The pattern follows directly after the last point, at byte 90.
  EXPECT_TRUE(std::equal(pattern, pattern + 6, child + kPlain));
  EXPECT_EQ(shared::ReadU16LE(child + 8), 40);

  CBorder plain;
  plain.m_lineStyle = 3;
  ASSERT_EQ(figure->ApplyLineAttributes(plain), 1);
  child = figure->GetChild(0);
  EXPECT_EQ(shared::ReadU16LE(child + 4), kPlain);
  // Style 3 of the border is stored as 2, one less, and the user bit is gone as well.
  EXPECT_EQ(child[6], 2);
  // The parameters stay with the figure through the children's changes.
  EXPECT_EQ(ParameterBlockOf(Store(), figure->GetRecord()), block);
}

TEST_F(SpecialFigureTest, ACurrentFillMakesEachOutlineAFill) {
  // Has to be set before drawing, because the driver's finishing step reads it to decide whether
  // to apply the interior.
  document_.currentInterior.m_interiorType = 1;
  auto figure = DrawSpecialFigure(document_, figtest::kChamferKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  // The fill takes the outline's place as child 0, so the number of children stays at one.
  ASSERT_EQ(figure->ChildCount(), 1);
  const uint8_t* fill = figure->GetChild(0);
  EXPECT_EQ(figures::RecordKindOf(fill), shared::FigureKind::Fill);
  EXPECT_EQ(ParameterBlockOf(Store(), figure->GetRecord()).size(), 48u);
  // Handles still find the frame through the fill.
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(figure->GetShapeHandles(&handles, &count, 0), 1);
  EXPECT_EQ(handles[0], (FDMPOINT{200, 0}));
}

// In mode 1 the press point is the frame's origin. In mode 2 it is the centre, so the origin lies
// opposite the drag point: 2 * 100 - 160 = 40 and 2 * 100 - 130 = 70.
TEST_F(SpecialFigureTest, TheDragOriginFollowsBoxMode) {
  auto figure = CSpecialFigureFactory(&document_).CreateSpecialFigure(figtest::kChamferKind);
  FDMPOINT origin{};
  document_.inputSetup.m_boxMode = 1;
  FDMPOINT point{160, 130};
  figure->GetDragOrigin(&origin, {100, 100}, &point);
  EXPECT_EQ(origin, (FDMPOINT{100, 100}));
  document_.inputSetup.m_boxMode = 2;
  figure->GetDragOrigin(&origin, {100, 100}, &point);
  EXPECT_EQ(origin, (FDMPOINT{40, 70}));
}

TEST_F(SpecialFigureTest, TheReferencePointIsTheFirstChilds) {
  auto figure = DrawSpecialFigure(document_, figtest::kChamferKind, {0, 0}, {1000, 600});
  ASSERT_TRUE(figure);
  FDMPOINT reference{};
  ASSERT_TRUE(figure->GetReferencePoint(&reference));
  // This is the first point of the chamfered outline, 200 along the top edge, and not the frame's
  // corner (0, 0).
  EXPECT_EQ(reference, (FDMPOINT{200, 0}));
}

// The source is a 32-byte line with a six-byte pattern behind it. Style, weight and colour are
// copied to both targets, but the pattern goes just to the one that already has a user block,
// because the copy does not lengthen a record.
TEST(SpecialFigureRecordTest, CopyLineStyleTakesAUserPatternOnlyIntoItsBlock) {
  figtest::Bytes from = figtest::Line(0, 0, 10, 10);
  from.resize(38);
  shared::PutU16LE(from.data() + 4, 38);
  shared::PutU16LE(from.data() + 6, 0x0080 | 0x0002);
  shared::PutU16LE(from.data() + 8, 12);
  shared::PutU32LE(from.data() + 10, 0x123456);
  const uint8_t pattern[6] = {9, 8, 7, 6, 5, 4};
  std::copy_n(pattern, 6, from.data() + 32);

  // Two points end at byte 18 + 16 = 34, so a length of 40 leaves exactly the six bytes for a
  // pattern.
  figtest::Bytes with = figtest::PolylineOf(2, 40);
  // Bit 0x0400 belongs to the target and must survive the copy; bit 0x0080 marks that it has a
  // pattern block.
  shared::PutU16LE(with.data() + 6, 0x0400 | 0x0080);
  CSpecialFigure::CopyLineStyle(from.data(), with.data());
  EXPECT_EQ(shared::ReadU16LE(with.data() + 6), 0x0400 | 0x0080 | 0x0002);
  EXPECT_EQ(shared::ReadU16LE(with.data() + 8), 12);
  EXPECT_EQ(shared::ReadU32LE(with.data() + 10), 0x123456u);
  EXPECT_TRUE(std::equal(pattern, pattern + 6, with.data() + 34));

  figtest::Bytes without = figtest::PolylineOf(2);
  CSpecialFigure::CopyLineStyle(from.data(), without.data());
  // The style number arrives but the user bit does not: set without a pattern block, it would
  // announce six bytes that the record does not have.
  EXPECT_EQ(shared::ReadU16LE(without.data() + 6), 0x0002);
  EXPECT_EQ(shared::ReadU16LE(without.data() + 4), 34);
}

// The buffer is filled with 0xEE first, so a byte the initialiser skips shows up. The head ends at
// byte 18, which must keep its filling, and the kind 9 lands in the low byte of the word at 2.
TEST(SpecialFigureRecordTest, ChildRecordsStartAsTheirKindsEmptyRecord) {
  uint8_t bezier[32];
  std::fill(std::begin(bezier), std::end(bezier), uint8_t{0xEE});
  CSpecialFigure::InitChildRecord(bezier, 9);
  EXPECT_EQ(bezier[0], 1);
  EXPECT_EQ(bezier[1], 0);
  EXPECT_EQ(shared::ReadU16LE(bezier + 2), 0x6009);
  EXPECT_EQ(shared::ReadU16LE(bezier + 6), 0x2000);
  EXPECT_EQ(shared::ReadU16LE(bezier + 16), 0);
  EXPECT_EQ(std::count(bezier + 8, bezier + 16, 0), 8);
  EXPECT_EQ(bezier[18], 0xEE);
}

// The first point is the origin, so q and r are themselves the directions v and w. The results
// have the opposite sign to q.x * r.y - q.y * r.x: (10, 1) and (-10, -2) give -20 + 10 = -10,
// hence 1.
TEST(SpecialFigureGeometryTest, TurnDirectionByQuadrantsAndCrossProduct) {
  struct Case {
    FDMPOINT q;
    FDMPOINT r;
    int expected;
  };
  const Case cases[] = {
      {{10, 0}, {20, 0}, 0},    // collinear
      {{10, 0}, {0, 10}, -1},   // same quadrant, cross product negative
      {{10, 0}, {0, -10}, 1},   // w one quadrant on (k = 3)
      {{10, -1}, {10, 1}, -1},  // v one quadrant on (k = 1)
      {{10, 1}, {-10, -2}, 1},  // opposite quadrants: the sign decides
      {{10, 1}, {-10, 0}, -1},  // w in quadrant 4 (k = 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.q << " " << c.r);
    EXPECT_EQ(CSpecialFigure::TurnDirection({0, 0}, c.q, c.r), c.expected);
  }
}

TEST(SpecialFigureGeometryTest, LineCrossingTruncatesAndRefusesParallels) {
  FDMPOINT out{};
  ASSERT_TRUE(CSpecialFigure::LineCrossing({0, 0}, {10, 10}, {0, 10}, {10, 0}, &out));
  EXPECT_EQ(out, (FDMPOINT{5, 5}));
  // y = -2/3 at x = -1: toward zero, not rounded.
  ASSERT_TRUE(CSpecialFigure::LineCrossing({0, 0}, {-3, -2}, {-1, 0}, {-1, 5}, &out));
  EXPECT_EQ(out, (FDMPOINT{-1, 0}));
  // A value no crossing here would give, so the check below shows that a refusal leaves the output
  // untouched.
  out = {7, 7};
  EXPECT_FALSE(CSpecialFigure::LineCrossing({0, 0}, {10, 0}, {0, 5}, {10, 5}, &out));
  EXPECT_EQ(out, (FDMPOINT{7, 7}));
  // A crossing beyond 32 bits.
  EXPECT_FALSE(
      CSpecialFigure::LineCrossing({0, 0}, {2000000000, 1}, {0, 10}, {2000000000, 11}, &out));
}

// The frame is 1000 by 400 from (100, 200): 2500 ten-thousandths of the width give 100 + 250 =
// 350, and the full height gives 600. The way back divides by the size, so a frame of zero width
// answers 0 for x while y is still worked out, 5 of 10 being 5000. NormalizeRect orders the sides,
// which makes the larger x, 10, the right one.
TEST(SpecialFigureGeometryTest, RatiosOfTheFrame) {
  const FDMRECT frame{100, 200, 1100, 600};
  EXPECT_EQ(CSpecialFigure::RatioToPoint(frame, {2500, 10000}), (FDMPOINT{350, 600}));
  EXPECT_EQ(CSpecialFigure::PointToRatio(frame, {350, 300}), (FDMPOINT{2500, 2500}));
  EXPECT_EQ(CSpecialFigure::PointToRatio({5, 5, 5, 15}, {5, 10}), (FDMPOINT{0, 5000}));
  EXPECT_EQ(CSpecialFigure::NormalizeRect({10, 2}, {3, 7}).right, 10);
}

TEST(SpecialFigureGeometryTest, RotatePointRoundsHalfAwayFromZero) {
  // A positive angle turns +x towards +y, the same sense as the quarter turns of whole figures
  // above.
  EXPECT_EQ(CSpecialFigure::RotatePointRounded({10, 0}, std::numbers::pi / 2), (FDMPOINT{0, 10}));
  EXPECT_EQ(CSpecialFigure::RotatePointRounded({3, 0}, std::numbers::pi / 4), (FDMPOINT{2, 2}));
  // cos 60 = 0.5: 5 x 0.5 = 2.5 rounds to 3, -2.5 to -3.
  EXPECT_EQ(CSpecialFigure::RotatePointRounded({5, 0}, std::numbers::pi / 3).x, 3);
  // Rounding halves upward would give -2 here; rounding away from zero keeps the results for
  // opposite points symmetrical.
  EXPECT_EQ(CSpecialFigure::RotatePointRounded({-5, 0}, std::numbers::pi / 3).x, -3);
}

}  // namespace
