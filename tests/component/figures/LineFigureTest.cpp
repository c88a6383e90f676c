/*
 * Tests the line figure: its conversion to other record kinds, snapping, vertex editing,
 * splitting, and its properties dialog values. Records are built as bytes, loaded into a
 * CLineFigure tied to a test document, and results are read back at fixed offsets. A line keeps
 * the marks of its ends packed in word 6, whereas a polyline spends a byte per vertex on them, so
 * every variable-length part behind the points shifts when marks are present. The second half
 * applies edits by comparing a snapshot with the document's CShapeInfo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>

#include "figures/CompositeFigure.h"
#include "figures/LineFigure.h"
#include "RecordBuilders.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

using namespace figtest;

// The two byte runs share no value, so comparing them after a conversion shows that each landed in
// its own place.
constexpr uint8_t kLinePattern[6] = {4, 2, 4, 2, 1, 1};
constexpr uint8_t kLineAttached[4] = {0xD1, 0xD2, 0xD3, 0xD4};

// A line with marks in word 6 and, when asked, the user pattern and 4 bytes
// of attached data behind it.
Bytes MarkedLine(FDMPOINT a, FDMPOINT b, int firstMark, int secondMark, bool extras = false) {
  // The first mark sits in bits 8-9 of word 6 and the second in bits 10-11, so marks 3 and 1 give
  // 0x0702. With extras, bit 0x80 announces the pattern, which follows the 32 bytes of the plain
  // line; the attached data then starts at 38, the offset stored at 14. The length at 4 is written
  // after both inserts, since it has to count them.
  Bytes r = figtest::Line(a.x, a.y, b.x, b.y);
  uint16_t style = static_cast<uint16_t>(2 | (firstMark << 8) | (secondMark << 10));
  if (extras) {
    style |= 0x80;
    r.insert(r.end(), std::begin(kLinePattern), std::end(kLinePattern));
    r.insert(r.end(), std::begin(kLineAttached), std::end(kLineAttached));
    shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
    shared::PutU16LE(r.data() + 14, 38);
  }
  shared::PutU16LE(r.data() + 6, style);
  return r;
}

// A range list that frees the ranges a figure appended to it.
struct LineTestRanges : PointRangeList {
  ~LineTestRanges() {
    for (const PointRange* range : *this) delete range;
  }
};

FDMPOINT LinePointAtOffset(const uint8_t* r, int at) {
  return FDMPOINT{shared::ReadI32LE(r + at), shared::ReadI32LE(r + at + 4)};
}

class LineFigureTest : public testing::Test {
 protected:
  // A failed load is reported but does not stop the test. The document belongs to the fixture and
  // outlives the returned line.
  std::unique_ptr<CLineFigure> Loaded(const Bytes& record) {
    auto line = std::make_unique<CLineFigure>();
    line->SetDocument(&document_);
    EXPECT_TRUE(line->SetRecord(record.data()));
    return line;
  }
  TestFigureDocument document_;
};

TEST_F(LineFigureTest, ToPolylineWritesPerVertexBytesOnlyForMarkedLines) {
  struct Case {
    int first, second;
    bool extras;
    uint16_t length;
    uint16_t style;
  };
  // Two points end at 18 + 2 x 8 = 34. Marks add two bytes and the flag 0x8000, and the pattern
  // and attached data add 6 + 4, so the longest record is 46. One marked end is enough to bring in
  // both bytes.
  const Case cases[] = {
      {0, 0, false, 34, 0x0002},        {0, 2, false, 36, 0x8002},        {1, 3, false, 36, 0x8002},
      {0, 0, true, 34 + 6 + 4, 0x0082}, {2, 0, true, 36 + 6 + 4, 0x8082},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.extras);
    auto line = Loaded(MarkedLine({1, 2}, {3, 4}, c.first, c.second, c.extras));
    std::unique_ptr<uint8_t[]> polyline = line->ToPolyline();
    ASSERT_TRUE(polyline);
    const uint8_t* p = polyline.get();
    EXPECT_EQ(p[2] & 0x1F, 6);
    EXPECT_EQ(shared::ReadU16LE(p + 4), c.length);
    EXPECT_EQ(shared::ReadU16LE(p + 6), c.style);
    EXPECT_EQ(shared::ReadU16LE(p + 16), 2);
    EXPECT_EQ(LinePointAtOffset(p, 18).x, 1);
    EXPECT_EQ(LinePointAtOffset(p, 26).y, 4);
    // This shift moves everything behind the points: the pattern begins at 34 or 36, the attached
    // data at 40 or 42.
    const int marks = (c.style & 0x8000) ? 2 : 0;
    if (marks) {
      EXPECT_EQ(p[34], c.first);
      EXPECT_EQ(p[35], c.second);
    }
    if (c.extras) {
      EXPECT_EQ(0, std::memcmp(p + 34 + marks, kLinePattern, 6));
      EXPECT_EQ(shared::ReadU16LE(p + 14), 40 + marks);
      EXPECT_EQ(0, std::memcmp(p + 40 + marks, kLineAttached, 4));
    } else {
      EXPECT_EQ(shared::ReadU16LE(p + 14), 0);
    }
  }
}

// A line object with no record loaded holds a zero-length record: the
// converted buffers sized from that length must not be written past.
TEST_F(LineFigureTest, ConversionsOfALineWithoutItsRecordAnswerNothing) {
  CLineFigure line;
  line.SetDocument(&document_);
  EXPECT_EQ(line.ToPolyline(), nullptr);
  EXPECT_EQ(line.ToBezier(nullptr), nullptr);
}

TEST_F(LineFigureTest, ToBezierKeepsTheMarksAndClearsBits12To15) {
  Bytes record = MarkedLine({-5, 6}, {7, -8}, 3, 1, true);
  // The top four bits are all set so that their removal shows: 0xF782 goes in and 0x0782 comes
  // out, with marks 3 and 1 still packed in bits 8-11.
  shared::PutU16LE(record.data() + 6, static_cast<uint16_t>(U16(record, 6) | 0xF000));
  auto line = Loaded(record);
  std::unique_ptr<uint8_t[]> bezier = line->ToBezier(&document_);
  ASSERT_TRUE(bezier);
  const uint8_t* b = bezier.get();
  EXPECT_EQ(b[2] & 0x1F, 9);
  EXPECT_EQ(shared::ReadU16LE(b + 6), 0x0782);
  EXPECT_EQ(shared::ReadU16LE(b + 16), 2);
  EXPECT_EQ(LinePointAtOffset(b, 18).x, -5);
  EXPECT_EQ(LinePointAtOffset(b, 26).y, -8);
  // Unlike the polyline, the Bezier record has sixteen bytes between its points and the pattern.
  // They are zero for a straight line and push the pattern to 50, the attached data to 56 and the
  // end to 60.
  for (int i = 34; i < 50; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(0, std::memcmp(b + 50, kLinePattern, 6));
  EXPECT_EQ(shared::ReadU16LE(b + 14), 56);
  EXPECT_EQ(0, std::memcmp(b + 56, kLineAttached, 4));
  EXPECT_EQ(shared::ReadU16LE(b + 4), 60);
}

// A line whose attached offset points into its own fields would carry more
// "attached" bytes than a converted record's buffer holds: it is a damaged
// record, which the store does not size, so the figure never takes it.
TEST_F(LineFigureTest, ALineWhoseAttachedOffsetLiesInsideItIsNotTaken) {
  Bytes r = MarkedLine({0, 0}, {100, 50}, 1, 2);
  r.resize(40, 0xEE);
  shared::PutU16LE(r.data() + 4, 40);
  // Offset 16 is where the line's first point begins. Counting from there to the end at 40 would
  // make 24 bytes of attached data, although just 8 follow the line's own fields.
  shared::PutU16LE(r.data() + 14, 16);
  CLineFigure line;
  line.SetDocument(&document_);
  EXPECT_FALSE(line.SetRecord(r.data()));
}

TEST_F(LineFigureTest, MidPointDividesEachSumRoundingTowardZero) {
  struct Case {
    FDMPOINT a, b, mid;
  };
  // Halves are cut toward zero: -3 gives -1 and -7 gives -3, where a shift would give -2 and -4.
  // The last row's sum is 4294967240, beyond 32 bits, so it has to be formed in a wider type.
  const Case cases[] = {
      {{-3, 0}, {0, 0}, {-1, 0}},
      {{1, 1}, {4, 6}, {2, 3}},
      {{-5, -7}, {0, 0}, {-2, -3}},
      {{2147483600, 0}, {2147483640, 0}, {2147483620, 0}},
  };
  for (const Case& c : cases) {
    auto line = Loaded(figtest::Line(c.a.x, c.a.y, c.b.x, c.b.y));
    FDMPOINT mid{}, reference{};
    ASSERT_TRUE(line->GetMidPoint(&mid, FDMPOINT{}));
    EXPECT_EQ(mid.x, c.mid.x);
    EXPECT_EQ(mid.y, c.mid.y);
    ASSERT_TRUE(line->GetReferencePoint(&reference));
    EXPECT_EQ(reference.x, c.mid.x);
  }
}

TEST_F(LineFigureTest, InsertVertexMakesAThreePointPolyline) {
  struct Case {
    int first, second;
    bool extras;
    FDMPOINT at;
    FDMPOINT vertex;
    uint16_t length;
  };
  // The vertex is the foot of the clicked point on the line, not the point itself: (40, 30)
  // becomes (40, 0). Three points end at 42, and their three mark bytes occupy four, hence 46.
  const Case cases[] = {
      {0, 0, false, {40, 30}, {40, 0}, 42},
      {0, 0, false, {150, 10}, {100, 0}, 42},  // foot outside: the nearer end
      {1, 2, false, {40, -30}, {40, 0}, 46},
      {0, 0, true, {60, 5}, {60, 0}, 42 + 10},
      {2, 1, true, {60, 5}, {60, 0}, 46 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.second << c.extras << " " << c.at.x);
    auto line = Loaded(MarkedLine({0, 0}, {100, 0}, c.first, c.second, c.extras));
    CSelectionItem item;
    // Selecting both ends forms one run of two points; inserting between them must lengthen that
    // run, or the selection would no longer match the record.
    item.TogglePoint(0);
    item.TogglePoint(1);
    ASSERT_TRUE(line->InsertVertex(c.at, &item));
    // The selected run now spans the inserted vertex too.
    ASSERT_EQ(item.GetRanges().size(), 1u);
    EXPECT_EQ(item.GetRanges()[0]->count, 3);
    // The pointer is fetched after the insertion because the figure's own record has been turned
    // from a line into a polyline of kind 6.
    const uint8_t* r = line->GetRecord();
    EXPECT_EQ(r[2] & 0x1F, 6);
    EXPECT_EQ(shared::ReadU16LE(r + 16), 3);
    EXPECT_EQ(shared::ReadU16LE(r + 4), c.length);
    EXPECT_EQ(LinePointAtOffset(r, 18).x, 0);
    EXPECT_EQ(LinePointAtOffset(r, 26).x, c.vertex.x);
    EXPECT_EQ(LinePointAtOffset(r, 26).y, c.vertex.y);
    EXPECT_EQ(LinePointAtOffset(r, 34).x, 100);
    const bool marks = c.first || c.second;
    EXPECT_EQ(shared::ReadU16LE(r + 6), (marks ? 0x8002 : 0x0002) | (c.extras ? 0x80 : 0));
    const int area = marks ? 4 : 0;
    if (marks) {
      EXPECT_EQ(r[42], c.first);
      // The new middle vertex carries no mark. The second end's mark moves on to the third byte.
      EXPECT_EQ(r[43], 0);
      EXPECT_EQ(r[44], c.second);
    }
    if (c.extras) {
      EXPECT_EQ(0, std::memcmp(r + 42 + area, kLinePattern, 6));
      EXPECT_EQ(shared::ReadU16LE(r + 14), 48 + area);
      EXPECT_EQ(0, std::memcmp(r + 48 + area, kLineAttached, 4));
    }
  }
}

TEST_F(LineFigureTest, InsertVertexRefusesWithoutItemOrPerpendicular) {
  const Bytes record = figtest::Line(0, 0, 100, 0);
  auto line = Loaded(record);
  EXPECT_FALSE(line->InsertVertex(FDMPOINT{50, 50}, nullptr));
  // Both ends coincide, so the line has no direction and no foot can be computed.
  auto point = Loaded(figtest::Line(7, 7, 7, 7));
  CSelectionItem item;
  EXPECT_FALSE(point->InsertVertex(FDMPOINT{50, 50}, &item));
  EXPECT_EQ(0, std::memcmp(line->GetRecord(), record.data(), record.size()));
}

TEST_F(LineFigureTest, SnapQueries) {
  auto line = Loaded(figtest::Line(0, 0, 100, 0));
  FDMPOINT out{};
  // Equally near: the second point.
  ASSERT_TRUE(line->GetNearestEndPoint(&out, FDMPOINT{50, 9}));
  EXPECT_EQ(out.x, 100);
  ASSERT_TRUE(line->GetNearestEndPoint(&out, FDMPOINT{49, 9}));
  EXPECT_EQ(out.x, 0);

  ASSERT_TRUE(line->GetNearestPoint(&out, FDMPOINT{30, 70}));
  EXPECT_EQ(out.x, 30);
  EXPECT_EQ(out.y, 0);

  struct Case {
    FDMPOINT from;
    int limit;
    bool found;
    int32_t x;
  };
  // The limit 1 accepts a foot between the ends, the ends included, so x 100 passes and 200 fails.
  // With limit 0 the foot may lie on the line's extension.
  const Case cases[] = {
      {{50, 30}, 1, false, 0},  // on the line within 40
      {{50, 100}, 1, true, 50},   {{200, 100}, 1, false, 0},
      {{200, 100}, 0, true, 200}, {{100, 100}, 1, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.x);
    FDMPOINT foot{-1, -1};
    EXPECT_EQ(line->GetPerpendicularFoot(&foot, FDMPOINT{}, c.from, c.limit), c.found);
    if (c.found) {
      EXPECT_EQ(foot.x, c.x);
      EXPECT_EQ(foot.y, 0);
    }
  }
  auto dot = Loaded(figtest::Line(5, 5, 5, 5));
  EXPECT_FALSE(dot->GetNearestPoint(&out, FDMPOINT{30, 70}));
  EXPECT_FALSE(dot->GetPerpendicularFoot(&out, FDMPOINT{}, FDMPOINT{300, 300}, 0));
}

TEST_F(LineFigureTest, VertexDirectionsFollowTheSelectedEnd) {
  // Angles are in radians with y growing down the page, so a line going up points at 1.5 pi, and
  // looking back from its far end gives 0.5 pi. A neighbour that does not exist is reported as -1.
  auto line = Loaded(figtest::Line(0, 0, 0, -50));  // upward on the page
  FDMPOINT position{};
  double toPrevious = 0, toNext = 0;
  CSelectionItem first;
  first.TogglePoint(0);
  line->GetVertexDirections(&first, &position, &toPrevious, &toNext);
  EXPECT_EQ(position.y, 0);
  EXPECT_EQ(toPrevious, -1);
  EXPECT_NEAR(toNext, 1.5 * std::numbers::pi, 1e-12);

  CSelectionItem second;
  second.TogglePoint(1);
  line->GetVertexDirections(&second, &position, &toPrevious, &toNext);
  EXPECT_EQ(position.y, -50);
  EXPECT_NEAR(toPrevious, 0.5 * std::numbers::pi, 1e-12);
  EXPECT_EQ(toNext, -1);

  CSelectionItem none;
  // With no point selected the outputs must not be written, which the preset 7 reveals.
  toNext = 7;
  line->GetVertexDirections(&none, &position, &toPrevious, &toNext);
  EXPECT_EQ(toNext, 7);
}

TEST_F(LineFigureTest, PointEditing) {
  auto line = Loaded(figtest::Line(1, 2, 3, 4));
  line->MovePoint(FDMPOINT{10, 10}, 1);
  // A line has points 0 and 1, so index 2 must have no effect. Only the move at index 1 shows,
  // taking (3, 4) to (13, 14).
  line->MovePoint(FDMPOINT{10, 10}, 2);
  FDMPOINT first{}, last{};
  EXPECT_EQ(line->GetEndPoints(&first, &last), 2);
  EXPECT_EQ(first.x, 1);
  EXPECT_EQ(last.x, 13);
  EXPECT_EQ(line->GetEndPoints(&first, nullptr), 0);

  Bytes out = figtest::Raw(1, 32);
  LineTestRanges list;
  // The range asks for one point starting at index 1, yet both points are written to the output:
  // the first x, 1, at 16 and the second y, 14, at 28. The figure appends its range to the list,
  // which frees it.
  ASSERT_TRUE(line->ExtractPointRange(PointRange{1, 1}, out.data(), &list));
  EXPECT_EQ(list.at(0)->first, 1);
  EXPECT_EQ(I32(out, 16), 1);
  EXPECT_EQ(I32(out, 28), 14);
}

TEST_F(LineFigureTest, SplitIntoCutsTheLineAtTheAreaBorder) {
  auto line = Loaded(MarkedLine({-50, 50}, {150, 50}, 1, 2));
  CCompositeFigure inside, outside;
  inside.SetDocument(&document_);
  outside.SetDocument(&document_);
  // The line runs from x -50 to 150 across an area from 0 to 100. It is cut at 0 and 100, leaving
  // one piece inside and two outside, and word 6 of each composite counts them.
  const FDMRECT area{0, 0, 100, 100};
  ASSERT_TRUE(line->SplitInto(&inside, &outside, &area, 3));
  EXPECT_EQ(shared::ReadU16LE(inside.GetRecord() + 6), 1);
  EXPECT_EQ(shared::ReadU16LE(outside.GetRecord() + 6), 2);
  EXPECT_FALSE(line->SplitInto(&inside, nullptr, &area, 3));
  EXPECT_FALSE(line->SplitInto(&inside, &outside, nullptr, 3));
}

TEST_F(LineFigureTest, PlaceSecondPointUsesTheStoresFixedPointTrigonometry) {
  struct Case {
    int32_t length;
    int angle;
    FDMPOINT second;
  };
  // Angles are in 64ths of a degree, so 5760 is 90 degrees and adds the length to y. Sine and
  // cosine are scaled by 16384; the 45 degree row repeats the integer arithmetic so that its
  // truncation matches.
  const Case cases[] = {
      {100, 0, {110, 20}},
      {100, 5760, {10, 120}},
      {100, 11520, {-90, 20}},
      {100, 2880, {10 + 100 * FdmCos(2880) / 16384, 20 + 100 * FdmSin(2880) / 16384}},
  };
  for (const Case& c : cases) {
    auto line = Loaded(figtest::Line(10, 20, 0, 0));
    ASSERT_TRUE(line->PlaceSecondPoint(c.length, c.angle));
    EXPECT_EQ(line->GetSecond().x, c.second.x) << c.angle;
    EXPECT_EQ(line->GetSecond().y, c.second.y) << c.angle;
  }
  auto line = Loaded(figtest::Line(10, 20, 5, 5));
  // A zero length is refused and the second point keeps its old place.
  EXPECT_FALSE(line->PlaceSecondPoint(0, 0));
  EXPECT_EQ(line->GetSecond().x, 5);
}

}  // namespace

namespace {

class LineInfoTest : public LineFigureTest {
 protected:
  // Both fills come before the change, so the snapshot and the document differ in nothing but what
  // the caller edits. ApplyInfo then reads the new values from the document.
  bool Apply(CLineFigure& figure, const std::function<void(CShapeInfo&)>& change) {
    CShapeInfo snapshot;
    EXPECT_TRUE(figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry));
    EXPECT_TRUE(figure.FillInfo(&document_.shapeInfo, CFigureObject::kInfoAll));
    change(document_.shapeInfo);
    return figure.ApplyInfo(snapshot);
  }
};

TEST_F(LineInfoTest, FillGivesPointsLengthAndDirection) {
  // The offsets 120 and -160 are 3 and -4 millimetres at 40 units each, which makes the length
  // exactly 5.
  auto line = Loaded(figtest::Line(40, 80, 40 + 120, 80 - 160));
  CShapeInfo info;
  ASSERT_TRUE(line->FillInfo(&info, CFigureObject::kInfoAll));
  EXPECT_DOUBLE_EQ(info.m_pointX1, 1);
  EXPECT_DOUBLE_EQ(info.m_pointY1, 2);
  EXPECT_DOUBLE_EQ(info.m_pointX2, 4);
  EXPECT_DOUBLE_EQ(info.m_pointY2, -2);
  EXPECT_DOUBLE_EQ(info.m_length, 5);
  FDMPOINT a{40, 80}, b{160, -80};
  // The expected direction goes through the same integer angle function, so its rounding cannot
  // make the test fail.
  EXPECT_DOUBLE_EQ(info.m_direction,
                   CFigureObject::AngleToDegrees(static_cast<uint16_t>(FdmVectorAngle(&a, &b))));
  EXPECT_EQ(info.m_shapeType, 1);
}

TEST_F(LineInfoTest, LengthAlongTheOldDirectionThenTheNewDirection) {
  auto line = Loaded(figtest::Line(0, 0, 400, 0));
  // The length is applied first, 20 x 40 = 800 units along the old direction, and then the line is
  // turned about its first point. Ninety degrees points up the page, hence y -800.
  ASSERT_TRUE(Apply(*line, [](CShapeInfo& info) {
    info.m_length = 20;
    info.m_direction = 90;
  }));
  EXPECT_EQ(line->GetSecond().x, 0);
  EXPECT_EQ(line->GetSecond().y, -800);

  ASSERT_TRUE(Apply(*line, [](CShapeInfo& info) { info.m_length = 5; }));
  EXPECT_EQ(line->GetSecond().y, -200);
  EXPECT_EQ(line->GetFirst().x, 0);

  // Each coordinate is applied by itself: -1 becomes -40 and 3 becomes 120, while the second x,
  // not edited, stays 0.
  ASSERT_TRUE(Apply(*line, [](CShapeInfo& info) {
    info.m_pointX1 = -1;
    info.m_pointY2 = 3;
  }));
  EXPECT_EQ(line->GetFirst().x, -40);
  EXPECT_EQ(line->GetSecond().y, 120);
  EXPECT_EQ(line->GetSecond().x, 0);
}

TEST_F(LineInfoTest, ALengthNotAboveZeroIsRefused) {
  // The value 0.01 is above zero but amounts to 0.4 units, less than one, so it is refused like
  // the others. The direction edited along with it must not be applied either.
  for (double length : {0.0, -3.0, 0.01}) {
    auto line = Loaded(figtest::Line(0, 0, 400, 0));
    EXPECT_FALSE(Apply(*line, [&](CShapeInfo& info) {
      info.m_length = length;
      info.m_direction = 45;
    })) << length;
    EXPECT_EQ(line->GetSecond().x, 400);
  }
}

// A refused size leaves the figure where it was, also when the corner moved
// in the same change.
TEST_F(LineInfoTest, ARefusedSizeDoesNotMoveTheFigure) {
  auto line = Loaded(figtest::Line(0, 0, 400, 200));
  EXPECT_FALSE(Apply(*line, [](CShapeInfo& info) {
    // Taken alone this would shift the line by 200 units, so the size has to be checked before
    // anything moves.
    info.m_left += 5;
    info.m_width = 0;
  }));
  EXPECT_EQ(line->GetFirst().x, 0);
  EXPECT_EQ(line->GetSecond().x, 400);
}

TEST_F(LineInfoTest, ABoxChangeMovesAndScalesOnly) {
  auto line = Loaded(figtest::Line(0, 0, 400, 200));
  ASSERT_TRUE(Apply(*line, [](CShapeInfo& info) {
    // Going from 10 to 20 millimetres doubles x to 800 and leaves y at 200. Once the box has
    // changed, the edit of the first point is ignored; otherwise x would become 3960.
    info.m_width = 20;
    info.m_pointX1 = 99;
  }));
  EXPECT_EQ(line->GetFirst().x, 0);
  EXPECT_EQ(line->GetSecond().x, 800);
  EXPECT_EQ(line->GetSecond().y, 200);
}

}  // namespace
