/*
 * Exercises the operations a figure offers on its byte record: attributes, bounds, moves, scaling,
 * splitting and points. A record builder supplies the bytes, Loaded attaches the fixture's
 * document and copies them into a small inline-record figure, and the test then calls one
 * operation and reads back either raw offsets or the attribute readers. The offsets that recur are
 * plane and lock at 0, total length at 4, style at 6, weight or dot size at 8, colour at 10,
 * attached-data offset at 14 and geometry from 16. Small subclasses override the virtual point
 * methods to observe what the base class does with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureClasses.h"
#include "figures/FigureObject.h"
#include "RecordBuilders.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

using namespace figtest;

// The least kind class: a 6500-byte inline record.
class InlineFigure : public CFigureObject {
 public:
  // The member initialiser has zeroed record_ before this body runs, so bytes that InitRecord does
  // not write read as 0.
  explicit InlineFigure(int kind) { InitRecord(kind); }
  uint8_t* GetRecord() override { return record_; }
  using CFigureObject::GetRecord;

 private:
  // The buffer is part of the object and has a fixed size, so a pointer from GetRecord stays valid
  // while the record is edited, but growth has to fit in 6500 bytes.
  uint8_t record_[6500] = {};
};

// A line whose record ends with a user line pattern; byte 6 = 0x85.
Bytes LineWithPattern() {
  // 38 bytes are 16 of header, 16 for the two end points and 6 for the pattern at offset 32.
  Bytes r = Raw(1, 38);
  const int32_t v[] = {100, 200, 500, 800};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, v[i]);
  // Bit 0x80 marks the user pattern. The low bits hold a style number less one, which the readers
  // ignore while the flag is set.
  r[6] = 0x85;
  const uint8_t pattern[6] = {3, 1, 4, 1, 5, 9};
  std::copy_n(pattern, 6, r.data() + 32);
  return r;
}

class FigureObjectTest : public testing::Test {
 protected:
  // The document is attached before the record is loaded. EXPECT is used because an ASSERT macro
  // cannot return from a function that yields a value. The caller owns the figure, which holds a
  // pointer into the fixture and so must not outlive the test.
  std::unique_ptr<InlineFigure> Loaded(const Bytes& record) {
    auto figure = std::make_unique<InlineFigure>(0);
    figure->SetDocument(&document_);
    EXPECT_TRUE(figure->SetRecord(record.data()));
    return figure;
  }
  // GoogleTest builds a new fixture for each test, so axis or work area changes made in one test
  // do not reach another.
  TestFigureDocument document_;
};

TEST_F(FigureObjectTest, SetRecordCopiesTheWholeRecordAndRefusesNull) {
  Bytes line = LineWithPattern();
  auto owned = Loaded(line);
  InlineFigure& figure = *owned;
  EXPECT_TRUE(std::equal(line.begin(), line.end(), figure.GetRecord()));
  // A refused null must leave the earlier record in place, hence the second comparison of the same
  // 38 bytes.
  EXPECT_FALSE(figure.SetRecord(nullptr));
  EXPECT_TRUE(std::equal(line.begin(), line.end(), figure.GetRecord()));
  EXPECT_EQ(figure.GetRecordSize(), 38u);
}

TEST_F(FigureObjectTest, NullBorderResetsKeepingThePatternBytes) {
  auto owned = Loaded(LineWithPattern());
  InlineFigure& figure = *owned;
  // A non-zero colour is planted first, so that the 0 expected below proves the reset wrote it.
  shared::PutU32LE(figure.GetRecord() + 10, 0x123456);
  figure.ApplyBorder(nullptr);
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(shared::ReadU32LE(r + 10), 0u);
  EXPECT_EQ(r[6], 0);  // style 1, no user pattern
  // Weights are stored at 40 units to 1.0, so the default 0.2 becomes 8.
  EXPECT_EQ(shared::ReadU16LE(r + 8), 8);
  // The flag in byte 6 is gone but the six pattern bytes stay where they were, so the record keeps
  // its length.
  EXPECT_EQ(r[32], 3);
  CBorder border;
  int present = -1;
  ASSERT_TRUE(figures::ReadLineAttributes(r, &border, &present));
  EXPECT_EQ(border.m_color, 0u);
  EXPECT_EQ(border.m_lineStyle, 1);
  EXPECT_DOUBLE_EQ(border.m_weight, 0.2);
}

TEST_F(FigureObjectTest, BorderWritesOnlyItsChangedValues) {
  // Each row mixes values to write with values to leave alone: colour 0xFFFFFFFF, style -1 and
  // weight -1.0 mean unchanged. Style 5 is stored as 4, while style 6 is not taken over and byte 6
  // keeps 0x02. Weights are multiplied by 40 and end as whole numbers: 0.75 gives 30, and 1.2345
  // gives 49.38, stored as 49.
  struct Case {
    uint32_t color;
    int16_t style;
    double weight;
    uint32_t wantColor;
    uint8_t wantStyle;
    uint16_t wantWeight;
  };
  // Start: colour 7, byte 6 = 0x02 (style 3), weight 20.
  const Case cases[] = {{0xFFFFFFFF, 5, -1.0, 7, 0x04, 20},
                        {0xFFFFFFFF, 6, -1.0, 7, 0x02, 20},
                        {0x00FF00, -1, 0.75, 0x00FF00, 0x02, 30},
                        {0xFFFFFFFF, 1, 1.2345, 7, 0x00, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto owned = Loaded(Line(0, 0, 10, 10));
    InlineFigure& figure = *owned;
    // Taking the pointer before ApplyBorder is sound here because the record lives inside the
    // figure and does not move.
    uint8_t* r = figure.GetRecord();
    shared::PutU32LE(r + 10, 7);
    r[6] = 0x02;
    shared::PutU16LE(r + 8, 20);
    CBorder border;
    border.m_color = c.color;
    border.m_lineStyle = c.style;
    border.m_weight = c.weight;
    figure.ApplyBorder(&border);
    EXPECT_EQ(shared::ReadU32LE(r + 10), c.wantColor);
    EXPECT_EQ(r[6], c.wantStyle);
    EXPECT_EQ(shared::ReadU16LE(r + 8), c.wantWeight);
  }
}

TEST_F(FigureObjectTest, UserLineStyleIsWrittenAndReadBack) {
  auto owned = Loaded(LineWithPattern());
  InlineFigure& figure = *owned;
  CBorder border;
  border.m_lineStyle = 0;
  border.m_weight = -1.0;
  border.m_color = 0xFFFFFFFF;
  const uint8_t pattern[6] = {2, 7, 1, 8, 2, 8};
  std::copy_n(pattern, 6, border.m_userLineStyle);
  figure.ApplyBorder(&border);
  // Style 0 selects the user pattern. The old low bits of 0x85 are cleared too, leaving only the
  // flag.
  EXPECT_EQ(figure.GetRecord()[6], 0x80);
  CBorder read;
  int present = 0;
  ASSERT_TRUE(figures::ReadLineAttributes(figure.GetRecord(), &read, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(read.m_lineStyle, 0);
  EXPECT_TRUE(std::equal(pattern, pattern + 6, read.m_userLineStyle));
}

TEST_F(FigureObjectTest, UserLineStyleOnAPlainLineAddsThePatternBlock) {
  Bytes line = Line(0, 0, 10, 10);
  // Both the total length and the attached-data offset must be set by hand, since they tell the
  // figure that bytes 32 to 35 are attached data and not a pattern.
  line.resize(36);  // four bytes of attached data behind the geometry
  shared::PutU16LE(line.data() + 4, 36);
  shared::PutU16LE(line.data() + 14, 32);
  const uint8_t attached[4] = {0xA1, 0xA2, 0xA3, 0xA4};
  std::copy_n(attached, 4, line.data() + 32);
  auto owned = Loaded(line);
  InlineFigure& figure = *owned;
  CBorder border;
  border.m_lineStyle = 0;
  border.m_color = 0xFFFFFFFF;
  border.m_weight = -1.0;
  const uint8_t pattern[6] = {1, 2, 3, 4, 5, 6};
  std::copy_n(pattern, 6, border.m_userLineStyle);
  figure.ApplyBorder(&border);
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(r[6], 0x80);
  // The 6-byte block goes in at 32, directly behind the geometry, so the length grows from 36 to
  // 42 and the attached data slides from 32 to 38 with its bytes intact.
  EXPECT_EQ(shared::ReadU16LE(r + 4), 42);
  EXPECT_EQ(shared::ReadU16LE(r + 14), 38);
  EXPECT_TRUE(std::equal(pattern, pattern + 6, r + 32));
  EXPECT_TRUE(std::equal(attached, attached + 4, r + 38));
  EXPECT_EQ(figure.GetRecordSize(), 42u);
}

TEST_F(FigureObjectTest, LineAttributesOfAUserStyleLineAndOfAPoint) {
  Bytes line = LineWithPattern();
  shared::PutU16LE(line.data() + 8, 40);
  shared::PutU32LE(line.data() + 10, 0x0000FF);
  CBorder border;
  int present = 0;
  ASSERT_TRUE(figures::ReadLineAttributes(line.data(), &border, &present));
  EXPECT_EQ(present, 1);
  // The low bits of 0x85 would mean style 6, but the flag takes precedence and the reader reports
  // 0.
  EXPECT_EQ(border.m_lineStyle, 0);
  EXPECT_DOUBLE_EQ(border.m_weight, 1.0);
  EXPECT_EQ(border.m_color, 0x0000FFu);
  const uint8_t pattern[6] = {3, 1, 4, 1, 5, 9};
  EXPECT_TRUE(std::equal(pattern, pattern + 6, border.m_userLineStyle));

  // Without the 0x80 flag the low bits count again: 4 is reported as style 5, although the pattern
  // bytes are still in the record.
  line[6] = 0x04;
  ASSERT_TRUE(figures::ReadLineAttributes(line.data(), &border, &present));
  EXPECT_EQ(border.m_lineStyle, 5);

  Bytes point = Point(1, 2);
  // Preset to 1 so that the 0 below shows the reader wrote it. A kind without line attributes is a
  // successful read with nothing present, whereas a null record or null border is a failure.
  present = 1;
  EXPECT_TRUE(figures::ReadLineAttributes(point.data(), &border, &present));
  EXPECT_EQ(present, 0);
  EXPECT_FALSE(figures::ReadLineAttributes(nullptr, &border, &present));
  EXPECT_FALSE(figures::ReadLineAttributes(line.data(), nullptr, nullptr));
}

TEST_F(FigureObjectTest, DotAttributesReportSizePlusOne) {
  Bytes point = Point(1, 2);
  point[6] = 0x03;
  shared::PutU32LE(point.data() + 10, 0xABCDEF);
  figures::DotAttributes dots;
  int present = 0;
  ASSERT_TRUE(figures::ReadDotAttributes(point.data(), &dots, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(dots.weight, 1);  // stored size 0
  EXPECT_EQ(dots.dotStyle, 4);
  EXPECT_EQ(dots.color, 0xABCDEFu);
  Bytes line = Line(0, 0, 1, 1);
  EXPECT_TRUE(figures::ReadDotAttributes(line.data(), &dots, &present));
  EXPECT_EQ(present, 0);
}

TEST_F(FigureObjectTest, DotAppearanceStoresSizeOnlyBeyondTheFirstStyle) {
  struct Case {
    int16_t style, weight;
    uint8_t wantStyleByte;
    uint16_t wantSize;
  };
  // Style and size are both stored less one, so style 3 with weight 7 gives 2 and 6. The first
  // style forces the size to 0 whatever weight is given. The cases share one figure, so the style
  // 10 case starts from the style byte 2 left by the case before it.
  const Case cases[] = {{1, 7, 0, 0}, {3, 7, 2, 6}, {10, 5, 2, 4}};
  auto owned = Loaded(Point(5, 5));
  InlineFigure& figure = *owned;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    figure.ApplyDotAppearance(figures::DotAttributes{0x10, c.style, c.weight});
    EXPECT_EQ(figure.GetRecord()[6], c.wantStyleByte);
    EXPECT_EQ(shared::ReadU16LE(figure.GetRecord() + 8), c.wantSize);
    EXPECT_EQ(shared::ReadU32LE(figure.GetRecord() + 10), 0x10u);
  }
}

TEST_F(FigureObjectTest, AngleConversions) {
  // Stored angles have 64 units to the degree and run the opposite way, so degrees are 360 less
  // angle / 64, brought into one turn. For example 5760 / 64 = 90 gives 270, and 28800 / 64 = 450
  // gives -90, which wraps to 270.
  const std::pair<uint16_t, double> toDegrees[] = {
      {0, 0}, {23040, 0}, {5760, 270}, {17280, 90}, {28800, 270}};
  for (auto [angle, degrees] : toDegrees) {
    SCOPED_TRACE(angle);
    EXPECT_DOUBLE_EQ(CFigureObject::AngleToDegrees(angle), degrees);
  }
  EXPECT_EQ(CFigureObject::DegreesToAngle(270), 5760);
  EXPECT_EQ(CFigureObject::DegreesToAngle(450), 17280);
}

TEST_F(FigureObjectTest, KindNamesAndShapeTypes) {
  struct Case {
    int kind;
    uint16_t styleWord;
    std::u16string name;
    int shapeType;
  };
  // For kind 6 the two bits at 0x0C00 choose the name: only the value 3 gives the trace name,
  // while 1 and 2 give the plain one. Kind 2 yields an empty name and shape type 0.
  const Case cases[] = {{6, 0x0C00, u"連続直線(軌跡)", 2}, {6, 0x0400, u"連続直線", 2},
                        {6, 0x0800, u"連続直線", 2},       {0, 0, u"点", 5},
                        {9, 0, u"ﾍﾞｼﾞｴ曲線", 3},           {2, 0, u"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    InlineFigure figure(c.kind);
    shared::PutU16LE(figure.GetRecord() + 6, c.styleWord);
    EXPECT_EQ(figure.FigureKindName(), c.name);
    EXPECT_EQ(figure.GetShapeType(), c.shapeType);
  }
}

TEST_F(FigureObjectTest, LockAndPlaneLiveInTheFirstWord) {
  auto owned = Loaded(Line(0, 0, 10, 10));
  InlineFigure& figure = *owned;
  figure.GetRecord()[0] = 7;
  figure.SetLocked(1);
  EXPECT_TRUE(figure.IsLocked());
  // The lock is bit 0x02 of the second byte and the plane number is the first byte, so toggling
  // one must not disturb the other.
  EXPECT_EQ(figure.GetRecord()[1], 0x02);
  EXPECT_EQ(figure.GetPlaneNumber(), 7);
  figure.SetLocked(0);
  EXPECT_FALSE(figure.IsLocked());
  EXPECT_EQ(figure.GetRecord()[1], 0);
}

TEST_F(FigureObjectTest, ColourAndWeightSettersSkipKindsAboveNine) {
  InlineFigure fill(10);
  // The value is read beforehand so the check rests on "unchanged" and not on what a fresh record
  // of kind 10 holds at offset 10.
  const uint32_t before = shared::ReadU32LE(fill.GetRecord() + 10);
  fill.SetLineColor(0x55);
  EXPECT_EQ(shared::ReadU32LE(fill.GetRecord() + 10), before);
  auto owned = Loaded(Line(0, 0, 10, 10));
  owned->SetLineColor(0x55);
  owned->SetLineWeightRaw(12);
  EXPECT_EQ(shared::ReadU32LE(owned->GetRecord() + 10), 0x55u);
  EXPECT_EQ(shared::ReadU16LE(owned->GetRecord() + 8), 12);
}

TEST_F(FigureObjectTest, BoundsCentreMoveAndScale) {
  auto owned = Loaded(Line(100, 200, 501, 801));
  InlineFigure& figure = *owned;
  FDMRECT bounds;
  ASSERT_TRUE(figure.GetBoundsRect(&bounds, 0));
  EXPECT_EQ(bounds.left, 100);
  EXPECT_EQ(bounds.bottom, 801);
  FDMPOINT centre;
  ASSERT_TRUE(figure.GetCenter(&centre, FDMPOINT{}));
  EXPECT_EQ(centre.x, 300);  // integer division of the bound sums
  EXPECT_EQ(centre.y, 500);
  EXPECT_FALSE(figure.GetCenter(nullptr, FDMPOINT{}));

  // The point passed in lands on -16384 on both axes. The shift is therefore -16384 - (100 -
  // 16384) = -100 in x and -200 in y, which takes the line to (0, 0)-(401, 601).
  ASSERT_TRUE(figure.MovePointToPageOrigin(FDMPOINT{100 - 16384, 200 - 16384}));
  EXPECT_EQ(I32(Bytes(figure.GetRecord(), figure.GetRecord() + 32), 16), 0);
  EXPECT_EQ(I32(Bytes(figure.GetRecord(), figure.GetRecord() + 32), 20), 0);

  ASSERT_TRUE(figure.ScaleAbout(FDMPOINT{0, 0}, 2.0, 0.5));
  const Bytes r(figure.GetRecord(), figure.GetRecord() + 32);
  // Scaling starts from the moved line: 401 * 2.0 = 802 and 601 * 0.5 = 300.5.
  EXPECT_EQ(I32(r, 24), 802);
  EXPECT_EQ(I32(r, 28), 301);  // 300.5 rounded away from zero
}

TEST_F(FigureObjectTest, UserBoundsFollowTheAxesAndMovesKeepTheVisibleCorner) {
  auto owned = Loaded(Line(40, 80, 440, 280));
  InlineFigure& figure = *owned;
  // User coordinates are record units divided by 40: 40 gives 1.0, 80 gives 2.0, and the width of
  // 400 gives 10.0.
  EXPECT_DOUBLE_EQ(figure.GetLeft(), 1.0);
  EXPECT_DOUBLE_EQ(figure.GetTop(), 2.0);
  EXPECT_DOUBLE_EQ(figure.GetWidth(), 10.0);
  EXPECT_DOUBLE_EQ(figure.GetHeight(), 5.0);
  EXPECT_TRUE(figure.IsInsideWorkArea());
  ASSERT_TRUE(figure.MoveToPosition(3.0, 4.0));
  EXPECT_DOUBLE_EQ(figure.GetLeft(), 3.0);
  EXPECT_DOUBLE_EQ(figure.GetTop(), 4.0);

  // The move above left x running from 120 to 520, and reversing the axis changes only how that is
  // reported: -520 / 40 = -13.
  document_.xReversed = true;
  EXPECT_DOUBLE_EQ(figure.GetRight(), -13.0);  // x = 520 counted from the far edge
  // With x reversed, the requested position applies to the larger x. -20.0 puts that end at 800
  // and the other at 400, which is past the 500 limit of the work area set below.
  ASSERT_TRUE(figure.MoveToPosition(-20.0, 4.0));
  EXPECT_DOUBLE_EQ(figure.GetRight(), -20.0);
  EXPECT_DOUBLE_EQ(figure.GetWidth(), 10.0);
  document_.workArea = FDMRECT{0, 0, 500, 1000};
  EXPECT_FALSE(figure.IsInsideWorkArea());
}

// Records the indexes MovePoint is called with.
class PointRecordingFigure : public InlineFigure {
 public:
  PointRecordingFigure() : InlineFigure(5) {}
  void MovePoint(FDMPOINT, int16_t index) override { moved.push_back(index); }
  std::vector<int16_t> moved;
};

TEST_F(FigureObjectTest, MovePointRangesWalksEachRangeAndStopsAtAnEmptyNode) {
  PointRecordingFigure figure;
  // A range is a first index and a count, so {2, 3} covers 2, 3 and 4, and {9, 1} covers 9 alone.
  // The list holds pointers, so a and b must stay alive during the call.
  const PointRange a{2, 3}, b{9, 1};
  const PointRangeList ranges{&a, &b};
  EXPECT_TRUE(figure.MovePointRanges(FDMPOINT{1, 1}, &ranges));
  EXPECT_EQ(figure.moved, (std::vector<int16_t>{2, 3, 4, 9}));
  figure.moved.clear();
  const PointRangeList broken{&b, nullptr, &a};
  EXPECT_FALSE(figure.MovePointRanges(FDMPOINT{1, 1}, &broken));
  // Ranges before the null node have already been moved when the call fails; nothing is rolled
  // back, and the range after it is not reached.
  EXPECT_EQ(figure.moved, (std::vector<int16_t>{9}));
  EXPECT_FALSE(figure.MovePointRanges(FDMPOINT{1, 1}, nullptr));
}

TEST_F(FigureObjectTest, SplitIntoSortsByTheGeometryBounds) {
  struct Case {
    int16_t mode;
    int32_t x;  // the line runs from x to x + 100
    int insideChildren, outsideChildren;
  };
  const FDMRECT area{0, 0, 200, 200};
  // Mode 0 sorts into both composites, mode 1 fills only the inside one and mode 2 only the
  // outside one. With x = 50 the line ends at 150 and lies within the area; with x = 150 it ends
  // at 250, and merely crossing the edge counts as outside. A figure the mode does not want is
  // dropped, and the call still returns true.
  const Case cases[] = {{0, 50, 1, 0},  {0, 150, 0, 1}, {1, 50, 1, 0},
                        {1, 150, 0, 0}, {2, 50, 0, 0},  {2, 150, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.x);
    auto owned = Loaded(Line(c.x, 10, c.x + 100, 20));
    CCompositeFigure inside, outside;
    EXPECT_TRUE(owned->SplitInto(&inside, &outside, &area, c.mode));
    EXPECT_EQ(shared::ReadU16LE(inside.GetRecord() + figures::kCompositeCountAt), c.insideChildren);
    EXPECT_EQ(shared::ReadU16LE(outside.GetRecord() + figures::kCompositeCountAt),
              c.outsideChildren);
    if (c.insideChildren) {
      EXPECT_EQ(CompositeChildAt(inside.GetRecord(), 0)[0], 255);  // plane byte
    }
  }
}

// Offers two edit points.
class EditPointFigure : public InlineFigure {
 public:
  EditPointFigure() : InlineFigure(1) {}
  // Hands out a pointer to the figure's own array, so the caller must not free it or use it after
  // the figure is gone.
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override {
    *points = points_;
    *count = 2;
    return true;
  }

 private:
  FDMPOINT points_[2] = {{7, 8}, {9, 10}};
};

TEST_F(FigureObjectTest, ReferencePointIsTheFirstEditPointAndDirectionsDefaultToNone) {
  EditPointFigure figure;
  FDMPOINT reference{};
  ASSERT_TRUE(figure.GetReferencePoint(&reference));
  EXPECT_EQ(reference.x, 7);
  EXPECT_EQ(reference.y, 8);
  FDMPOINT* vertices = nullptr;
  int16_t count = 0;
  // Nothing here overrides GetVertices, so the base class falls back on the edit points and
  // reports their count.
  EXPECT_TRUE(figure.GetVertices(&vertices, &count));
  EXPECT_EQ(count, 2);
  InlineFigure plain(1);
  EXPECT_FALSE(plain.GetReferencePoint(&reference));
  // Starting from 0 makes the -1 results proof that both outputs are written even when no
  // direction exists.
  double previous = 0, next = 0;
  plain.GetVertexDirections(nullptr, &reference, &previous, &next);
  EXPECT_EQ(previous, -1);
  EXPECT_EQ(next, -1);
}

TEST_F(FigureObjectTest, RefusedTransformRaisesTheStoreError) {
  auto owned = Loaded(Line(0, 0, 10, 10));
  // The end at x = 10 plus INT32_MAX does not fit a signed 32-bit coordinate, so the move must
  // surface as an exception and not wrap round.
  EXPECT_THROW(owned->Move(FDMPOINT{INT32_MAX, 0}), StoreRefused);
}

}  // namespace
