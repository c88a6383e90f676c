// The clipping transformation: figures run through Execute on a page of the
// test document, the parts inside the area moved by d and joined to the
// parts outside; the record routines and the preview.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "../figures/RecordBuilders.h"
#include "FailingAllocations.h"
#include "ClipTestDocument.h"
#include "edit/ClipTransformer.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "interaction/Selection.h"
#include "bwfdm/FdmGeometry.h"

namespace {

using figtest::PointsOf;
using figtest::Polyline;

using figtest::Bytes;
using figtest::I32;
using figtest::U16;

// The offset is larger than the area in both directions: what moves lands in x 500 to 600 and y
// 300 to 400, so a moved point can't be mistaken for one that stayed. Edges count as border, not
// as inside, which several tests below rely on.
constexpr FDMRECT kArea{0, 0, 100, 100};
constexpr FDMPOINT kD{500, 300};
constexpr int kPage = 3;

FDMPOINT Plus(FDMPOINT p) { return {p.x + kD.x, p.y + kD.y}; }

// A closed square from (100, 50) on the right edge round (150, 150) and
// (50, 50) back: its points after the transformation, the first one again
// behind its moved copy.
const std::vector<FDMPOINT> kClosedSquare{{100, 50}, {150, 50}, {150, 150},
                                          {50, 150}, {50, 50},  {100, 50}};
// The path starts on the right edge and goes outwards, so the first four points stay. The side
// from (50, 150) to (50, 50) crosses y = 100 at (50, 100), which appears twice, once in place and
// once moved. The rest lies inside and moves, up to the copy of the start; the original start then
// closes the figure.
const std::vector<FDMPOINT> kClosedSquareMoved{{100, 50},      {150, 50},       {150, 150},
                                               {50, 150},      {50, 100},       Plus({50, 100}),
                                               Plus({50, 50}), Plus({100, 50}), {100, 50}};

// A Bezier curve of straight segments (zero handles) through the anchors.
Bytes Bezier(const std::vector<FDMPOINT>& anchors, uint16_t style = 0x2000) {
  const size_t n = anchors.size();
  // The size is an 18-byte head, 8 bytes per anchor and 16 bytes of handles per segment. With n -
  // 1 segments that is 18 + 8n + 16(n - 1) = 2 + 24n; three anchors take 74 bytes. The zero fill
  // leaves the handles at nothing, which makes the segments straight.
  Bytes r(2 + 24 * n, 0);
  InitFigureRecordHeader(9, r.data());
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + 6, style);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) figures::PutRecordPoint(r.data() + 18 + 8 * i, anchors[i]);
  return r;
}

// Angles count 64 to the degree: the default end 23040 is the full turn, 5760 a quarter and 17280
// three quarters.
Bytes Circle(int32_t cx, int32_t cy, int16_t r, uint16_t start = 0, uint16_t end = 23040) {
  Bytes e = figtest::Ellipse(cx, cy, r, r);
  shared::PutU16LE(e.data() + 28, start);
  shared::PutU16LE(e.data() + 30, end);
  return e;
}

void ExpectPoints(const std::vector<FDMPOINT>& got, const std::vector<FDMPOINT>& want) {
  // A failed assertion leaves only this helper, not the calling test; here it keeps the loop from
  // indexing past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
  }
}

// The kind is the low five bits of the word at 2, so 0x6006 gives 6 and 0x630B gives 11 whatever
// the higher bits hold.
int KindOf(const uint8_t* record) { return record[2] & 0x1F; }

class ClipTransformerTest : public testing::Test {
 protected:
  std::vector<Bytes>& Page() { return document_.pages[kPage]; }
  // Puts the figures on the page and runs the transformation on all of
  // them.
  int Run(const std::vector<Bytes>& figures, bool copies = false) {
    // The page is replaced on each call, but the document's counters are not reset: a test that
    // runs twice sees the sum of the writes.
    Page() = figures;
    std::vector<int> all;
    for (size_t i = 0; i < figures.size(); ++i) all.push_back(static_cast<int>(i));
    return transformer_.Execute(kPage, all, copies, kArea, kD.x, kD.y);
  }
  std::vector<uint16_t> Results() const { return transformer_.GetResults(); }
  std::unique_ptr<CCompositeFigure> Composite(const std::vector<Bytes>& children) {
    return document_.NewComposite(children);
  }
  static Bytes Whole(const CCompositeFigure& c) { return edittest::ClipTestDocument::Whole(c); }
  HFDM Store() { return document_.FigureStore(); }

  edittest::ClipTestDocument document_;
  // The transformer is given the document's address, so document_ has to stay declared above it:
  // members are built in that order and destroyed in reverse.
  ClipTransformer transformer_{&document_};
};

TEST_F(ClipTransformerTest, AFigureWhollyOutsideIsListedAndNotWritten) {
  const Bytes line = figtest::Line(-50, -50, -10, 150);
  ASSERT_EQ(Run({figtest::Point(1, 1), line}), 1);
  // A figure that needed no change is still listed under its own number. A number is missing only
  // where the figure failed or was passed over, as later tests show.
  EXPECT_EQ(Results(), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(document_.writes, 1);  // the point strictly inside
  EXPECT_EQ(document_.modifiedMarks, 1);
  EXPECT_EQ(Page()[1], line);
}

TEST_F(ClipTransformerTest, ASegmentAcrossTheBorderGetsAConnector) {
  struct Case {
    const char* what;
    Bytes figure;
    std::vector<FDMPOINT> points;
  };
  // Each crossing adds two points, the border point and its moved copy, in the order of travel. A
  // line from x = -50 to 150 crosses at 0 and 100, so its two ends become six points. A vertex
  // already on the border is doubled in the same way instead of gaining a further crossing point.
  const Case cases[] = {
      {"a line from outside to inside",
       figtest::Line(-50, 50, 50, 50),
       {{-50, 50}, {0, 50}, Plus({0, 50}), Plus({50, 50})}},
      {"a line crossing twice",
       figtest::Line(-50, 50, 150, 50),
       {{-50, 50}, {0, 50}, Plus({0, 50}), Plus({100, 50}), {100, 50}, {150, 50}}},
      {"a polyline leaving at a vertex on the border",
       Polyline({{50, 50}, {100, 50}, {150, 50}, {150, 80}}),
       {Plus({50, 50}), Plus({100, 50}), {100, 50}, {150, 50}, {150, 80}}},
      {"a polyline entering at a vertex on the border",
       Polyline({{150, 50}, {100, 50}, {50, 50}}),
       {{150, 50}, {100, 50}, Plus({100, 50}), Plus({50, 50})}},
      {"a closed polyline whose last segment ends on the other side",
       Polyline(kClosedSquare, 0x0400), kClosedSquareMoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run({c.figure}), 1);
    EXPECT_EQ(Results(), (std::vector<uint16_t>{0}));
    ASSERT_EQ(Page().size(), 1u);
    const Bytes& written = Page()[0];
    // The plain lines come back as kind 6 too, because a line record holds just two points and the
    // connector needs more.
    EXPECT_EQ(U16(written, 2), 0x6006);
    EXPECT_EQ(U16(written, 4), FdmGetRecordSize(Store(), written.data(), 1));
    ExpectPoints(PointsOf(written.data()), c.points);
  }
}

TEST_F(ClipTransformerTest, VertexTypesKeepTheirVerticesAndConnectorsGetNone) {
  // Marks 1, 2, 3 on a polyline from inside across the right edge.
  Bytes polyline = Polyline({{50, 50}, {80, 50}, {150, 50}}, 0x8000);
  // The type bytes follow the points, one per vertex, with a zero behind the three marks. The
  // length field must be raised to match, or the record would end before them.
  polyline.insert(polyline.end(), {1, 2, 3, 0});
  shared::PutU16LE(polyline.data() + 4, static_cast<uint16_t>(polyline.size()));
  ASSERT_EQ(Run({polyline}), 1);
  const Bytes& written = Page()[0];
  ASSERT_EQ(U16(written, 16), 5);
  ASSERT_TRUE(U16(written, 6) & 0x8000);
  const uint8_t* types = written.data() + 18 + 8 * 5;
  // Five points result: the two moved vertices with 1 and 2, the crossing at (100, 50) as moved
  // copy and original with 0 each, and (150, 50) with its 3.
  EXPECT_EQ(Bytes(types, types + 5), (Bytes{1, 2, 0, 0, 3}));
}

TEST_F(ClipTransformerTest, PointsAndFramesMoveOnlyWhenWhollyInside) {
  const Bytes onBorder = figtest::Point(0, 50);
  const Bytes partly = figtest::TextFrame(80, 20, 120, 40);
  // The first point lies on the left edge and the first frame runs from x = 80 to 120, past the
  // right edge, so both stay whole. Unlike a line, a frame is not cut.
  ASSERT_EQ(Run({onBorder, figtest::Point(10, 20), partly, figtest::TextFrame(10, 10, 50, 50)}), 1);
  EXPECT_EQ(Results(), (std::vector<uint16_t>{0, 1, 2, 3}));
  EXPECT_EQ(Page()[0], onBorder);
  EXPECT_EQ(I32(Page()[1], 16), 510);
  EXPECT_EQ(I32(Page()[1], 20), 320);
  EXPECT_EQ(Page()[2], partly);
  EXPECT_EQ(I32(Page()[3], 8), 510);
  EXPECT_EQ(I32(Page()[3], 12), 310);
  EXPECT_EQ(I32(Page()[3], 16), 550);
  EXPECT_EQ(document_.writes, 2);

  // A point set moves the points strictly inside.
  Bytes set = Polyline({{0, 0}, {50, 50}, {150, 50}});
  // A point set shares the polyline's layout, so changing the kind is enough. It has no segments
  // to keep joined, and the three points stay three; (0, 0), on the area's corner, does not move.
  shared::PutU16LE(set.data() + 2, 0x6005);
  ASSERT_EQ(Run({set}), 1);
  ExpectPoints(PointsOf(Page()[0].data()), {{0, 0}, Plus({50, 50}), {150, 50}});
}

TEST_F(ClipTransformerTest, AnEllipseAcrossTheBorderBecomesArcsAndConnectors) {
  // A circle about (100, 50) of radius 30 crosses the right edge at (100,
  // 80) and (100, 20).
  Bytes circle = Circle(100, 50, 30);
  shared::PutU16LE(circle.data() + 6, 0x0205);  // arc fill bit and line style 5
  circle[0] = 4;
  ASSERT_EQ(Run({circle}), 1);
  const Bytes& written = Page()[0];
  ASSERT_EQ(KindOf(written.data()), 11);
  EXPECT_EQ(written[0], 4);
  // The four children are the moved arc, the arc that stays and one connector for each of the two
  // crossings, in that order.
  ASSERT_EQ(U16(written, 6), 4);
  const uint8_t* inside = CompositeChildAt(written.data(), 0);
  const uint8_t* outside = CompositeChildAt(written.data(), 1);
  ASSERT_EQ(KindOf(inside), 4);
  ASSERT_EQ(KindOf(outside), 4);
  EXPECT_EQ(shared::ReadI32LE(inside + 16), 600);
  EXPECT_EQ(shared::ReadI32LE(inside + 20), 350);
  // The part left of x = 100 runs from the top crossing at 90 degrees to the bottom one at 270,
  // thus 5760 to 17280. The outside arc starts where this one ends, and its centre is still (100,
  // 50).
  EXPECT_EQ(shared::ReadU16LE(inside + 28), 5760);
  EXPECT_EQ(shared::ReadU16LE(inside + 30), 17280);
  EXPECT_EQ(shared::ReadI32LE(outside + 16), 100);
  EXPECT_EQ(shared::ReadU16LE(outside + 28), 17280);
  const FDMPOINT crossings[] = {{100, 80}, {100, 20}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* line = CompositeChildAt(written.data(), 2 + i);
    ASSERT_EQ(KindOf(line), 1);
    EXPECT_EQ(shared::ReadU16LE(line + 6), 0x0A05);
    ExpectPoints({figures::ReadRecordPoint(line + 16), figures::ReadRecordPoint(line + 24)},
                 {crossings[i], Plus(crossings[i])});
  }
  // Wholly inside it moves; wholly outside, or round the area without
  // crossing it, it stays.
  const Bytes aside = Circle(300, 50, 20);
  // The area's corners are about 71 from the centre and the radius is 200, so the outline passes
  // round the area although the circle's bounds contain it.
  const Bytes around = Circle(50, 50, 200);
  ASSERT_EQ(Run({Circle(50, 50, 20), aside, around}), 1);
  EXPECT_EQ(I32(Page()[0], 16), 550);
  EXPECT_EQ(Page()[1], aside);
  EXPECT_EQ(Page()[2], around);
  EXPECT_EQ(Results(), (std::vector<uint16_t>{0, 1, 2}));
  // One write comes from the first run and one from the circle moved in the second; the two
  // circles that stay are not written.
  EXPECT_EQ(document_.writes, 2);
}

TEST_F(ClipTransformerTest, AnEllipseWithNothingInsideARectangleWithoutWidthStays) {
  // The line x = 100 meets the circle at (100, 20) and (100, 80), but a
  // rectangle without width holds no arc to move: no connector is made.
  const Bytes circle = Circle(100, 50, 30);
  Page() = {circle};
  ASSERT_EQ(transformer_.Execute(kPage, {0}, false, FDMRECT{100, 0, 100, 100}, kD.x, kD.y), 1);
  EXPECT_EQ(Results(), (std::vector<uint16_t>{0}));
  EXPECT_EQ(Page()[0], circle);
  EXPECT_EQ(document_.writes, 0);
}

TEST_F(ClipTransformerTest, ABezierCurveAcrossTheBorderGetsAStraightConnector) {
  ASSERT_EQ(Run({Bezier({{-50, 50}, {50, 50}, {50, 80}})}), 1);
  const Bytes& written = Page()[0];
  EXPECT_EQ(U16(written, 2), 0x6009);
  ExpectPoints(PointsOf(written.data()),
               {{-50, 50}, {0, 50}, Plus({0, 50}), Plus({50, 50}), Plus({50, 80})});
  // The connector's control block is zero; the crossing anchors are 0x30.
  const uint8_t* connector = written.data() + 18 + 8 * 5 + 16;
  // The handles begin behind the five anchors, and 16 bytes further skips segment 0. Segment 1
  // joins the crossing to its moved copy, and its zero handles make it straight.
  EXPECT_EQ(Bytes(connector, connector + 16), Bytes(16, 0));
  ASSERT_TRUE(U16(written, 6) & 0x8000);
  const uint8_t* types = written.data() + 24 * 5 + 2;
  EXPECT_EQ(Bytes(types, types + 5), (Bytes{0, 0x30, 0x30, 2, 0}));
}

TEST_F(ClipTransformerTest, AClosedBezierCurveEndingOnTheOtherSideIsClosedAgain) {
  // Style 0x6000 adds the closed bit 0x4000 to the default 0x2000; the result must keep that bit,
  // although the end now returns through a connector.
  ASSERT_EQ(Run({Bezier(kClosedSquare, 0x6000)}), 1);
  const Bytes& written = Page()[0];
  ExpectPoints(PointsOf(written.data()), kClosedSquareMoved);
  EXPECT_TRUE(U16(written, 6) & 0x4000);
  const uint8_t* types = written.data() + 24 * 9 + 2;
  EXPECT_EQ(types[7], 0x30);
  EXPECT_EQ(types[8], 0x30);
}

TEST_F(ClipTransformerTest, TooManyPointsFailOnlyThatFigure) {
  // Each curve enters the area once: two more points than it has.
  auto polyline = [](int n) {
    // Only the first point is outside. The others keep x between 10 and 89 and y from 10 upwards
    // by one per 80 points, at most 18 here, so the area is entered once however large n is.
    std::vector<FDMPOINT> points{{-50, 50}};
    for (int i = 1; i < n; ++i) points.push_back({10 + i % 80, 10 + i / 80});
    return Polyline(points);
  };
  auto bezier = [](int n) {
    std::vector<FDMPOINT> anchors{{-50, 50}};
    for (int i = 1; i < n; ++i) anchors.push_back({10 + i % 80, 10 + i / 80});
    return Bezier(anchors);
  };
  struct Case {
    const char* what;
    Bytes fits, fails;
  };
  // The crossing and its copy count towards the limit: 698 points become exactly 700 and pass, 699
  // would become 701. For the curve 248 anchors reach 250, and 249 are one too many.
  const Case cases[] = {{"700 polyline points", polyline(698), polyline(699)},
                        {"250 Bezier anchors", bezier(248), bezier(249)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The failing figure comes first, so the result for the second shows that the run went on; the
    // return value is still 1.
    ASSERT_EQ(Run({c.fails, c.fits}), 1);
    EXPECT_EQ(Results(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(Page()[0], c.fails);
    EXPECT_EQ(U16(Page()[1], 16), U16(c.fits, 16) + 2);
  }
}

TEST_F(ClipTransformerTest, MemoryRunningShortFailsOnlyThatFigure) {
  // Reading the first figure, a line across the border, leaves no memory
  // for its polyline buffer; the point read after it has memory again.
  const Bytes crossing = figtest::Line(-50, 50, 50, 50);
  std::optional<FailingAllocations> outOfMemory;
  // The hook runs while a figure is read, when Execute already has its record buffer, so the
  // shortage meets the allocations that follow. Reading the second figure destroys the guard and
  // gives the memory back.
  document_.beforeRead = [&](int index) {
    if (index == 0) {
      outOfMemory.emplace(ClipTransformer::kRecordBufferBytes);
    } else {
      outOfMemory.reset();
    }
  };
  ASSERT_EQ(Run({crossing, figtest::Point(10, 10)}), 1);
  EXPECT_EQ(Results(), (std::vector<uint16_t>{1}));
  EXPECT_EQ(Page()[0], crossing);
  EXPECT_EQ(I32(Page()[1], 16), 510);
  // The hook would otherwise run again in the next Run and switch the shortage on or off behind
  // the guard declared below.
  document_.beforeRead = nullptr;
  // Without memory for the record buffer nothing is handled.
  const FailingAllocations noBuffer(ClipTransformer::kRecordBufferBytes);
  EXPECT_EQ(Run({crossing}), 0);
  // The list still held {1} from the run above, so an empty one shows that a failed start clears
  // the old results.
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(Page()[0], crossing);
}

TEST_F(ClipTransformerTest, WithCopiesTheResultsAreAppended) {
  const Bytes crossing = figtest::Line(-50, 50, 50, 50);
  const Bytes outside = figtest::Line(-50, -50, -10, -50);
  ASSERT_EQ(Run({crossing, outside, figtest::Point(10, 10)}, true), 1);
  // Results follow the order of the input: the crossing line's copy is appended as 3, the line
  // outside needs no copy and keeps 1, and the point's copy becomes 4. The originals stay at 0 to
  // 2.
  EXPECT_EQ(Results(), (std::vector<uint16_t>{3, 1, 4}));
  ASSERT_EQ(Page().size(), 5u);
  EXPECT_EQ(Page()[0], crossing);
  EXPECT_EQ(U16(Page()[3], 2), 0x6006);
  EXPECT_EQ(I32(Page()[4], 16), 510);
}

TEST_F(ClipTransformerTest, AStoreRefusingAWriteEndsTheExecutionAndKeepsTheFigure) {
  // A free curve, which the transformation takes as a polyline in place,
  // goes back as it was stored.
  Bytes curve = Polyline({{-50, 50}, {50, 50}, {50, 70}});
  shared::PutU16LE(curve.data() + 2, 0x6008);
  const Bytes point = figtest::Point(10, 10);
  // Just one insert is refused, so a later one in the same run, such as putting the stored record
  // back, would succeed. The point after it would have moved, and its unchanged record shows that
  // the run stopped at the refusal.
  document_.refusals = 1;
  EXPECT_EQ(Run({curve, point}), 0);
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(Page(), (std::vector<Bytes>{curve, point}));
  EXPECT_EQ(document_.modifiedMarks, 0);
  EXPECT_EQ(transformer_.Execute(kPage, {}, false, kArea, 1, 1), 0);
  EXPECT_EQ(transformer_.Execute(nullptr, false, kArea, 1, 1), 0);
}

TEST_F(ClipTransformerTest, AFreeCurveTakesPartAsAPolyline) {
  Bytes crossing = Polyline({{-50, 50}, {50, 50}});
  Bytes aside = Polyline({{-50, -50}, {-50, 150}, {150, 150}});  // its bounds meet the area
  for (Bytes* curve : {&crossing, &aside}) shared::PutU16LE(curve->data() + 2, 0x6008);
  ASSERT_EQ(Run({crossing, aside}), 1);
  EXPECT_EQ(Results(), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(U16(Page()[0], 2), 0x6006);
  ExpectPoints(PointsOf(Page()[0].data()), {{-50, 50}, {0, 50}, Plus({0, 50}), Plus({50, 50})});
  // Although handled as a polyline, a curve that is not cut keeps its stored kind, since nothing
  // is written for it.
  EXPECT_EQ(Page()[1], aside);
  EXPECT_EQ(document_.writes, 1);
}

TEST_F(ClipTransformerTest, AFillIsRebuiltFromItsTransformedOutlines) {
  Bytes fill = figtest::FillOf(Polyline({{50, 50}, {150, 50}, {150, 150}, {50, 150}}));
  shared::PutU32LE(fill.data() + figures::kFillColourAt, 0x123456);
  // The outline names its four corners without repeating the first, yet the side back from (50,
  // 150) to (50, 50) is cut as well. Crossings at (100, 50) and (50, 100) give nine points, the
  // moved first corner standing at both ends.
  ASSERT_EQ(Run({fill}), 1);
  const Bytes& written = Page()[0];
  ASSERT_EQ(KindOf(written.data()), 10);
  EXPECT_EQ(shared::ReadU32LE(written.data() + figures::kFillColourAt), 0x123456u);
  ASSERT_EQ(U16(written, figures::kFillOutlineCountAt), 1);
  // The table entry is an offset from the start of the fill record, so the outline is found by
  // adding it to the record's address.
  const uint8_t* outline = written.data() + U16(written, figures::kFillTableAt);
  ExpectPoints(PointsOf(outline), {Plus({50, 50}),
                                   Plus({100, 50}),
                                   {100, 50},
                                   {150, 50},
                                   {150, 150},
                                   {50, 150},
                                   {50, 100},
                                   Plus({50, 100}),
                                   Plus({50, 50})});
}

TEST_F(ClipTransformerTest, ACompositeIsRebuiltFromItsTransformedChildrenFlattened) {
  auto group =
      Composite({figtest::Line(-50, 50, 50, 50), Circle(100, 50, 30), figtest::Point(20, 20)});
  // The text has 15 characters and its closing zero, which makes the 16 bytes read back below
  // under key 1. The block is set before Whole copies the record, or the copy would lack it.
  ASSERT_TRUE(group->SetAttachedBlock1(reinterpret_cast<const uint8_t*>("group name 16 b")));
  Bytes record = Whole(*group);
  record[0] = 6;
  ASSERT_EQ(Run({record}), 1);
  const Bytes& written = Page()[0];
  ASSERT_EQ(KindOf(written.data()), 11);
  EXPECT_EQ(written[0], 6);
  // The line gives one polyline, the circle two arcs and two connectors, and the point itself: 1 +
  // 4 + 1. The circle's parts are direct children here, not a composite within the composite.
  ASSERT_EQ(U16(written, 6), 6);
  const int kinds[] = {6, 4, 4, 1, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(KindOf(CompositeChildAt(written.data(), i)), kinds[i]) << i;
  EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(written.data(), 5) + 16), 520);
  uint8_t name[16] = {};
  EXPECT_EQ(FdmGetFigureData(Store(), written.data(), 1, name, 16), 16);
  EXPECT_EQ(name[0], 'g');
}

TEST_F(ClipTransformerTest, ASpecialFigureIsTransformedAsAPlainComposite) {
  auto special = Composite({figtest::Line(-50, 50, 50, 50)});
  Bytes parameters(8, 0);
  shared::PutU16LE(parameters.data(), 3);
  ASSERT_EQ(FdmSetFigureData(Store(), special->GetRecord(), 5, parameters.data(), 8), 1);
  special->GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ASSERT_EQ(Run({Whole(*special)}), 1);
  const Bytes& written = Page()[0];
  EXPECT_EQ(written[figures::kCompositeSubtypeAt], 0);
  // The parameter block goes together with the subtype: with key 5 left behind, a composite that
  // is now plain would still carry the special figure's data.
  EXPECT_EQ(FdmGetFigureData(Store(), written.data(), 5, nullptr, 0), 0);
  EXPECT_EQ(KindOf(CompositeChildAt(written.data(), 0)), 6);
}

// A measure line with the i32 at 10 and the first byte of its key-5 block.
Bytes MeasureLine(HFDM store, int32_t spare, uint8_t layout) {
  CCompositeFigure measure;
  for (const Bytes& child : {figtest::Line(-50, 50, 50, 50), figtest::Point(-50, 50)}) {
    EXPECT_TRUE(CCompositeFigure::AppendChildTo(store, measure.GetRecord(), child.data(), 1));
  }
  const uint8_t block[4] = {layout, 0, 0, 0};
  EXPECT_EQ(FdmSetFigureData(store, measure.GetRecord(), 5, block, 4), 1);
  uint8_t* r = measure.GetRecord();
  r[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  shared::PutI32LE(r + figures::kCompositeSpareAt, spare);
  // The returned copy ends at the length in the record's own head, because the composite and its
  // buffer go away with this function.
  return Bytes(r, r + shared::ReadU16LE(r + 4));
}

TEST_F(ClipTransformerTest, AMeasureLineKeepingItsLayoutStaysAsItWas) {
  const Bytes frozen = MeasureLine(Store(), -1, 1);
  ASSERT_EQ(Run({frozen}), 1);
  // The run succeeds, yet the figure is not listed, unlike one that merely lies outside the area
  // and is listed unchanged.
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(Page()[0], frozen);
}

TEST_F(ClipTransformerTest, IsFrozenMeasureLineTakesOverAnUnsetLayout) {
  struct Case {
    const char* what;
    Bytes record;
    bool frozen;
    uint8_t layoutAfter;
  };
  const Case cases[] = {
      {"a set layout", MeasureLine(Store(), -1, 7), true, 7},
      {"an unset layout", MeasureLine(Store(), -1, 0), false, 253},
      {"a measure line without the negative mark", MeasureLine(Store(), 0, 0), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The check can write to the record it is given: with the negative mark and layout 0 it
    // answers false and leaves 253 in the block. The case's record is const, so it works on a
    // copy.
    Bytes record = c.record;
    EXPECT_EQ(ClipTransformer::IsFrozenMeasureLine(record.data()), c.frozen);
    uint8_t block[4] = {};
    ASSERT_EQ(FdmGetFigureData(Store(), record.data(), 5, block, 4), 4);
    EXPECT_EQ(block[0], c.layoutAfter);
  }
  Bytes line = figtest::Line(0, 0, 1, 1);
  EXPECT_FALSE(ClipTransformer::IsFrozenMeasureLine(line.data()));
}

TEST_F(ClipTransformerTest, WrapInCompositePutsTheRecordUnderANewHead) {
  Bytes line = figtest::Line(10, 20, 30, 40);
  line[0] = 3;
  shared::PutU16LE(line.data() + 2, 0x6301);
  Bytes record = line;
  ASSERT_TRUE(transformer_.WrapInComposite(&record));
  // The 54 bytes are a 52-byte head and one 2-byte table entry. That entry, at 52, holds 54, the
  // offset at which the wrapped line starts.
  EXPECT_EQ(record.size(), line.size() + 54);
  EXPECT_EQ(record[0], 3);
  EXPECT_EQ(record[1], 0);
  // The line's 0x6301 becomes 0x630B: the kind changes from 1 to 11 and the higher bits are taken
  // over.
  EXPECT_EQ(U16(record, 2), 0x630B);
  EXPECT_EQ(U16(record, 4), line.size() + 54);
  EXPECT_EQ(U16(record, 6), 1);
  EXPECT_EQ(record[8], 0);
  EXPECT_EQ(I32(record, 10), -1);
  EXPECT_EQ(U16(record, 14), 0);
  EXPECT_EQ(U16(record, 52), 54);
  EXPECT_EQ(I32(record, 20), 10);  // left
  EXPECT_EQ(I32(record, 36), 20);  // width
  EXPECT_EQ(I32(record, 40), 20);  // height
  EXPECT_EQ(record[54], 255);
  // The child's first four bytes are left out of the comparison, as its byte 0 has become 255;
  // from its length field on it must equal the line.
  EXPECT_TRUE(std::equal(line.begin() + 4, line.end(), record.begin() + 58));
}

TEST_F(ClipTransformerTest, NormalizeOutlineClosesAnArcByItsChordOrThroughItsCentre) {
  // Style bit 9 (arc fill mode 2) closes the arc by its chord; clear, the
  // outline runs through the centre.
  for (uint16_t chord : {0, 0x0200}) {
    SCOPED_TRACE(chord);
    const bool pie = chord == 0;
    Bytes arc = Circle(0, 0, 100, 0, 5760);
    shared::PutU16LE(arc.data() + 6, static_cast<uint16_t>(chord | 0x0003));
    Bytes out;
    ASSERT_TRUE(transformer_.NormalizeOutline(arc.data(), &out));
    EXPECT_EQ(U16(out, 6), 0x0A03);
    const std::vector<FDMPOINT> points = PointsOf(out.data());
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points.front().x, 100);
    EXPECT_EQ(points.back().x, 100);
    // The arc runs from (100, 0) to (0, 100), and the outline ends at its start again. The point
    // before that tells the two closings apart: the arc's end (0, 100) for the chord, the centre
    // (0, 0) for the pie.
    const FDMPOINT beforeLast = points[points.size() - 2];
    EXPECT_EQ(points.front().y, 0);
    EXPECT_EQ(points.back().y, 0);
    EXPECT_EQ(beforeLast.x, 0);
    EXPECT_EQ(beforeLast.y, pie ? 0 : 100);
  }
}

TEST_F(ClipTransformerTest, CollectTargetsSkipsLockedFiguresAndOpensComposites) {
  Bytes locked = figtest::Line(1, 1, 2, 2);
  shared::PutU16LE(locked.data(), 0x0201);
  auto group = Composite({figtest::Point(5, 5), figtest::Line(6, 6, 7, 7)});
  Page() = {figtest::Line(0, 0, 50, 50), locked, Whole(*group), figtest::TextFrame(0, 0, 10, 10),
            MeasureLine(Store(), -1, 1)};
  CCompositeFigure targets;
  targets.SetDocument(&document_);
  ASSERT_EQ(transformer_.CollectTargets(kPage, {0, 1, 2, 3, 4}, &targets), 1);
  const uint8_t* r = targets.GetRecord();
  // Five figures give four targets: the first line, the group's point and line as separate
  // entries, and the measure line as one unopened composite. The locked line and the text frame
  // are left out.
  ASSERT_EQ(shared::ReadU16LE(r + 6), 4);
  const int kinds[] = {1, 0, 1, 11};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(KindOf(CompositeChildAt(r, i)), kinds[i]) << i;
}

TEST_F(ClipTransformerTest, BorderLinksRunFromTheBorderPointsToTheirMovedCopies) {
  auto targets = Composite({figtest::Line(0, 50, 50, 50), Polyline({{50, 10}, {100, 30}}),
                            figtest::Point(20, 20), Circle(100, 50, 30, 5760, 17280)});
  std::vector<FDMPOINT> points;
  ASSERT_TRUE(transformer_.CollectBorderPoints(targets->GetRecord(), kArea, &points));
  // The line gives its start on the left edge, the polyline its end on the right one, and the half
  // circle both arc ends, start first. The point inside adds nothing.
  ExpectPoints(points, {{0, 50}, {100, 30}, {100, 80}, {100, 20}});

  document_.inputPlanes = 0x0004;
  CCompositeFigure links;
  links.SetDocument(&document_);
  ASSERT_EQ(transformer_.BuildBorderLinks(targets->GetRecord(), &links, kArea), 1);
  const uint8_t* r = links.GetRecord();
  ASSERT_EQ(shared::ReadU16LE(r + 6), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* line = CompositeChildAt(r, i);
    EXPECT_EQ(KindOf(line), 1);
    EXPECT_EQ(line[0], 3);
    EXPECT_EQ(shared::ReadU16LE(line + 8), 0);
    EXPECT_EQ(shared::ReadU32LE(line + 10), 7u);
    // Both ends start on the border point, so a link has no length until MoveBorderLinks shifts
    // its second end by the offset and leaves the first in place.
    ExpectPoints({figures::ReadRecordPoint(line + 16), figures::ReadRecordPoint(line + 24)},
                 {points[i], points[i]});
  }
  // The pointer r, taken before this call, is read again afterwards, so the move has to change the
  // links' record where it is and not build a new one.
  transformer_.MoveBorderLinks(&links, kD.x, kD.y);
  for (int i = 0; i < 4; ++i) {
    const uint8_t* line = CompositeChildAt(r, i);
    ExpectPoints({figures::ReadRecordPoint(line + 16), figures::ReadRecordPoint(line + 24)},
                 {points[i], Plus(points[i])});
  }
  // Only a point strictly inside: found, but no link.
  auto inner = Composite({figtest::Point(20, 20)});
  EXPECT_TRUE(transformer_.CollectBorderPoints(inner->GetRecord(), kArea, &points));
  // The vector still held the four points from above, so being empty shows that the call clears
  // its output first.
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(transformer_.BuildBorderLinks(inner->GetRecord(), &links, kArea), 0);
}

TEST(ClipTransformerBorder, OnBorderWithAndWithoutTolerance) {
  struct Case {
    FDMPOINT p;
    int32_t tolerance;
    bool on;
  };
  // A point counts when one coordinate matches an edge, even far beyond that edge's ends, as (0,
  // 500) and (-300, 0) do. The tolerance works on both sides of the edge: with 1, x = 101 is on
  // the border, while y = 98 is two away and is not.
  const Case cases[] = {{{0, 500}, 0, true}, {{50, 100}, 0, true}, {{1, 50}, 0, false},
                        {{1, 50}, 1, true},  {{101, 50}, 1, true}, {{50, 98}, 1, false},
                        {{-300, 0}, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClipTransformer::OnBorder(c.p, kArea, c.tolerance), c.on)
        << c.p.x << "," << c.p.y << " " << c.tolerance;
  }
}

}  // namespace
