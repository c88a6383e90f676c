/*
 * Checks the single point and the point set by building their records byte by byte, running one
 * operation and reading the resulting bytes back. A record holds its kind in the low five bits of
 * the word at 2, its length at 4 and the place of its attached data at 14, with 0 for none; an
 * operation that changes the size has to keep these in step. The fixture gives the figures one
 * shared document, set before the record is loaded, and composites collect the results of
 * splitting and exploding. A second fixture edits figures through the shape information, where a
 * snapshot taken beforehand shows what has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/PointFigures.h"
#include "RecordBuilders.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using namespace figtest;

// Runs an operation that must raise a document error; answers its code.
uint32_t PointTestRaisedCode(const std::function<void()>& operation) {
  // Only document errors are caught; another exception passes through and fails the test. The
  // answer 0 stands for no error, so a test that expects one compares with its exact code.
  try {
    operation();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// A point set of n points (10 i, -i), with attached bytes 1, 2, 3 ... behind.
Bytes PointSetOf(int n, int attached = 0) {
  // The points start at 18, after the count at 16, and take 8 bytes apiece. Three points end at 18
  // + 24 = 42, where the attached bytes begin.
  const uint16_t own = static_cast<uint16_t>(18 + 8 * n);
  Bytes r = figtest::Raw(5, static_cast<uint16_t>(own + attached));
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, 10 * i);
    shared::PutI32LE(r.data() + 22 + 8 * i, -i);
  }
  for (int i = 0; i < attached; ++i) r[own + i] = static_cast<uint8_t>(i + 1);
  // Without attached data the word at 14 must stay 0, since an offset there would announce bytes
  // that do not exist.
  if (attached) shared::PutU16LE(r.data() + 14, own);
  return r;
}

// A range list that frees the ranges a figure appended to it.
struct PointTestRanges : PointRangeList {
  // The list holds plain pointers, and the ranges that ExtractPointRange appends belong to the
  // caller. Without this destructor they would leak.
  ~PointTestRanges() {
    for (const PointRange* range : *this) delete range;
  }
};

// Reads x and then y as little-endian 32-bit values. A single point lies at 16, but point i of a
// set lies at 18 + 8 i because the count comes first.
FDMPOINT PointAtOffset(const uint8_t* r, int at) {
  return FDMPOINT{shared::ReadI32LE(r + at), shared::ReadI32LE(r + at + 4)};
}

class PointFiguresTest : public testing::Test {
 protected:
  // The document is set before the record. Callers pass temporary bytes, so the tests rely on the
  // figure still having its record after this returns. A refused record is reported, but the
  // figure is handed back all the same.
  template <class Figure>
  std::unique_ptr<Figure> Loaded(const Bytes& record) {
    auto figure = std::make_unique<Figure>();
    figure->SetDocument(&document_);
    EXPECT_TRUE(figure->SetRecord(record.data()));
    return figure;
  }
  std::unique_ptr<CCompositeFigure> Composite() {
    auto composite = std::make_unique<CCompositeFigure>();
    composite->SetDocument(&document_);
    return composite;
  }
  TestFigureDocument document_;
};

TEST_F(PointFiguresTest, NewFiguresCarryTheirKind) {
  // The mask 0x1F cuts off the flag bits that share this byte with the kind.
  EXPECT_EQ(CPointFigure().GetRecord()[2] & 0x1F, 0);
  EXPECT_EQ(CPointSetFigure().GetRecord()[2] & 0x1F, 5);
  EXPECT_EQ(CPointSetFigure().GetPointCount(), 0);
}

TEST_F(PointFiguresTest, PointInsertingAVertexBecomesATwoPointSet) {
  struct Case {
    int attached;
  };
  for (const Case c : {Case{0}, Case{10}}) {
    SCOPED_TRACE(c.attached);
    Bytes record = figtest::Point(70, -30);
    // A bare point takes 24 bytes, so the extra data starts there. The length at 4 and the offset
    // at 14 have to be patched by hand, or the figure would not know of the added bytes.
    if (c.attached) {
      for (int i = 0; i < c.attached; ++i) record.push_back(static_cast<uint8_t>(0xA0 + i));
      shared::PutU16LE(record.data() + 4, static_cast<uint16_t>(24 + c.attached));
      shared::PutU16LE(record.data() + 14, 24);
    }
    auto point = Loaded<CPointFigure>(record);
    CSelectionItem item;
    item.TogglePoint(0);
    // The position passed in is far from the point on purpose: it has no influence, and the new
    // vertex repeats the old one.
    ASSERT_TRUE(point->InsertVertex(FDMPOINT{999, 999}, &item));
    const uint8_t* r = point->GetRecord();
    EXPECT_EQ(r[2] & 0x1F, 5);
    // Two points need 18 + 2 x 8 = 34 bytes, ten more than the single point. The attached data
    // moves from 24 to 34 and the length grows by the same ten.
    EXPECT_EQ(shared::ReadU16LE(r + 4), 34 + c.attached);
    EXPECT_EQ(shared::ReadU16LE(r + 14), c.attached ? 34 : 0);
    EXPECT_EQ(shared::ReadU16LE(r + 16), 2);
    for (int at : {18, 26}) {
      EXPECT_EQ(PointAtOffset(r, at).x, 70);
      EXPECT_EQ(PointAtOffset(r, at).y, -30);
    }
    for (int i = 0; i < c.attached; ++i) EXPECT_EQ(r[34 + i], 0xA0 + i);
    // The item took vertex 1; the selected point 0 stays where it is.
    EXPECT_EQ(item.GetCurrentVertex(), 0);
    EXPECT_EQ(item.GetRanges().size(), 1u);
  }
}

// A point with a user dot pattern (word 6 bit 7) keeps the pattern behind
// the two points, then its attached data; the length counts every byte, as
// the store measures it.
TEST_F(PointFiguresTest, PointWithAUserDotPatternKeepsItBehindTheTwoPoints) {
  const uint8_t pattern[6] = {1, 0, 0xF0, 0x0F, 0xAA, 0x55};
  for (int attached : {0, 4}) {
    SCOPED_TRACE(attached);
    Bytes record = figtest::Point(70, -30);
    shared::PutU16LE(record.data() + 6, 0x0080 | 2);
    record.insert(record.end(), std::begin(pattern), std::end(pattern));
    for (int i = 0; i < attached; ++i) record.push_back(static_cast<uint8_t>(0xC0 + i));
    // The length is taken after both blocks are in place: 24 + 6 = 30 without attached data and 34
    // with four bytes of it.
    shared::PutU16LE(record.data() + 4, static_cast<uint16_t>(record.size()));
    shared::PutU16LE(record.data() + 14, attached ? 30 : 0);
    // Confirms the starting record before it is converted. The store must count the pattern as
    // part of the point, 24 + 6, and leave the attached bytes out.
    ASSERT_EQ(FdmGetRecordSize(document_.FigureStore(), record.data(), 0), 30);
    auto point = Loaded<CPointFigure>(record);
    CSelectionItem item;
    item.TogglePoint(0);
    ASSERT_TRUE(point->InsertVertex(FDMPOINT{}, &item));
    const uint8_t* r = point->GetRecord();
    EXPECT_EQ(r[2] & 0x1F, 5);
    EXPECT_EQ(shared::ReadU16LE(r + 6), 0x0082);
    EXPECT_EQ(shared::ReadU16LE(r + 16), 2);
    EXPECT_EQ(PointAtOffset(r, 26).x, 70);
    EXPECT_EQ(0, std::memcmp(r + 34, pattern, sizeof pattern));
    // The two-point set takes 34 bytes and the pattern 6, so the attached data starts at 40.
    EXPECT_EQ(shared::ReadU16LE(r + 4), 40 + attached);
    EXPECT_EQ(shared::ReadU16LE(r + 14), attached ? 40 : 0);
    for (int i = 0; i < attached; ++i) EXPECT_EQ(r[40 + i], 0xC0 + i);
    // The store measures the point set's own bytes (pattern included) and
    // the whole record as the length field says.
    EXPECT_EQ(FdmGetRecordSize(document_.FigureStore(), r, 0), 40);
    EXPECT_EQ(FdmGetRecordSize(document_.FigureStore(), r, 1), shared::ReadU16LE(r + 4));
  }
}

TEST_F(PointFiguresTest, PointInsertVertexWithoutItemOrWithTooMuchDataChangesNothing) {
  auto point = Loaded<CPointFigure>(figtest::Point(1, 2));
  // A missing item is answered with false, while a record that would grow too large raises an
  // error. Both must leave the record as it was.
  EXPECT_FALSE(point->InsertVertex(FDMPOINT{}, nullptr));
  EXPECT_EQ(point->GetRecord()[2] & 0x1F, 0);

  // 24 bytes of point and 6470 of attached data: the set would need 6504.
  Bytes big = figtest::Point(1, 2);
  // The resize fills in the bytes but does not touch the header, so length and offset are written
  // separately.
  big.resize(6494, 0x55);
  shared::PutU16LE(big.data() + 4, 6494);
  shared::PutU16LE(big.data() + 14, 24);
  auto full = Loaded<CPointFigure>(big);
  CSelectionItem item;
  EXPECT_EQ(PointTestRaisedCode([&] { full->InsertVertex(FDMPOINT{}, &item); }), 0x2020BB0u);
  // The whole record is compared, since a conversion begun before the size check would show in the
  // kind or in the moved data.
  EXPECT_EQ(0, std::memcmp(full->GetRecord(), big.data(), big.size()));
}

TEST_F(PointFiguresTest, PointQueriesAnswerThePoint) {
  auto point = Loaded<CPointFigure>(figtest::Point(5, 6));
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(point->GetEditPoints(&points, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(points[0].x, 5);
  EXPECT_FALSE(point->GetHandlePoints(nullptr, &count));
  FDMPOINT out{};
  // The point is its own nearest end, however far away the asking position is.
  EXPECT_TRUE(point->GetNearestEndPoint(&out, FDMPOINT{900, 900}));
  EXPECT_EQ(out.y, 6);

  // The point moves whatever the ranges name.
  EXPECT_TRUE(point->MovePointRanges(FDMPOINT{10, -1}, nullptr));
  EXPECT_EQ(point->GetPoint().x, 15);
  EXPECT_EQ(point->GetPoint().y, 5);

  Bytes extracted = figtest::Raw(0, 24);
  PointTestRanges list;
  // The range asked for does not exist in a single point. It is ignored, and the range reported
  // back is the one that holds, first 0 and count 1.
  ASSERT_TRUE(point->ExtractPointRange(PointRange{3, 7}, extracted.data(), &list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->first, 0);
  EXPECT_EQ(list[0]->count, 1);
  // The copy shows 15 because the move by 10 above has already been applied to 5.
  EXPECT_EQ(I32(extracted, 16), 15);
  EXPECT_FALSE(point->ExtractPointRange(PointRange{}, extracted.data(), nullptr));
}

TEST_F(PointFiguresTest, PointSplitsByModeWithTheBorderInside) {
  struct Case {
    int16_t mode;
    int32_t x;  // the area runs from 0 to 100 on both axes
    int inside;
    int outside;
  };
  // Mode 1 collects what is inside, mode 2 what is outside and mode 3 both; mode 0 behaves like
  // mode 1. A point on the border counts as inside, so mode 2 collects nothing at x 0 but does at
  // x -1.
  const Case cases[] = {
      {1, 50, 1, 0},  {1, 100, 1, 0}, {1, 101, 0, 0}, {2, 0, 0, 0},   {2, -1, 0, 1},
      {3, 100, 1, 0}, {3, 150, 0, 1}, {0, 100, 1, 0}, {0, 150, 0, 0},
  };
  const FDMRECT area{0, 0, 100, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " x " << c.x);
    // The y of 100 puts the point on the lower border in every case, so that edge is tested along
    // with x.
    auto point = Loaded<CPointFigure>(figtest::Point(c.x, 100));
    auto inside = Composite();
    auto outside = Composite();
    // The split succeeds even when neither composite receives the point. It is the missing
    // composites further down that make it fail.
    EXPECT_TRUE(point->SplitInto(inside.get(), outside.get(), &area, c.mode));
    EXPECT_EQ(shared::ReadU16LE(inside->GetRecord() + figures::kCompositeCountAt), c.inside);
    EXPECT_EQ(shared::ReadU16LE(outside->GetRecord() + figures::kCompositeCountAt), c.outside);
  }
  auto point = Loaded<CPointFigure>(figtest::Point(50, 50));
  EXPECT_FALSE(point->SplitInto(nullptr, nullptr, &area, 1));
}

TEST_F(PointFiguresTest, PointSetOf250PointsRaisesOnInsertVertex) {
  auto set = Loaded<CPointSetFigure>(PointSetOf(250));
  CSelectionItem item;
  // Vertex 3 would be a valid place to insert, so the refusal can come only from the count. The
  // record itself is small, 18 + 8 x 250 = 2018 bytes.
  item.TogglePoint(3);
  EXPECT_EQ(PointTestRaisedCode([&] { set->InsertVertex(FDMPOINT{}, &item); }), 0x2020BB0u);
  EXPECT_EQ(set->GetPointCount(), 250);
  // A refused insertion must not move the selection on, or it would name a different point from
  // before.
  EXPECT_EQ(item.GetCurrentVertex(), 3);

  // 249 points with attached data up to 6492 bytes: 8 more would reach 6500.
  Bytes nearlyFull = PointSetOf(249, 6492 - (18 + 8 * 249));
  // One point below 250, the set passes the count limit, so it is the size that stops it: 2010
  // bytes of its own and 4482 attached make 6492.
  auto heavy = Loaded<CPointSetFigure>(nearlyFull);
  EXPECT_EQ(PointTestRaisedCode([&] { heavy->InsertVertex(FDMPOINT{}, &item); }), 0x2020BB0u);
  EXPECT_EQ(0, std::memcmp(heavy->GetRecord(), nearlyFull.data(), nearlyFull.size()));
}

TEST_F(PointFiguresTest, PointSetInsertVertexRefusesVertexZeroAndAVertexPastTheSet) {
  const Bytes record = PointSetOf(3);
  // The insertion repeats the point before the selected vertex. Vertex 0 has no such point, and
  // vertex 4 lies past the end of a set of three.
  for (int16_t k : {int16_t{0}, int16_t{4}}) {
    auto set = Loaded<CPointSetFigure>(record);
    CSelectionItem item;
    item.TogglePoint(k);
    EXPECT_FALSE(set->InsertVertex(FDMPOINT{}, &item));
    EXPECT_EQ(0, std::memcmp(set->GetRecord(), record.data(), record.size()));
  }
  // An item without a selected point names no vertex.
  auto set = Loaded<CPointSetFigure>(record);
  CSelectionItem empty;
  EXPECT_FALSE(set->InsertVertex(FDMPOINT{}, &empty));
  EXPECT_EQ(0, std::memcmp(set->GetRecord(), record.data(), record.size()));
}

TEST_F(PointFiguresTest, PointSetInsertVertexRepeatsThePointBeforeTheCurrentOne) {
  const Bytes record = PointSetOf(3, 5);
  auto set = Loaded<CPointSetFigure>(record);
  CSelectionItem item;
  // Vertex 2 is selected, so point 1 with x 10 is the one repeated, and 0, 10, 20 becomes 0, 10,
  // 10, 20.
  item.TogglePoint(2);
  ASSERT_TRUE(set->InsertVertex(FDMPOINT{}, &item));
  const uint8_t* r = set->GetRecord();
  EXPECT_EQ(shared::ReadU16LE(r + 16), 4);
  EXPECT_EQ(shared::ReadU16LE(r + 4), record.size() + 8);
  // The attached data moves by the 8 bytes of the new point, from 42 to 50. Its five bytes must
  // arrive there unchanged.
  EXPECT_EQ(shared::ReadU16LE(r + 14), 18 + 8 * 3 + 8);
  const int32_t xs[] = {0, 10, 10, 20};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(set->GetPointAt(i).x, xs[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[18 + 8 * 4 + i], i + 1);
  // The selection moves on with the point it named.
  EXPECT_EQ(item.GetCurrentVertex(), 3);
}

TEST_F(PointFiguresTest, PointSetPointOperations) {
  auto set = Loaded<CPointSetFigure>(PointSetOf(4));
  set->MovePoint(FDMPOINT{1, 1}, 2);
  // Index 4 is one past the last point and -1 lies before the first. Both are ignored, which the
  // unchanged x of point 3 helps to show.
  set->MovePoint(FDMPOINT{1, 1}, 4);
  set->MovePoint(FDMPOINT{1, 1}, -1);
  EXPECT_EQ(set->GetPointAt(2).x, 21);
  EXPECT_EQ(set->GetPointAt(3).x, 30);

  FDMPOINT out{};
  // (10, -1) and (21, -1) both lie 21 from (15, 20) once truncated: the first wins.
  ASSERT_TRUE(set->GetNearestEndPoint(&out, FDMPOINT{15, 20}));
  EXPECT_EQ(out.x, 10);
  auto empty = Loaded<CPointSetFigure>(PointSetOf(0));
  // A set without points has no nearest one, so it answers false instead of leaving a made-up
  // position.
  EXPECT_FALSE(empty->GetNearestEndPoint(&out, FDMPOINT{}));

  Bytes extracted(6500, 0);
  PointTestRanges list;
  // Points 1 and 2 are copied into a record of their own, where they are numbered from 0. The list
  // therefore reports first 0 and count 2, not the range that was asked for.
  ASSERT_TRUE(set->ExtractPointRange(PointRange{1, 2}, extracted.data(), &list));
  EXPECT_EQ(U16(extracted, 16), 2);
  EXPECT_EQ(I32(extracted, 18), 10);
  EXPECT_EQ(I32(extracted, 26), 21);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->first, 0);
  EXPECT_EQ(list[0]->count, 2);
  // Two points from index 3 would need a point 4, which a set of four lacks. The range is refused
  // rather than cut short.
  EXPECT_FALSE(set->ExtractPointRange(PointRange{3, 2}, extracted.data(), &list));
}

TEST_F(PointFiguresTest, PointSetSplitsIntoItsInsideAndOutsidePoints) {
  // Points (0, 0), (10, -1), (20, -2), (30, -3): the area holds the first two.
  auto set = Loaded<CPointSetFigure>(PointSetOf(4));
  auto inside = Composite();
  auto outside = Composite();
  // The top edge runs through y -1, so the point (10, -1) is on the border and belongs to the
  // inside.
  const FDMRECT area{-5, -1, 15, 5};
  ASSERT_TRUE(set->SplitInto(inside.get(), outside.get(), &area, 3));
  // The points of one side stay together as a single set of two, not as two single points.
  ASSERT_EQ(shared::ReadU16LE(inside->GetRecord() + figures::kCompositeCountAt), 1);
  const uint8_t* in = CompositeChildAt(inside->GetRecord(), 0);
  EXPECT_EQ(in[2] & 0x1F, 5);
  EXPECT_EQ(shared::ReadU16LE(in + 16), 2);
  ASSERT_EQ(shared::ReadU16LE(outside->GetRecord() + figures::kCompositeCountAt), 1);
  EXPECT_EQ(shared::ReadU16LE(CompositeChildAt(outside->GetRecord(), 0) + 16), 2);
}

TEST_F(PointFiguresTest, ExplodeGivesEveryPointTheSetsAttributesAndAttachedData) {
  Bytes record = PointSetOf(3, 8);
  shared::PutU16LE(record.data(), 0x0203);            // plane 3, locked
  shared::PutU16LE(record.data() + 2, 0x6325);        // flags 0x6320 over kind 5
  shared::PutU16LE(record.data() + 6, 0x0184);        // style index 4, bit 7, bit 8
  shared::PutU16LE(record.data() + 8, 6);             // dot size 7
  shared::PutU32LE(record.data() + 10, 0x00123456u);  // colour
  auto set = Loaded<CPointSetFigure>(record);
  auto target = Composite();
  ASSERT_TRUE(set->ExplodeToComposite(target.get()));
  const uint8_t* c = target->GetRecord();
  // The composite takes over the set's flags: 0x6320 without bits 8 and 9 is 0x6020, and kind 11
  // in the low bits makes 0x602B.
  EXPECT_EQ(shared::ReadU16LE(c + 2), 0x602B);  // bits 8-9 cleared, kind 11
  EXPECT_EQ(c[figures::kCompositeSubtypeAt], 0);
  ASSERT_EQ(shared::ReadU16LE(c + figures::kCompositeCountAt), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* child = CompositeChildAt(c, i);
    EXPECT_EQ(child[2] & 0x1F, 0);
    // The style word goes to the points without its bit 8, so 0x0184 becomes 0x0084.
    EXPECT_EQ(shared::ReadU16LE(child + 6), 0x0084);
    EXPECT_EQ(shared::ReadU16LE(child + 8), 6);
    EXPECT_EQ(shared::ReadU32LE(child + 10), 0x00123456u);
    EXPECT_EQ(PointAtOffset(child, 16).x, 10 * i);
    // The offset is read from the child instead of being assumed, because with bit 7 set a pattern
    // block may stand between the point and its attached data.
    const uint16_t attachedAt = shared::ReadU16LE(child + 14);
    ASSERT_NE(attachedAt, 0);
    EXPECT_EQ(shared::ReadU16LE(child + 4), attachedAt + 8);
    for (int b = 0; b < 8; ++b) EXPECT_EQ(child[attachedAt + b], b + 1);
  }
  // The target still holds the three points from before. Exploding an empty set succeeds and
  // leaves it with none, so old children are not kept.
  auto empty = Loaded<CPointSetFigure>(PointSetOf(0));
  EXPECT_TRUE(empty->ExplodeToComposite(target.get()));
  EXPECT_EQ(shared::ReadU16LE(target->GetRecord() + figures::kCompositeCountAt), 0);
}

// A set with the user pattern flag carries its 6-byte pattern block behind
// the points; every exploded point carries the pattern behind its own
// fields (its length from the store counts them), ahead of the attached
// data.
TEST_F(PointFiguresTest, ExplodeGivesEveryPointTheSetsUserPattern) {
  const uint8_t pattern[6] = {3, 1, 3, 1, 2, 2};
  Bytes record = PointSetOf(2);
  record.insert(record.end(), std::begin(pattern), std::end(pattern));
  record.insert(record.end(), {0xA1, 0xA2});
  shared::PutU16LE(record.data() + 4, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(record.data() + 6, 0x0083);
  // The last two bytes are the attached data, which puts its offset at 18 + 16 + 6 = 40, behind
  // the points and the pattern.
  shared::PutU16LE(record.data() + 14, static_cast<uint16_t>(record.size() - 2));
  auto set = Loaded<CPointSetFigure>(record);
  auto target = Composite();
  ASSERT_TRUE(set->ExplodeToComposite(target.get()));
  const uint8_t* c = target->GetRecord();
  ASSERT_EQ(shared::ReadU16LE(c + figures::kCompositeCountAt), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* child = CompositeChildAt(c, i);
    EXPECT_EQ(shared::ReadU16LE(child + 6), 0x0083);
    // A child has its pattern at 24, right after its own fields. The attached data follows at 24 +
    // 6 = 30, and two bytes of it make the length 32.
    EXPECT_TRUE(std::equal(std::begin(pattern), std::end(pattern), child + 24));
    ASSERT_EQ(shared::ReadU16LE(child + 14), 30);
    EXPECT_EQ(child[30], 0xA1);
    EXPECT_EQ(shared::ReadU16LE(child + 4), 32);
  }
}

}  // namespace

namespace {

class PointInfoTest : public PointFiguresTest {
 protected:
  // Edits a figure the way the shape information does. The snapshot and the document's information
  // are both filled before the change, so that ApplyInfo finds a difference only where the change
  // made one. Filling either of them afterwards would mix up old and new values.
  template <class Figure>
  bool Apply(Figure& figure, const std::function<void(CShapeInfo&)>& change) {
    CShapeInfo snapshot;
    EXPECT_TRUE(figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry));
    EXPECT_TRUE(figure.FillInfo(&document_.shapeInfo, CFigureObject::kInfoAll));
    change(document_.shapeInfo);
    return figure.ApplyInfo(snapshot);
  }
};

TEST_F(PointInfoTest, PointTakesPointXAndPointYEvenWhenTheBoxChanged) {
  auto point = Loaded<CPointFigure>(figtest::Point(80, -40));
  CShapeInfo info;
  ASSERT_TRUE(point->FillInfo(&info, CFigureObject::kInfoAll));
  // One user unit is 40 document units, so 80 reads as 2 and -40 as -1.
  EXPECT_DOUBLE_EQ(info.m_pointX, 2);
  EXPECT_DOUBLE_EQ(info.m_pointY, -1);
  EXPECT_EQ(info.m_shapeType, 5);

  // Moving the box alone leaves the point in place; its position is taken from the point fields,
  // which have not changed here.
  ASSERT_TRUE(Apply(*point, [](CShapeInfo& i) { i.m_left += 10; }));
  EXPECT_EQ(point->GetPoint().x, 80);
  // The new x is 3 x 40 = 120, with nothing added for the moved box. The plane number is applied
  // by the same call.
  ASSERT_TRUE(Apply(*point, [](CShapeInfo& i) {
    i.m_left += 10;
    i.m_pointX = 3;
    i.m_planeNumber = 7;
  }));
  EXPECT_EQ(point->GetPoint().x, 120);
  EXPECT_EQ(point->GetPoint().y, -40);
  EXPECT_EQ(point->GetPlaneNumber(), 7);
}

TEST_F(PointInfoTest, PointSetTakesTheChangedVertexCoordinates) {
  auto set = Loaded<CPointSetFigure>(PointSetOf(3));
  CShapeInfo info;
  ASSERT_TRUE(set->FillInfo(&info, CFigureObject::kInfoAll));
  EXPECT_EQ(info.m_vertexCount, 3);
  // Point 2 is (20, -2), which at 40 document units to the user unit reads as 0.5 and -0.05.
  EXPECT_DOUBLE_EQ(info.m_vertices[2].x, 0.5);
  EXPECT_DOUBLE_EQ(info.m_vertices[2].y, -0.05);

  ASSERT_TRUE(Apply(*set, [](CShapeInfo& i) {
    i.m_vertices[1].y = 2;
    i.m_vertices[3].x = 9;  // beyond VertexCount: not applied
  }));
  // The edited y becomes 2 x 40 = 80, while x, left alone, stays at 10.
  EXPECT_EQ(set->GetPointAt(1).x, 10);
  EXPECT_EQ(set->GetPointAt(1).y, 80);
  EXPECT_EQ(set->GetPointCount(), 3);

  // A moved box moves every point.
  ASSERT_TRUE(Apply(*set, [](CShapeInfo& i) { i.m_top += 1; }));
  // The top edge moved by one user unit, 40, and took the points along: 0 became 40, and the 80
  // set before became 120.
  EXPECT_EQ(set->GetPointAt(0).y, 40);
  EXPECT_EQ(set->GetPointAt(1).y, 120);
}

}  // namespace
