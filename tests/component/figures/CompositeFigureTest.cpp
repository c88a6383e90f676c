// The composite figure object: child operations with their limits and the
// undoing of a refused write-back, attached blocks and special figures,
// merged attributes, the point operations through a selected child,
// placement and figure information.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FillFigure.h"
#include "objectmodel/attributes/Interior.h"
#include "RecordBuilders.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/Errors.h"

namespace {

using namespace figtest;

// A composite whose attached blocks are written back (the record really
// changes) and then reported refused, as a store that runs out of room.
class CompositeWithRefusedWriteBack : public CCompositeFigure {
 public:
  bool RestoreAttachedBlocks() override {
    CCompositeFigure::RestoreAttachedBlocks();
    return false;
  }
};

class CompositeFigureTest : public testing::Test {
 protected:
  void SetUp() override { Bind(group_); }
  void Bind(CCompositeFigure& figure) { figure.SetDocument(&document_); }
  HFDM Store() { return document_.FigureStore(); }
  Bytes RecordOf(CCompositeFigure& figure) {
    const uint8_t* r = figure.GetRecord();
    return Bytes(r, r + shared::ReadU16LE(r + 4));
  }
  void SetBlock(CCompositeFigure& figure, int key, const Bytes& data) {
    ASSERT_EQ(FdmSetFigureData(Store(), figure.GetRecord(), key, data.data(), int(data.size())), 1);
  }
  // A special figure of a kind turned by angle (1/64 degree) around the
  // given children.
  void MakeSpecial(CCompositeFigure& figure, uint16_t kind, int32_t angle) {
    Bytes block(8, 0);
    shared::PutU16LE(block.data(), kind);
    shared::PutI32LE(block.data() + 4, angle);
    SetBlock(figure, 5, block);
    figure.GetRecord()[8] = 20;
  }
  int32_t I32At(CCompositeFigure& figure, int at) {
    return shared::ReadI32LE(figure.GetRecord() + at);
  }

  TestFigureDocument document_;
  CCompositeFigure group_;
};

TEST_F(CompositeFigureTest, TwoHundredthChildIsAcceptedTheNextOnlyWhenForced) {
  const Bytes point = Point(5, 6);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(group_.AddChild(point.data(), 0, 0, 0)) << i;
  const Bytes before = RecordOf(group_);
  EXPECT_FALSE(group_.AddChild(point.data(), 0, 0, 1));
  EXPECT_EQ(RecordOf(group_), before);
  ASSERT_TRUE(group_.AddChild(point.data(), 1, 0, 1));
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 6), 201);
}

TEST_F(CompositeFigureTest, ChildReachingExactly28000BytesIsAddedButNotInserted) {
  // 52 + 4 x (6498 + 2) = 26052; a child of 1946 bytes + its entry reaches 28000.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(group_.AddChild(PolylineOf(810).data(), 0, 0, 1));
  Bytes fits = PolylineOf(241);
  ASSERT_EQ(fits.size(), 1946u);
  const Bytes before = RecordOf(group_);
  EXPECT_FALSE(group_.InsertChild(0, fits.data(), 0));
  EXPECT_EQ(RecordOf(group_), before);
  EXPECT_EQ(shared::ReadU16LE(fits.data()), 1);  // a refused insertion keeps the caller's head
  ASSERT_TRUE(group_.AddChild(fits.data(), 0, 0, 1));
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 4), 28000);
}

TEST_F(CompositeFigureTest, OddChildGetsPadByteZeroAndLaterChildrenStayEven) {
  Bytes odd = Raw(1, 33);
  std::fill(odd.begin() + 16, odd.end(), 0xAB);
  ASSERT_TRUE(group_.AddChild(odd.data(), 0, 0, 0));
  ASSERT_TRUE(group_.AddChild(Point(1, 1).data(), 0, 1, 0));
  Bytes line = Line(0, 0, 9, 9);
  ASSERT_TRUE(group_.InsertChild(1, line.data(), 0));
  const uint8_t* r = group_.GetRecord();
  const uint16_t first = shared::ReadU16LE(r + 52);
  EXPECT_EQ(r[first + 33], 0);  // the pad byte
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shared::ReadU16LE(r + 52 + 2 * i) % 2, 0) << i;
  EXPECT_EQ(shared::ReadU16LE(group_.GetChild(2)), 0x10FF);  // the hidden child
  EXPECT_EQ(shared::ReadU16LE(group_.GetChild(1) + 2) & 0x1F, 1);
  EXPECT_EQ(shared::ReadU16LE(line.data()), 0x00FF);  // the caller's record comes back changed
}

TEST_F(CompositeFigureTest, InsertAtTheCountAppends) {
  ASSERT_TRUE(group_.AddChild(Point(1, 1).data(), 0, 0, 1));
  Bytes line = Line(0, 0, 9, 9);
  ASSERT_TRUE(group_.InsertChild(1, line.data(), 0));
  EXPECT_EQ(shared::ReadU16LE(group_.GetChild(1) + 2) & 0x1F, 1);
  EXPECT_EQ(line[0], 255);
  EXPECT_FALSE(group_.InsertChild(-1, line.data(), 1));
}

TEST_F(CompositeFigureTest, ChildOperationsKeepTheAttachedBlocks) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 10, 10).data(), 0, 0, 1));
  SetBlock(group_, 2, Bytes{1, 2, 3, 4});
  MakeSpecial(group_, 7, 0);
  ASSERT_TRUE(group_.AddChild(Point(50, 50).data(), 0, 0, 1));
  Bytes line = Line(-5, -5, 0, 0);
  ASSERT_TRUE(group_.InsertChild(0, line.data(), 0));
  ASSERT_TRUE(group_.RemoveChild(1));
  EXPECT_EQ(group_.GetGroupInfoSize(), 4u);
  EXPECT_EQ(group_.GetSpecialFigureKind(), 7);
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 6), 2);
  EXPECT_EQ(I32At(group_, 20), -5);
  EXPECT_EQ(I32At(group_, 28), 50);
}

// Each operation that cannot write the attached blocks back leaves the
// composite exactly as it was: children, blocks and subtype.
TEST_F(CompositeFigureTest, RefusedWriteBackLeavesTheCompositeAsItWas) {
  CompositeWithRefusedWriteBack group;
  Bind(group);
  ASSERT_TRUE(group.AddChild(Line(0, 0, 10, 10).data(), 0, 0, 1));
  ASSERT_TRUE(group.AddChild(Point(3, 3).data(), 0, 0, 1));
  SetBlock(group, 2, Bytes{9, 8, 7, 6});
  MakeSpecial(group, 3, 1920);
  const Bytes before = RecordOf(group);
  Bytes line = Line(1, 1, 2, 2);
  EXPECT_FALSE(group.AddChild(line.data(), 0, 0, 1));
  EXPECT_EQ(RecordOf(group), before);
  EXPECT_FALSE(group.InsertChild(0, line.data(), 0));
  EXPECT_EQ(RecordOf(group), before);
  EXPECT_EQ(shared::ReadU16LE(line.data()), 1);
  EXPECT_FALSE(group.RemoveChild(0));
  EXPECT_EQ(RecordOf(group), before);

  // A chain whose key flags are lost cannot be saved: refused unchanged.
  ASSERT_TRUE(group_.AddChild(Point(1, 1).data(), 0, 0, 1));
  SetBlock(group_, 2, Bytes{1, 2});
  shared::PutU16LE(group_.GetRecord() + 18, 0);
  const Bytes unsaved = RecordOf(group_);
  EXPECT_FALSE(group_.AddChild(line.data(), 0, 0, 1));
  EXPECT_FALSE(group_.RemoveChild(0));
  EXPECT_EQ(RecordOf(group_), unsaved);

  // Without blocks there is nothing to write back.
  CompositeWithRefusedWriteBack plain;
  Bind(plain);
  EXPECT_TRUE(plain.AddChild(line.data(), 0, 0, 1));
}

TEST_F(CompositeFigureTest, RemoveChildClosesUpTheTable) {
  for (const Bytes& child : {Point(1, 1), Line(0, 0, 5, 5), Point(9, 9)}) {
    ASSERT_TRUE(group_.AddChild(child.data(), 0, 0, 1));
  }
  EXPECT_FALSE(group_.RemoveChild(3));
  EXPECT_FALSE(group_.RemoveChild(-1));
  ASSERT_TRUE(group_.RemoveChild(1));
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 4), 52 + 4 + 24 + 24);
  EXPECT_EQ(shared::ReadI32LE(group_.GetChild(1) + 16), 9);
}

TEST_F(CompositeFigureTest, CopyExtractAndReplaceChild) {
  shared::PutU16LE(group_.GetRecord(), 0x4E03);  // plane 3, flags 0x4E
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 5, 5).data(), 0, 0, 1));
  Bytes out(32);
  ASSERT_TRUE(group_.CopyChild(0, out.data()));
  EXPECT_EQ(shared::ReadU16LE(out.data()), 0x00FF);
  ASSERT_TRUE(group_.ExtractChild(0, out.data()));
  EXPECT_EQ(shared::ReadU16LE(out.data()), 0x4E03);
  EXPECT_FALSE(group_.CopyChild(1, out.data()));

  EXPECT_FALSE(group_.ReplaceChild(0, Point(1, 1).data()));
  EXPECT_FALSE(group_.ReplaceChild(0, Raw(1, 34).data()));
  ASSERT_TRUE(group_.ReplaceChild(0, Line(0, 0, 70, 80).data()));
  EXPECT_EQ(I32At(group_, 28), 70);
  EXPECT_EQ(I32At(group_, 40), 80);  // height
}

TEST_F(CompositeFigureTest, AppendChildToKeepsTheChildsHead) {
  Bytes target(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(target.data());
  Bytes line = Line(0, 0, 30, 40);
  shared::PutU16LE(line.data(), 0x0204);
  shared::PutU16LE(line.data() + 2, 0x6301);
  ASSERT_TRUE(CCompositeFigure::AppendChildTo(Store(), target.data(), line.data(), 0));
  const uint8_t* child = CompositeChildAt(target.data(), 0);
  EXPECT_EQ(shared::ReadU16LE(child), 0x0204);
  EXPECT_EQ(shared::ReadU16LE(child + 2), 0x6301);
  EXPECT_EQ(shared::ReadI32LE(target.data() + 36), 30);
}

// An odd child takes a pad byte: a stored composite of odd length that the
// child would fill to exactly 28000 bytes has no room for it.
TEST_F(CompositeFigureTest, AppendChildToCountsTheChildsPadByte) {
  Bytes target(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(target.data());
  shared::PutU16LE(target.data() + 4, 27947);
  Bytes line = Line(0, 0, 30, 40);
  line.resize(51, 0xAB);
  shared::PutU16LE(line.data() + 4, 51);
  shared::PutU16LE(line.data() + 14, 32);
  EXPECT_FALSE(CCompositeFigure::AppendChildTo(Store(), target.data(), line.data(), 0));
  EXPECT_EQ(shared::ReadU16LE(target.data() + figures::kCompositeCountAt), 0);
}

TEST_F(CompositeFigureTest, WriteChildrenToStoreSkipsHiddenChildrenAndRaisesARefusal) {
  shared::PutU16LE(group_.GetRecord(), 0x0203);  // locked, plane 3
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 5, 5).data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(Point(1, 1).data(), 0, 1, 1));
  ASSERT_TRUE(group_.AddChild(Point(2, 2).data(), 0, 0, 1));
  EXPECT_EQ(group_.WriteChildrenToStore(9, 4, 0), 3);
  ASSERT_EQ(document_.inserted.size(), 2u);
  EXPECT_EQ(document_.inserted[0].index, 4);
  EXPECT_EQ(document_.inserted[1].index, 5);
  EXPECT_EQ(document_.inserted[1].page, 9);
  EXPECT_EQ(shared::ReadU16LE(document_.inserted[1].record.data()), 0x0203);
  EXPECT_EQ(shared::ReadI32LE(document_.inserted[1].record.data() + 16), 2);

  document_.inserted.clear();
  EXPECT_EQ(group_.WriteChildrenToStore(9, 0, 1), 3);
  EXPECT_EQ(shared::ReadU16LE(document_.inserted[0].record.data()), 0x02FF);

  document_.inserted.clear();
  document_.refuseFrom = 1;
  EXPECT_THROW(group_.WriteChildrenToStore(9, 0, 0), StoreRefused);
  EXPECT_EQ(document_.inserted.size(), 1u);
}

TEST_F(CompositeFigureTest, DropMeasureLineDataLeavesAPlainGroup) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 5, 5).data(), 0, 0, 1));
  const Bytes plain = RecordOf(group_);
  EXPECT_TRUE(group_.DropMeasureLineData());
  EXPECT_EQ(RecordOf(group_), plain);
  ASSERT_TRUE(group_.AddChild(Point(50, 50).data(), 0, 1, 1));
  SetBlock(group_, 6, Bytes(40, 1));
  group_.GetRecord()[8] = 10;
  ASSERT_TRUE(group_.DropMeasureLineData());
  EXPECT_EQ(group_.GetRecord()[8], 0);
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 6), 1);
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 16), 0);
}

TEST_F(CompositeFigureTest, SpecialFigureParameters) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 5, 5).data(), 0, 0, 1));
  EXPECT_FALSE(group_.IsSpecialFigure());
  EXPECT_EQ(group_.GetSpecialFigureKind(), CCompositeFigure::kNoSpecialFigureKind);
  EXPECT_EQ(group_.GetSpecialFigureAngle(), -1);
  EXPECT_FALSE(group_.RemoveSpecialFigureParameters());
  struct Case {
    uint16_t kind;
    int32_t angle;
    bool setA;
    bool offAxis;
  };
  const Case cases[] = {{1, 0, true, false},       {5, 5760, false, false}, {7, 11520, true, false},
                        {16, 17280, false, false}, {17, 1920, true, true},  {29, 100, false, true},
                        {43, 23000, true, true},   {44, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MakeSpecial(group_, c.kind, c.angle);
    EXPECT_TRUE(group_.IsSpecialFigure());
    EXPECT_EQ(group_.GetSpecialFigureKind(), c.kind);
    EXPECT_EQ(group_.GetSpecialFigureAngle(), c.angle);
    EXPECT_EQ(group_.IsSpecialKindInSetA(), c.setA);
    EXPECT_EQ(group_.IsRotatedOffAxis(), c.offAxis);
  }
  ASSERT_TRUE(group_.RemoveSpecialFigureParameters());
  EXPECT_FALSE(group_.IsSpecialFigure());
}

TEST_F(CompositeFigureTest, DropSpecialFigureParametersKeeps90DegreesAndDrops30) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 5, 5).data(), 0, 0, 1));
  MakeSpecial(group_, 12, 5760);
  const Bytes turned90 = RecordOf(group_);
  ASSERT_TRUE(group_.DropSpecialFigureParameters(1, 1));
  EXPECT_EQ(RecordOf(group_), turned90);

  MakeSpecial(group_, 12, 1920);
  ASSERT_TRUE(group_.DropSpecialFigureParameters(1, 1));
  // The lone child without further blocks took the composite's place.
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 2) & 0x1F, 1);
  EXPECT_EQ(shared::ReadI32LE(group_.GetRecord() + 24), 5);
}

TEST_F(CompositeFigureTest, DroppedParametersWithGroupInfoClearTheSubtype) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 5, 5).data(), 0, 0, 1));
  SetBlock(group_, 2, Bytes{1, 2});
  MakeSpecial(group_, 12, 0);
  ASSERT_TRUE(group_.DropSpecialFigureParameters(0, 1));  // mode 0 drops any angle
  EXPECT_EQ(group_.GetRecord()[8], 0);
  EXPECT_EQ(group_.GetGroupInfoSize(), 2u);
  EXPECT_FALSE(group_.UnwrapSingleChild());  // the group information stays
}

TEST_F(CompositeFigureTest, CommonFillType) {
  const Bytes fill = FillOf(Ellipse(0, 0, 10, 10));
  ASSERT_TRUE(group_.AddChild(fill.data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(fill.data(), 0, 0, 1));
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(group_.GetRecord()), 1);
  ASSERT_TRUE(group_.AddChild(PolylineOf(3).data(), 0, 0, 1));
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(group_.GetRecord()), -1);

  CCompositeFigure points;
  Bind(points);
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(points.GetRecord()), -2);
  ASSERT_TRUE(points.AddChild(Point(1, 1).data(), 0, 0, 1));
  ASSERT_TRUE(points.AddChild(Point(2, 2).data(), 0, 0, 1));
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(points.GetRecord()), -2);
  EXPECT_EQ(points.FindFirstLineChild(), -1);
  EXPECT_EQ(points.FindFirstFillChild(), -1);
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(Point(1, 1).data()), -1);

  // Outlines alone share fill type 0; a pattern fill is type 2.
  CCompositeFigure outlines;
  Bind(outlines);
  ASSERT_TRUE(outlines.AddChild(Point(1, 1).data(), 0, 0, 1));
  ASSERT_TRUE(outlines.AddChild(Ellipse(0, 0, 5, 5).data(), 0, 0, 1));
  ASSERT_TRUE(outlines.AddChild(PolylineOf(2).data(), 0, 0, 1));
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(outlines.GetRecord()), 0);
  EXPECT_EQ(outlines.FindFirstLineChild(), 1);
  Bytes pattern = fill;
  pattern[12] = 4;
  ASSERT_TRUE(outlines.AddChild(pattern.data(), 0, 0, 1));
  EXPECT_EQ(outlines.FindFirstFillChild(), 3);
  CCompositeFigure patterns;
  Bind(patterns);
  ASSERT_TRUE(patterns.AddChild(pattern.data(), 0, 0, 1));
  EXPECT_EQ(CCompositeFigure::GetCommonFillType(patterns.GetRecord()), 2);
}

TEST_F(CompositeFigureTest, BorderIsMergedOverTheChildren) {
  Bytes thin = Line(0, 0, 5, 5);
  Bytes thick = Line(0, 0, 9, 9);
  shared::PutU32LE(thin.data() + 10, 0xFF);
  shared::PutU32LE(thick.data() + 10, 0xFF);
  shared::PutU16LE(thin.data() + 8, 8);
  shared::PutU16LE(thick.data() + 8, 40);
  thick[6] = 2;
  ASSERT_TRUE(group_.AddChild(Point(1, 1).data(), 0, 0, 1));  // no line: skipped
  ASSERT_TRUE(group_.AddChild(thin.data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(thick.data(), 0, 0, 1));
  CBorder border;
  int present = 0;
  ASSERT_TRUE(group_.GetBorder(&border, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(border.m_color, 0xFFu);
  EXPECT_EQ(border.m_lineStyle, CBorder::kMixedLineStyle);
  EXPECT_EQ(border.m_weight, CBorder::kMixedWeight);
  EXPECT_DOUBLE_EQ(group_.GetLineWeight(), -1.0);

  // A group of subtype 3 answers its first line.
  group_.GetRecord()[8] = 3;
  CBorder first;
  ASSERT_TRUE(group_.GetBorder(&first, &present));
  EXPECT_DOUBLE_EQ(first.m_weight, 0.2);
  EXPECT_EQ(first.m_lineStyle, 1);

  // A nested group answers through its own object.
  CCompositeFigure outer;
  Bind(outer);
  ASSERT_TRUE(outer.AddChild(group_.GetRecord(), 0, 0, 1));
  CBorder nested;
  ASSERT_TRUE(outer.GetBorder(&nested, &present));
  EXPECT_EQ(present, 1);
  EXPECT_DOUBLE_EQ(nested.m_weight, 0.2);

  CCompositeFigure points;
  Bind(points);
  ASSERT_TRUE(points.AddChild(Point(1, 1).data(), 0, 0, 1));
  CBorder none;
  ASSERT_TRUE(points.GetBorder(&none, &present));
  EXPECT_EQ(present, 0);
}

TEST_F(CompositeFigureTest, DotAppearanceIsMergedOverPoints) {
  Bytes a = Point(1, 1);
  Bytes b = Point(2, 2);
  a[6] = b[6] = 3;
  shared::PutU16LE(a.data() + 8, 4);
  shared::PutU16LE(b.data() + 8, 6);
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 1, 1).data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(a.data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(b.data(), 0, 0, 1));
  figures::DotAttributes dots;
  int present = 0;
  ASSERT_TRUE(group_.GetDotAppearance(&dots, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(dots.dotStyle, 4);
  EXPECT_EQ(dots.weight, figures::kMixedDotValue);
}

TEST_F(CompositeFigureTest, HandlePointsAreTheBoundsCorners) {
  ASSERT_TRUE(group_.AddChild(Line(10, 20, 110, 70).data(), 0, 0, 1));
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(group_.GetHandlePoints(&points, &count));
  ASSERT_EQ(count, 4);
  const FDMPOINT expected[] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].x, expected[i].x) << i;
    EXPECT_EQ(points[i].y, expected[i].y) << i;
  }
}

TEST_F(CompositeFigureTest, PlacementScalesTurnsAndMovesAboutTheReferencePoint) {
  ASSERT_TRUE(group_.AddChild(Line(100, 100, 200, 100).data(), 0, 0, 1));
  const FDMPOINT reference{0, 0};
  group_.SetReferenceFields(&reference, nullptr);
  Bytes placement(24, 0);
  shared::PutI32LE(placement.data() + 10, 5);
  shared::PutI32LE(placement.data() + 14, 7);
  shared::PutU16LE(placement.data() + 18, 2048);
  shared::PutU16LE(placement.data() + 20, 1024);
  ASSERT_EQ(group_.ApplyPlacement(placement.data()), 1);
  // About (100, 100): x doubled, then moved by (5, 7).
  const uint8_t* line = group_.GetChild(0);
  EXPECT_EQ(shared::ReadI32LE(line + 16), 105);
  EXPECT_EQ(shared::ReadI32LE(line + 24), 305);
  EXPECT_EQ(shared::ReadI32LE(line + 28), 107);

  // A quarter turn maps (x, y) to (-y, x) about the reference point.
  group_.SetReferenceFields(&reference, nullptr);
  Bytes turn(24, 0);
  shared::PutU16LE(turn.data() + 18, 1024);
  shared::PutU16LE(turn.data() + 20, 1024);
  shared::PutU16LE(turn.data() + 22, 5760);
  ASSERT_EQ(group_.ApplyPlacement(turn.data()), 1);
  line = group_.GetChild(0);
  EXPECT_EQ(shared::ReadI32LE(line + 16), 105);
  EXPECT_EQ(shared::ReadI32LE(line + 20), 107);
  EXPECT_EQ(shared::ReadI32LE(line + 24), 105);
  EXPECT_EQ(shared::ReadI32LE(line + 28), 307);
}

// A document that keeps no text frames cannot start the text relayout: the
// placement of a figure with text answers 0 and changes nothing.
TEST_F(CompositeFigureTest, PlacementWithTextNeedsTheDocumentsTextRelayout) {
  ASSERT_TRUE(group_.AddChild(Line(100, 100, 200, 100).data(), 0, 0, 1));
  const Bytes before = RecordOf(group_);
  Bytes placement(24, 0);
  shared::PutI32LE(placement.data() + 10, 5);
  shared::PutU16LE(placement.data() + 18, 1024);
  shared::PutU16LE(placement.data() + 20, 1024);
  EXPECT_EQ(group_.ApplyPlacementEx(placement.data()), 0);
  EXPECT_EQ(RecordOf(group_), before);
}

// Scales of 1024 are 100 %: percent = trunc(scale x 25 / 256).
TEST_F(CompositeFigureTest, TextPercentagesOfAPlacement) {
  struct Case {
    uint16_t scaleX, scaleY;
    int mode;
    int percent, percentY;
  };
  const Case cases[] = {
      {1024, 512, 0, 50, 50},  {1024, 512, 1, 50, 50},    {1024, 512, 2, 100, 50},
      {512, 2048, 0, 50, 200}, {2047, 1024, 2, 199, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scaleX << " " << c.scaleY << " mode " << c.mode);
    Bytes placement(24, 0);
    shared::PutU16LE(placement.data() + 18, c.scaleX);
    shared::PutU16LE(placement.data() + 20, c.scaleY);
    const CCompositeFigure::TextPercentages p =
        CCompositeFigure::PlacementTextPercentages(placement.data(), c.mode);
    EXPECT_EQ(p.percent, c.percent);
    EXPECT_EQ(p.percentY, c.percentY);
  }
}

TEST_F(CompositeFigureTest, ReferenceFromRectsCentresTheInnerBox) {
  const FDMRECT inner{0, 0, 100, 40};
  const FDMRECT outer{0, 0, 300, 100};
  group_.SetReferenceFromRects(&inner, &outer);
  EXPECT_EQ(I32At(group_, 44), 100);
  EXPECT_EQ(I32At(group_, 48), 30);
  EXPECT_EQ(I32At(group_, 36), 200);
  EXPECT_EQ(I32At(group_, 40), 70);
  const FDMPOINT size{9, 8};
  group_.SetReferenceFields(nullptr, &size);
  EXPECT_EQ(I32At(group_, 36), 9);
  EXPECT_EQ(I32At(group_, 44), 100);
}

TEST_F(CompositeFigureTest, FillInfoGivesTheGroupValues) {
  ASSERT_TRUE(group_.AddChild(Line(40, 80, 440, 280).data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(Point(0, 0).data(), 0, 0, 1));
  CShapeInfo info;
  ASSERT_EQ(group_.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_shapeType, 8);
  EXPECT_EQ(info.ShapeTypeString(), u"合成図形");
  EXPECT_DOUBLE_EQ(info.m_width, 11.0);
  EXPECT_EQ(info.m_groupFigCount, 2);
  EXPECT_EQ(info.m_groupObjectType, 1);
  EXPECT_EQ(info.m_groupInfo, 0);
  EXPECT_EQ(info.m_groupInfoSize, 0);

  SetBlock(group_, 2, Bytes(10, 1));
  group_.GetRecord()[8] = 10;
  ASSERT_EQ(group_.FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_EQ(info.m_groupObjectType, 3);
  EXPECT_EQ(info.m_groupInfo, 1);
  EXPECT_EQ(info.m_groupInfoSize, 14);
}

TEST_F(CompositeFigureTest, ApplyInfoScalesAndDropsTheSpecialParameters) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 400, 200).data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(Point(0, 0).data(), 0, 0, 1));
  MakeSpecial(group_, 12, 1920);
  CShapeInfo snapshot;
  group_.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  CShapeInfo& current = document_.shapeInfo;
  current = {};
  group_.FillInfo(&current, CFigureObject::kInfoGeometry);
  current.m_width = 20;
  current.m_planeNumber = 6;
  ASSERT_TRUE(group_.ApplyInfo(snapshot));
  EXPECT_EQ(group_.GetRecord()[0], 6);
  EXPECT_EQ(I32At(group_, 28), 800);
  EXPECT_FALSE(group_.IsSpecialFigure());
  EXPECT_EQ(group_.GetRecord()[8], 0);

  group_.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  current.m_width = snapshot.m_width;
  current.m_height = 0;
  EXPECT_FALSE(group_.ApplyInfo(snapshot));
}

TEST_F(CompositeFigureTest, ReferenceOriginInfoMirrorsTheCentreOnAReversedAxis) {
  ASSERT_TRUE(group_.AddChild(Line(0, 0, 400, 200).data(), 0, 0, 1));
  const FDMPOINT reference{80, 40};
  group_.SetReferenceFields(&reference, nullptr);
  CShapeInfo info;
  ASSERT_EQ(group_.FillReferenceOriginInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_DOUBLE_EQ(info.m_referOrgWidth, 10.0);
  EXPECT_DOUBLE_EQ(info.m_referOrgCenterX, 2.0);
  EXPECT_DOUBLE_EQ(info.m_referOrgCenterY, 1.0);
  EXPECT_DOUBLE_EQ(info.m_referOrgFigCount, 1.0);
  EXPECT_DOUBLE_EQ(info.m_referOrgDataSize, 52 + 2 + 32);
  document_.xReversed = true;
  ASSERT_EQ(group_.FillReferenceOriginInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_DOUBLE_EQ(info.m_referOrgCenterX, 8.0);
  EXPECT_DOUBLE_EQ(info.m_referOrgCenterY, 1.0);
}

TEST_F(CompositeFigureTest, AttachedBlock1AndCopiedBlocks) {
  const uint8_t name[16] = {'g', 'r', 'o', 'u', 'p'};
  ASSERT_TRUE(group_.SetAttachedBlock1(name));
  SetBlock(group_, 2, Bytes{5, 6});
  CCompositeFigure copy;
  Bind(copy);
  EXPECT_EQ(copy.CopyAttachedBlocks(group_.GetRecord(), figures::AttachedKeyBit(2)), 0);
  EXPECT_EQ(copy.GetGroupInfoSize(), 2u);
  EXPECT_EQ(FdmGetFigureData(Store(), copy.GetRecord(), 1, nullptr, 0), 0);
  EXPECT_EQ(copy.CopyAttachedBlocks(Line(0, 0, 1, 1).data(), 0xFF), 0);
}

// Point operations through the item's child item. The polyline child's
// points are (0, 0), (10, 0) and (20, 0).
TEST_F(CompositeFigureTest, VertexDirectionsComeFromTheSelectedChild) {
  ASSERT_TRUE(group_.AddChild(Point(500, 500).data(), 0, 0, 1));
  ASSERT_TRUE(group_.AddChild(PolylineOf(3).data(), 0, 0, 1));
  FDMPOINT at{-7, -7};
  double previous = 5, next = 5;
  CSelectionItem item(4);
  group_.GetVertexDirections(&item, &at, &previous, &next);
  EXPECT_EQ(previous, -1);  // no child item: no neighbours
  EXPECT_EQ(next, -1);
  item.AddChild(1, 0)->TogglePoint(1);
  group_.GetVertexDirections(&item, &at, &previous, &next);
  EXPECT_EQ(at.x, 10);
  EXPECT_EQ(at.y, 0);
  EXPECT_DOUBLE_EQ(previous, std::numbers::pi);
  EXPECT_DOUBLE_EQ(next, 0.0);

  CSelectionItem outside(4);
  outside.AddChild(2, 0)->TogglePoint(1);
  previous = next = 5;
  group_.GetVertexDirections(&outside, &at, &previous, &next);
  EXPECT_EQ(previous, -1);
  EXPECT_EQ(next, -1);
}

TEST_F(CompositeFigureTest, InsertVertexGrowsTheChildAndMovesWhatFollows) {
  ASSERT_TRUE(group_.AddChild(PolylineOf(3).data(), 0, 0, 1));
  const Bytes point = Point(500, 500);
  ASSERT_TRUE(group_.AddChild(point.data(), 0, 0, 1));
  SetBlock(group_, 2, Bytes{1, 2, 3, 4});
  const Bytes before = RecordOf(group_);
  CSelectionItem item(3);
  CSelectionItem* child = item.AddChild(0, 0);
  child->TogglePoint(1);
  ASSERT_TRUE(group_.InsertVertex({5, 3}, &item));

  const uint8_t* polyline = group_.GetChild(0);
  EXPECT_EQ(U16(before, 52), shared::ReadU16LE(group_.GetRecord() + 52));
  ASSERT_EQ(shared::ReadU16LE(polyline + 16), 4);
  EXPECT_EQ(shared::ReadI32LE(polyline + 18 + 8), 5);  // the new vertex, on the segment
  EXPECT_EQ(shared::ReadI32LE(polyline + 18 + 12), 0);
  EXPECT_EQ(shared::ReadU16LE(polyline + 4), 42 + 8);
  // Length, the later entry and the chain offset grow by 8.
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 4), U16(before, 4) + 8);
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 54), U16(before, 54) + 8);
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 14), U16(before, 14) + 8);
  EXPECT_TRUE(std::equal(point.begin() + 2, point.end(), group_.GetChild(1) + 2));
  Bytes info(4);
  EXPECT_EQ(FdmGetFigureData(Store(), group_.GetRecord(), 2, info.data(), 4), 4);
  EXPECT_EQ(info, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(child->GetRanges().front()->first, 2);  // the item took the vertex
}

// The grown composite is held to 28000 bytes: a composite whose length and
// the child's old length pass 28000 still takes a vertex that fits.
TEST_F(CompositeFigureTest, InsertVertexRaises0x2020B3DPast28000Bytes) {
  struct Case {
    uint16_t filler;  // makes the composite 26096 + filler + 2 bytes
    bool fits;
  };
  for (const Case& c : {Case{1892, true}, Case{1894, true}, Case{1896, false}}) {
    SCOPED_TRACE(c.filler);
    CCompositeFigure group;
    Bind(group);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(group.AddChild(PolylineOf(810).data(), 0, 0, 1));
    ASSERT_TRUE(group.AddChild(PolylineOf(3).data(), 0, 0, 1));
    ASSERT_TRUE(group.AddChild(Raw(1, c.filler).data(), 0, 0, 0));
    const uint16_t length = shared::ReadU16LE(group.GetRecord() + 4);
    ASSERT_EQ(length, 26096 + c.filler + 2);
    const Bytes before = RecordOf(group);
    CSelectionItem item(0);
    CSelectionItem* child = item.AddChild(4, 0);
    child->TogglePoint(1);
    if (c.fits) {
      ASSERT_TRUE(group.InsertVertex({5, 0}, &item));
      EXPECT_EQ(shared::ReadU16LE(group.GetRecord() + 4), length + 8);
      EXPECT_EQ(shared::ReadU16LE(group.GetChild(4) + 16), 4);
      continue;
    }
    try {
      group.InsertVertex({5, 0}, &item);
      ADD_FAILURE() << "no exception";
    } catch (const CSprException& e) {
      SprClearErrorState();
      EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020B3Du);
    }
    EXPECT_EQ(RecordOf(group), before);
    EXPECT_EQ(child->GetRanges().front()->first, 1);  // the item as it was
  }
}

// A grouped fill passes the vertex on to its outline: the item's child item
// names the fill, its own child item the outline.
TEST_F(CompositeFigureTest, InsertVertexReachesTheOutlineOfAGroupedFill) {
  ASSERT_TRUE(group_.AddChild(Point(-50, -50).data(), 0, 0, 1));
  Bytes corner = PolylineOf(3);  // (0, 0), (10, 0), (10, 10)
  shared::PutI32LE(corner.data() + 18 + 16, 10);
  shared::PutI32LE(corner.data() + 22 + 16, 10);
  ASSERT_TRUE(group_.AddChild(FillOf(corner).data(), 0, 0, 1));
  const Bytes before = RecordOf(group_);
  CSelectionItem item(0);
  item.AddChild(1, 0)->AddChild(0, 0)->TogglePoint(2);
  ASSERT_TRUE(group_.InsertVertex({11, 5}, &item));
  const uint8_t* fill = group_.GetChild(1);
  const uint8_t* outline = fill + shared::ReadU16LE(fill + figures::kFillTableAt);
  ASSERT_EQ(shared::ReadU16LE(outline + 16), 4);
  EXPECT_EQ(shared::ReadI32LE(outline + 18 + 16), 10);
  EXPECT_EQ(shared::ReadI32LE(outline + 22 + 16), 5);
  EXPECT_EQ(shared::ReadU16LE(fill + 4),
            U16(before, shared::ReadU16LE(before.data() + 54) + 4) + 8);
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 4), U16(before, 4) + 8);
}

// A grouped fill that cannot take the grown outline raises its error; the
// item that its outline had already moved comes back as it was.
TEST_F(CompositeFigureTest, ErrorOfAGroupedFillLeavesTheItemAsItWas) {
  CFillFigure fill;
  fill.SetDocument(&document_);
  ASSERT_TRUE(fill.SetOutline(PolylineOf(249).data()));
  ASSERT_TRUE(fill.AddOutline(PolylineOf(249).data()));
  ASSERT_TRUE(fill.AddOutline(PolylineOf(245).data()));
  ASSERT_TRUE(fill.AddOutline(Ellipse(0, 0, 10, 10).data()));
  ASSERT_TRUE(fill.AddOutline(PolylineOf(49).data()));
  ASSERT_EQ(shared::ReadU16LE(fill.GetRecord() + 4), 6496);  // 8 more bytes pass 6500
  ASSERT_TRUE(group_.AddChild(fill.GetRecord(), 0, 0, 1));
  const Bytes before = RecordOf(group_);
  CSelectionItem item(0);
  CSelectionItem* outline = item.AddChild(0, 0)->AddChild(4, 0);
  outline->TogglePoint(1);
  try {
    group_.InsertVertex({5, 0}, &item);
    ADD_FAILURE() << "no exception";
  } catch (const CSprException& e) {
    SprClearErrorState();
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020CABu);
  }
  EXPECT_EQ(RecordOf(group_), before);
  outline = item.FindChild(0)->FindChild(4);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->GetCurrentVertex(), 1);
}

TEST_F(CompositeFigureTest, InsertVertexNeedsASelectedChildThatTakesIt) {
  ASSERT_TRUE(group_.AddChild(PolylineOf(3).data(), 0, 0, 1));
  const Bytes before = RecordOf(group_);
  CSelectionItem item(0);
  EXPECT_FALSE(group_.InsertVertex({5, 0}, nullptr));
  EXPECT_FALSE(group_.InsertVertex({5, 0}, &item));  // no child item
  CSelectionItem outside(0);
  outside.AddChild(1, 0)->TogglePoint(1);
  EXPECT_FALSE(group_.InsertVertex({5, 0}, &outside));
  item.AddChild(0, 0)->TogglePoint(0);  // the polyline takes no vertex before its first
  EXPECT_FALSE(group_.InsertVertex({5, 0}, &item));
  EXPECT_EQ(RecordOf(group_), before);
}

// A turned special figure whose only child is being point-edited becomes
// that child, and the item then addresses it directly.
TEST_F(CompositeFigureTest, DroppedParametersForPointEditHandTheChildItemUp) {
  ASSERT_TRUE(group_.AddChild(PolylineOf(3).data(), 0, 0, 1));
  MakeSpecial(group_, 12, 5760);
  CSelectionItem item(6);
  item.AddChild(0, 44)->TogglePoint(2);
  const Bytes turned90 = RecordOf(group_);
  ASSERT_TRUE(group_.DropSpecialFigureParametersForPointEdit(&item, 1));
  EXPECT_EQ(RecordOf(group_), turned90);
  EXPECT_EQ(item.GetChildCount(), 1u);

  ASSERT_TRUE(group_.DropSpecialFigureParametersForPointEdit(&item, 0));  // any angle
  EXPECT_EQ(shared::ReadU16LE(group_.GetRecord() + 2) & 0x1F, 6);
  EXPECT_EQ(item.GetNumber(), 6);
  EXPECT_EQ(item.GetHitValue(), 44);
  EXPECT_EQ(item.GetCurrentVertex(), 2);
  EXPECT_EQ(item.GetChildCount(), 0u);

  // With group information, or beside another child, the composite stays
  // and only loses its subtype; the item is left alone.
  for (bool withInfo : {true, false}) {
    SCOPED_TRACE(withInfo);
    CCompositeFigure group;
    Bind(group);
    ASSERT_TRUE(group.AddChild(PolylineOf(3).data(), 0, 0, 1));
    if (withInfo) {
      SetBlock(group, 2, Bytes{1, 2});
    } else {
      ASSERT_TRUE(group.AddChild(Point(1, 1).data(), 0, 0, 1));
    }
    MakeSpecial(group, 12, 1920);
    CSelectionItem kept(2);
    kept.AddChild(0, 0)->TogglePoint(1);
    ASSERT_TRUE(group.DropSpecialFigureParametersForPointEdit(&kept, 1));
    EXPECT_EQ(group.GetRecord()[8], 0);
    EXPECT_FALSE(group.IsSpecialFigure());
    EXPECT_EQ(shared::ReadU16LE(group.GetRecord() + 2) & 0x1F, 11);
    EXPECT_EQ(kept.GetChildCount(), 1u);
  }
}

TEST_F(CompositeFigureTest, ReferencePointIsTheFirstAChildGives) {
  CCompositeFigure empty;
  Bind(empty);
  Bytes polyline = PolylineOf(3);
  shared::PutI32LE(polyline.data() + 18, 70);
  shared::PutI32LE(polyline.data() + 22, 80);
  ASSERT_TRUE(group_.AddChild(empty.GetRecord(), 0, 0, 0));  // answers no point
  ASSERT_TRUE(group_.AddChild(polyline.data(), 0, 0, 1));
  FDMPOINT out{};
  ASSERT_TRUE(group_.GetReferencePoint(&out));
  EXPECT_EQ(out.x, 70);
  EXPECT_EQ(out.y, 80);
  EXPECT_FALSE(group_.GetReferencePoint(nullptr));
  EXPECT_FALSE(empty.GetReferencePoint(&out));

  MakeSpecial(group_, 12, 0);
  EXPECT_TRUE(group_.GetReferencePoint(&out));
  MakeSpecial(group_, 24, 0);  // placed by the special figure itself
  EXPECT_FALSE(group_.GetReferencePoint(&out));

  // A child without a figure class (a free curve) ends the search.
  CCompositeFigure curve;
  Bind(curve);
  ASSERT_TRUE(curve.AddChild(Raw(8, 40).data(), 0, 0, 0));
  ASSERT_TRUE(curve.AddChild(polyline.data(), 0, 0, 1));
  EXPECT_FALSE(curve.GetReferencePoint(&out));
}

// Interiors merged over the children.
TEST_F(CompositeFigureTest, InteriorIsMergedOverFillsAndOutlines) {
  auto fillIn = [](uint32_t colour) {
    Bytes fill = FillOf(Ellipse(0, 0, 10, 10));
    shared::PutU32LE(fill.data() + figures::kFillColourAt, colour);
    return fill;
  };
  struct Case {
    const char* name;
    std::vector<Bytes> children;
    int present;
    int16_t type;
    uint32_t colour;  // of the pattern, when the type is a pattern
  };
  const Case cases[] = {
      {"two equal fills", {fillIn(0xFF), fillIn(0xFF)}, 1, CInterior::kPatternInterior, 0xFF},
      {"differing colours",
       {fillIn(0xFF), fillIn(0xFF00)},
       1,
       CInterior::kPatternInterior,
       CPattern::kNotSetColor},
      {"fill, then outline", {fillIn(0xFF), Ellipse(0, 0, 5, 5), fillIn(0xFF)}, 1, -1, 0},
      {"outline, then fill", {PolylineOf(3), fillIn(0xFF)}, 1, -1, 0},
      {"outlines only", {Ellipse(0, 0, 5, 5), PolylineOf(3)}, 1, 0, 0},
      {"no closable figure", {Point(1, 1), Line(0, 0, 5, 5)}, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCompositeFigure group;
    Bind(group);
    for (const Bytes& child : c.children) ASSERT_TRUE(group.AddChild(child.data(), 0, 0, 1));
    CInterior interior;
    interior.m_interiorType = 2;
    int present = 5;
    ASSERT_TRUE(group.GetInterior(&interior, &present));
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(interior.m_interiorType, c.type);
    if (c.type == CInterior::kPatternInterior) {
      EXPECT_EQ(interior.Pattern().m_color, c.colour);
    }
  }
  EXPECT_FALSE(group_.GetInterior(nullptr, nullptr));
}

}  // namespace
