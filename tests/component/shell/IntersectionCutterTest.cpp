// Cutting a figure at its crossings, over a sited document with an active
// view: the cutting figures are the figures of the document's page that the
// active pane lets the user select.
#include <memory>
#include <vector>

#include "../geometry/CrossingRecords.h"
#include "view/EditPane.h"
#include "geometry/IntersectionCutter.h"
#include "ViewFixture.h"
#include "shared/ByteOrder.h"

namespace {

using CutterBytes = crossing::Bytes;
using CutterPairs = crossing::Pairs;

// Cuts lines, arcs, polylines, curves and children of composites where other figures of the page
// cross them, and compares the resulting records. A test appends the figure with Add, which gives
// its index, appends the figures that cross it, and calls Cut with a click point. The clicked
// piece arrives in first and the other pieces, normally as children of a composite, in second,
// where RestCount and RestChild read them. Figures stay on the page between calls, so a later Cut
// in the same test also meets those added before. CuttingFiguresTest asks for the list of cutting
// figures directly.
constexpr int kCutBoth = IntersectionCutter::kClickedPiece | IntersectionCutter::kRestPieces;

class IntersectionCutterTest : public ActiveViewTest {
 protected:
  // The base set-up has to come first because it provides the view. The active pane is asserted
  // since without one no cutting figures are found, and the tests would fail for a reason hard to
  // see.
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
    page = doc()->GetFirstPageIndex();
    ASSERT_NE(doc()->GetActiveViewPane(), nullptr);
    ASSERT_EQ(doc()->GetActiveViewPane()->GetCurrentPage(), page);
  }

  CDravDoc* doc() const { return doc_->get(); }
  // Appends a figure to the page; its index. Cases of a table each take a
  // page of their own: the cutter reads every figure of its page.
  int Add(CutterBytes record) {
    // The record is taken by value, so the caller's bytes stay as they were and can be compared
    // with the result later.
    EXPECT_EQ(doc()->AppendFigure(page, record.data()), 1);
    return doc()->GetFigureCount(page) - 1;
  }
  // A vertical line 200 long through (x, y).
  int AddPost(int32_t x, int32_t y = 0) { return Add(crossing::Line({x, y - 100}, {x, y + 100})); }

  // own is the index of the figure being cut, which keeps it from cutting itself. child is -1 for
  // the whole figure, or the position of a child in a composite. A new cutter is made for each
  // call; first and second are reused, and the tests rely on a piece that was not asked for coming
  // back empty.
  bool Cut(const CutterBytes& record, int own, FDMPOINT point, int mode = kCutBoth, int child = -1,
           int option = 0) {
    IntersectionCutter cutter(doc(), page, own);
    return cutter.Cut(record.data(), child, &first, &second, point, mode, option);
  }
  CutterBytes RestChild(int i) const {
    // Copies the child out of second, so the copy stays valid when the next Cut replaces that
    // buffer. i must be below RestCount().
    const uint8_t* child = CompositeChildAt(second.data(), i);
    return CutterBytes(child, child + figures::RecordByteSize(doc()->GetStore(), child));
  }
  // Only meaningful while second holds a composite. An uncut polyline asked for with kRestPieces
  // alone comes back as a plain record, where these bytes are something else.
  int RestCount() const { return shared::ReadU16LE(second.data() + figures::kCompositeCountAt); }

  int page = 0;
  std::vector<uint8_t> first, second;
};

CutterPairs CutLineEnds(const CutterBytes& line) {
  // A line record keeps its two points at bytes 16 and 24, each as two 32-bit coordinates.
  const FDMPOINT p = crossing::PointAt(line, 16), q = crossing::PointAt(line, 24);
  return {{p.x, p.y}, {q.x, q.y}};
}

CutterPairs CutListPoints(const CutterBytes& record) {
  CutterPairs points;
  // The count is a 16-bit value at byte 16 and the points follow from byte 18, 8 bytes each, so
  // the third point starts at 34.
  for (int i = 0; i < shared::ReadU16LE(record.data() + 16); ++i) {
    const FDMPOINT p = crossing::PointAt(record, 18 + 8 * i);
    points.emplace_back(p.x, p.y);
  }
  return points;
}

uint16_t CutStyle(const CutterBytes& r) { return shared::ReadU16LE(r.data() + figures::kStyleAt); }
shared::FigureKind CutKind(const CutterBytes& r) { return figures::RecordKindOf(r.data()); }

TEST_F(IntersectionCutterTest, CrossingsWithin20OfAnEndDoNotCutALine) {
  struct Case {
    int32_t x;
    bool cuts;
  } cases[] = {{15, false}, {19, false}, {20, true}, {981, false}, {980, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ++page;
    const CutterBytes line = crossing::Line({0, 0}, {1000, 0});
    const int own = Add(line);
    AddPost(c.x);
    // Cut succeeds even when no crossing counts; the whole line is then the clicked piece and the
    // composite of the rest is empty.
    ASSERT_TRUE(Cut(line, own, {500, 0}));
    ASSERT_EQ(CutKind(second), shared::FigureKind::Composite);
    if (c.cuts) {
      EXPECT_NE(first, line);
      EXPECT_EQ(RestCount(), 1);
    } else {
      EXPECT_EQ(first, line);
      EXPECT_EQ(RestCount(), 0);
    }
  }
}

TEST_F(IntersectionCutterTest, TwoCrossingsOnOneSideCutAtTheNearer) {
  const CutterBytes line = crossing::Line({0, 0}, {1000, 0});
  const int own = Add(line);
  AddPost(200);
  AddPost(400);
  // Both crossings lie before the click at 700, so the one at 400 bounds the clicked piece. The
  // one at 200 is ignored and the rest stays a single line.
  ASSERT_TRUE(Cut(line, own, {700, 3}));
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{400, 0}, {1000, 0}}));
  ASSERT_EQ(RestCount(), 1);
  EXPECT_EQ(CutLineEnds(RestChild(0)), (CutterPairs{{0, 0}, {400, 0}}));
}

TEST_F(IntersectionCutterTest, TheMiddlePieceLosesTheArrowheadsTheOuterPiecesKeepTheirs) {
  // Vertex type 1 at the first point, 2 at the second.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    ++page;
    const FDMPOINT p = reversed ? FDMPOINT{1000, 0} : FDMPOINT{0, 0};
    const FDMPOINT q = reversed ? FDMPOINT{0, 0} : FDMPOINT{1000, 0};
    // The type of the first point sits in the style from bit 8 and that of the second from bit 10,
    // so 1 gives 0x0100 and 2 gives 0x0800. The 0x0002 is unrelated to the ends and must stay on
    // each piece.
    const CutterBytes line = crossing::Line(p, q, 0x0100 | 0x0800 | 0x0002);
    const int own = Add(line);
    AddPost(300);
    AddPost(700);
    ASSERT_TRUE(Cut(line, own, {500, -2}));
    // The pieces keep the direction of the line, not the order of x. Reversed, the line runs from
    // 1000 to 0, so the crossing at 700 is the one nearer its first point.
    const FDMPOINT nearP = reversed ? FDMPOINT{700, 0} : FDMPOINT{300, 0};
    const FDMPOINT nearQ = reversed ? FDMPOINT{300, 0} : FDMPOINT{700, 0};
    EXPECT_EQ(CutLineEnds(first), (CutterPairs{{nearP.x, nearP.y}, {nearQ.x, nearQ.y}}));
    EXPECT_EQ(CutStyle(first), 0x0002);
    ASSERT_EQ(RestCount(), 2);
    EXPECT_EQ(CutLineEnds(RestChild(0)), (CutterPairs{{p.x, p.y}, {nearP.x, nearP.y}}));
    // An outer piece keeps the type at its original end and gets none at the crossing.
    EXPECT_EQ(CutStyle(RestChild(0)), 0x0100 | 0x0002);
    EXPECT_EQ(CutLineEnds(RestChild(1)), (CutterPairs{{nearQ.x, nearQ.y}, {q.x, q.y}}));
    EXPECT_EQ(CutStyle(RestChild(1)), 0x0800 | 0x0002);
  }
}

TEST_F(IntersectionCutterTest, TheModeChoosesThePiecesAndTheRestTakesTheFiguresPlane) {
  const CutterBytes line = crossing::Line({0, 0}, {1000, 0}, 0, 4);
  const int own = Add(line);
  AddPost(300);
  AddPost(700);
  ASSERT_TRUE(Cut(line, own, {500, 0}, IntersectionCutter::kClickedPiece));
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{300, 0}, {700, 0}}));
  EXPECT_TRUE(second.empty());
  ASSERT_TRUE(Cut(line, own, {500, 0}, IntersectionCutter::kRestPieces));
  // The first piece of the call before is gone, so a piece that is not asked for is cleared rather
  // than left over.
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(RestCount(), 2);
  // Only the composite carries plane 4 of the cut line; its children have 255 instead.
  EXPECT_EQ(second[figures::kPlaneAt], 4);
  EXPECT_EQ(RestChild(0)[figures::kPlaneAt], 255);
}

// Lines from the origin to end, cut where posts cross them at 3/10 and 7/10
// of the way, clicked at (end.x / 2, end.y 85 / 100): between the crossings
// on x, beyond both on y.
TEST_F(IntersectionCutterTest, SteepLinesAreMeasuredAlongY) {
  struct Case {
    FDMPOINT end;
    bool alongY;
  } cases[] = {{{1000, 990}, false},   {{1000, 1000}, true},   {{-1000, 1010}, true},
               {{-1000, 1000}, false}, {{-1000, -1000}, true}, {{1000, -1000}, false},
               {{1000, -1010}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end.x * 10000 + c.end.y);
    ++page;
    const CutterBytes line = crossing::Line({0, 0}, c.end);
    const int own = Add(line);
    // For the end (1000, 990) the crossings are (300, 297) and (700, 693).
    const FDMPOINT c1{c.end.x * 3 / 10, c.end.y * 3 / 10}, c2{c.end.x * 7 / 10, c.end.y * 7 / 10};
    for (const FDMPOINT at : {c1, c2}) {
      // A short line across the cut line at right angles.
      const FDMPOINT d{-c.end.y / 10, c.end.x / 10};
      Add(crossing::Line({at.x - d.x, at.y - d.y}, {at.x + d.x, at.y + d.y}));
    }
    // For (1000, 990) the click is (500, 841). Its x lies between 300 and 700 but its y lies
    // beyond 693, so the piece that comes back tells which axis was used.
    ASSERT_TRUE(Cut(line, own, {c.end.x / 2, c.end.y * 85 / 100}));
    const CutterPairs expected = c.alongY ? CutterPairs{{c2.x, c2.y}, {c.end.x, c.end.y}}
                                          : CutterPairs{{c1.x, c1.y}, {c2.x, c2.y}};
    EXPECT_EQ(CutLineEnds(first), expected);
  }
}

TEST_F(IntersectionCutterTest, ALineWithoutCuttingFiguresIsNotCut) {
  const CutterBytes line = crossing::Line({0, 0}, {1000, 0});
  const int own = Add(line);
  // Its bounds do not meet the line, so there is no cutting figure at all. For a line that makes
  // Cut fail, unlike a polyline, which then comes back whole.
  Add(crossing::Line({5000, 5000}, {6000, 6000}));
  EXPECT_FALSE(Cut(line, own, {500, 0}));
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
}

TEST_F(IntersectionCutterTest, ACircleIsNotCutByAConcentricCircleOfItsRadius) {
  const CutterBytes circle = crossing::Ellipse({0, 0}, 1000, 1000);
  const int own = Add(circle);
  // The bounds meet, so this circle does count as a cutting figure, but it yields no crossing; Cut
  // succeeds and returns the whole circle.
  Add(crossing::Ellipse({0, 0}, 1000, 1000));
  ASSERT_TRUE(Cut(circle, own, {0, 1000}));
  EXPECT_EQ(first, circle);
  EXPECT_EQ(RestCount(), 0);
  // Crossed by a line through its centre it falls in two halves.
  Add(crossing::Line({-1500, 0}, {1500, 0}));
  ASSERT_TRUE(Cut(circle, own, {0, 1000}));
  // A full turn is 23040, that is 64 steps to a degree, so the half with the click at (0, 1000)
  // runs from 0 to 11520.
  EXPECT_EQ(shared::ReadU16LE(first.data() + figures::kArcStartAt), 0);
  EXPECT_EQ(shared::ReadU16LE(first.data() + figures::kArcEndAt), 11520);
  ASSERT_EQ(RestCount(), 1);
  EXPECT_EQ(shared::ReadU16LE(RestChild(0).data() + figures::kArcStartAt), 11520);
  EXPECT_EQ(shared::ReadU16LE(RestChild(0).data() + figures::kArcEndAt), 23040);
}

TEST_F(IntersectionCutterTest, AnArcIsCutBetweenTheCrossingsAroundTheClick) {
  // Three quarters of a circle from angle 0 to 17280, crossed at its ends
  // and at 5760 and 11520 by the axes.
  const CutterBytes arc = crossing::Ellipse({0, 0}, 1000, 1000, 0, 17280);
  const int own = Add(arc);
  Add(crossing::Line({-1500, 0}, {1500, 0}));
  Add(crossing::Line({0, -1500}, {0, 1500}));
  struct Case {
    FDMPOINT click;
    int clickedFrom, clickedTo;
    std::vector<std::pair<int, int>> rest;
  } cases[] = {{{707, 707}, 0, 5760, {{5760, 17280}}},
               {{-707, 707}, 5760, 11520, {{0, 5760}, {11520, 17280}}},
               {{-707, -707}, 11520, 17280, {{0, 11520}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clickedFrom);
    // The crossings at 0 and 17280 are the arc's own ends and cut nothing. A click in the first
    // quarter is bounded by 5760 alone, so the rest runs on over 11520 in one piece; only the
    // middle click leaves two.
    ASSERT_TRUE(Cut(arc, own, c.click));
    EXPECT_EQ(shared::ReadU16LE(first.data() + figures::kArcStartAt), c.clickedFrom);
    EXPECT_EQ(shared::ReadU16LE(first.data() + figures::kArcEndAt), c.clickedTo);
    ASSERT_EQ(RestCount(), static_cast<int>(c.rest.size()));
    for (size_t i = 0; i < c.rest.size(); ++i) {
      const CutterBytes piece = RestChild(static_cast<int>(i));
      EXPECT_EQ(shared::ReadU16LE(piece.data() + figures::kArcStartAt), c.rest[i].first);
      EXPECT_EQ(shared::ReadU16LE(piece.data() + figures::kArcEndAt), c.rest[i].second);
    }
  }
}

TEST_F(IntersectionCutterTest, CrossingsJustBeyondAnArcsEndDoNotCutIt) {
  // A quarter circle from angle 0 to 5760, crossed at 2880 and, within the
  // search's tolerance, at (-3, 999), about 5771, just past its end.
  const CutterBytes arc = crossing::Ellipse({0, 0}, 1000, 1000, 0, 5760);
  const int own = Add(arc);
  Add(crossing::Line({0, 0}, {1500, 1500}));
  Add(crossing::Line({-20, 983}, {20, 1023}));
  // The click lies at about 60 degrees, or 3840, beyond the crossing at 45 degrees, or 2880. The
  // clicked piece therefore runs from 2880 to the arc's own end at 5760, not to 5771.
  ASSERT_TRUE(Cut(arc, own, {500, 866}));
  EXPECT_EQ(shared::ReadU16LE(first.data() + figures::kArcStartAt), 2880);
  EXPECT_EQ(shared::ReadU16LE(first.data() + figures::kArcEndAt), 5760);
  ASSERT_EQ(RestCount(), 1);
  EXPECT_EQ(shared::ReadU16LE(RestChild(0).data() + figures::kArcStartAt), 0);
  EXPECT_EQ(shared::ReadU16LE(RestChild(0).data() + figures::kArcEndAt), 2880);
}

TEST_F(IntersectionCutterTest, APolylineIsCutAtItsClickedSegment) {
  // Vertex types 1, 0, 2 in an array.
  const CutterBytes polyline =
      crossing::Polyline({{0, 0}, {1000, 0}, {1000, 1000}}, 0x0001, {1, 0, 2});
  const int own = Add(polyline);
  AddPost(700);
  ASSERT_TRUE(Cut(polyline, own, {300, 4}));
  // From the first point, with its type, to the crossing.
  ASSERT_EQ(CutKind(first), shared::FigureKind::Line);
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{0, 0}, {700, 0}}));
  // A single segment comes back as a line, which has no type array, so type 1 of the first point
  // moves into the style as 0x0100.
  EXPECT_EQ(CutStyle(first), 0x0100 | 0x0001);
  ASSERT_EQ(RestCount(), 1);
  const CutterBytes rest = RestChild(0);
  ASSERT_EQ(CutKind(rest), shared::FigureKind::Polyline);
  EXPECT_EQ(CutListPoints(rest), (CutterPairs{{700, 0}, {1000, 0}, {1000, 1000}}));
  ASSERT_NE(CutStyle(rest) & figures::kStyleVertexArray, 0);
  // The types follow the points: 18 + 3 * 8 = 42. The first belongs to the new point at the
  // crossing and is 0, the other two are copied from the polyline.
  EXPECT_EQ(rest[42], 0);
  EXPECT_EQ(rest[43], 0);
  EXPECT_EQ(rest[44], 2);

  // Between two crossings: a line between them, the ends as lines or
  // polylines.
  AddPost(300);
  // The post at 700 is still on the page, so the click at 500 now lies between two crossings.
  ASSERT_TRUE(Cut(polyline, own, {500, 4}));
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{300, 0}, {700, 0}}));
  EXPECT_EQ(CutStyle(first), 0x0001);
  ASSERT_EQ(RestCount(), 2);
  EXPECT_EQ(CutKind(RestChild(0)), shared::FigureKind::Line);
  EXPECT_EQ(CutLineEnds(RestChild(0)), (CutterPairs{{0, 0}, {300, 0}}));
  EXPECT_EQ(CutStyle(RestChild(0)), 0x0100 | 0x0001);
  EXPECT_EQ(CutListPoints(RestChild(1)), (CutterPairs{{700, 0}, {1000, 0}, {1000, 1000}}));
}

TEST_F(IntersectionCutterTest, AClosedPolylineLeavesOneRestPieceRoundFromTheClickedPiece) {
  const CutterBytes square =
      crossing::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0x0400);
  const int own = Add(square);
  AddPost(300);
  AddPost(700);
  ASSERT_TRUE(Cut(square, own, {500, 4}));
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{300, 0}, {700, 0}}));
  ASSERT_EQ(RestCount(), 1);
  const CutterBytes rest = RestChild(0);
  // The rest starts at the crossing behind the clicked piece and runs through the point where the
  // list ends and begins again, so (0, 0), twice in the square, appears only once.
  EXPECT_EQ(CutListPoints(rest),
            (CutterPairs{{700, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {300, 0}}));
  // Both ends of the rest are crossings, so the 0x0400 of the square's style is not carried over.
  EXPECT_EQ(CutStyle(rest) & 0x0C00, 0);
}

TEST_F(IntersectionCutterTest, APolylineWithoutCuttingFiguresComesBackWhole) {
  const CutterBytes polyline = crossing::Polyline({{0, 0}, {1000, 0}, {1000, 1000}});
  const int own = Add(polyline);
  ASSERT_TRUE(Cut(polyline, own, {500, 0}));
  EXPECT_EQ(first, polyline);
  EXPECT_EQ(RestCount(), 0);
  // Asked for the rest only, the uncut polyline comes back there as it is.
  ASSERT_TRUE(Cut(polyline, own, {500, 0}, IntersectionCutter::kRestPieces));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, polyline);
  // A cutting figure whose bounds meet the clicked segment but which misses
  // it: the segment is the clicked piece, the parts before and after it the
  // rest.
  Add(crossing::Line({950, 100}, {1150, -100}));
  // The added line follows x + y = 1050, so it passes y = 0 at x = 1050, beyond the segment's end.
  // It does cross the second segment at (1000, 50), but only the clicked segment is cut, so the
  // rest stays one line.
  ASSERT_TRUE(Cut(polyline, own, {500, 0}));
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{0, 0}, {1000, 0}}));
  ASSERT_EQ(RestCount(), 1);
  EXPECT_EQ(CutLineEnds(RestChild(0)), (CutterPairs{{1000, 0}, {1000, 1000}}));
}

TEST_F(IntersectionCutterTest, AnOpenCurveIsCutAtTheCrossingsAroundTheClick) {
  const CutterBytes curve = crossing::Bezier({{0, 0}, {1000, 0}}, {}, 0x0100 | 0x0800);
  const int own = Add(curve);
  AddPost(300);
  AddPost(700);
  ASSERT_TRUE(Cut(curve, own, {500, 0}));
  EXPECT_EQ(CutListPoints(first), (CutterPairs{{300, 0}, {700, 0}}));
  // Both ends of the middle piece are crossings, so neither end type remains; the outer pieces
  // below keep one each.
  EXPECT_EQ(CutStyle(first) & 0x0F00, 0);
  ASSERT_EQ(RestCount(), 2);
  EXPECT_EQ(CutListPoints(RestChild(0)), (CutterPairs{{0, 0}, {300, 0}}));
  EXPECT_EQ(CutStyle(RestChild(0)) & 0x0F00, 0x0100);
  EXPECT_EQ(CutListPoints(RestChild(1)), (CutterPairs{{700, 0}, {1000, 0}}));
  EXPECT_EQ(CutStyle(RestChild(1)) & 0x0F00, 0x0800);
  // Beyond both crossings only the nearer cuts.
  ASSERT_TRUE(Cut(curve, own, {850, 0}));
  EXPECT_EQ(CutListPoints(first), (CutterPairs{{700, 0}, {1000, 0}}));
  // The crossing at 300 is not used for this click, so the rest runs from 0 to 700 undivided.
  ASSERT_EQ(RestCount(), 1);
  EXPECT_EQ(CutListPoints(RestChild(0)), (CutterPairs{{0, 0}, {700, 0}}));
}

TEST_F(IntersectionCutterTest, AClosedCurveCrossedTwiceIsCutRoundThroughTheClick) {
  const CutterBytes loop = crossing::Bezier({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
  // The curve counts as closed because its last point equals its first; the cut pieces must lose
  // this flag.
  ASSERT_NE(CutStyle(loop) & figures::kBezierClosed, 0);
  const int own = Add(loop);
  // A post reaches only from y = -100 to 100, so each crosses the loop once, on the side along y =
  // 0.
  AddPost(300);
  AddPost(700);
  ASSERT_TRUE(Cut(loop, own, {500, 0}));
  // The click itself becomes a point of the clicked piece, which an open curve does not show.
  EXPECT_EQ(CutListPoints(first), (CutterPairs{{300, 0}, {500, 0}, {700, 0}}));
  EXPECT_EQ(CutStyle(first) & figures::kBezierClosed, 0);
  ASSERT_EQ(RestCount(), 1);
  const CutterBytes rest = RestChild(0);
  EXPECT_EQ(CutListPoints(rest),
            (CutterPairs{{700, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {300, 0}}));
  EXPECT_EQ(CutStyle(rest) & figures::kBezierClosed, 0);
  // Crossed once it is not cut.
  doc()->DeleteFigure(page, 2);
  // The loop has index 0 and the posts 1 and 2, so deleting figure 2 leaves only the crossing at
  // 300.
  ASSERT_TRUE(Cut(loop, own, {500, 0}));
  EXPECT_EQ(first, loop);
  EXPECT_EQ(RestCount(), 0);
}

TEST_F(IntersectionCutterTest, ACompositeChildIsCutInsideItsComposite) {
  // Only the middle child lies within reach of the posts; the lines at y = 500 and 900 are there
  // to show that their places are kept.
  CutterBytes group =
      crossing::Composite(doc()->GetStore(),
                          {crossing::Line({0, 500}, {1000, 500}), crossing::Line({0, 0}, {1000, 0}),
                           crossing::Line({0, 900}, {100, 900})},
                          3);
  const int own = Add(group);
  AddPost(300);
  AddPost(700);
  // The command passes the record with the store's mark as it read it.
  shared::PutU16LE(group.data(), static_cast<uint16_t>(shared::ReadU16LE(group.data()) |
                                                       figures::kFlagStoreMark));
  ASSERT_TRUE(Cut(group, own, {500, 0}, kCutBoth, 1));
  EXPECT_EQ(CutLineEnds(first), (CutterPairs{{300, 0}, {700, 0}}));
  // Both results stand in for the composite, so each takes its plane 3 and the store mark set on
  // the passed record.
  EXPECT_EQ(first[figures::kPlaneAt], 3);
  EXPECT_NE(shared::ReadU16LE(first.data()) & figures::kFlagStoreMark, 0);
  EXPECT_EQ(second[figures::kPlaneAt], 3);
  EXPECT_NE(shared::ReadU16LE(second.data()) & figures::kFlagStoreMark, 0);
  // Two untouched children and the two outer pieces, which take the place of the cut child, so the
  // order of the composite is kept.
  ASSERT_EQ(RestCount(), 4);
  EXPECT_EQ(CutLineEnds(RestChild(0)), (CutterPairs{{0, 500}, {1000, 500}}));
  EXPECT_EQ(CutLineEnds(RestChild(1)), (CutterPairs{{0, 0}, {300, 0}}));
  EXPECT_EQ(CutLineEnds(RestChild(2)), (CutterPairs{{700, 0}, {1000, 0}}));
  EXPECT_EQ(CutLineEnds(RestChild(3)), (CutterPairs{{0, 900}, {100, 900}}));
  // Children are numbered from 0, so 3 is one past the last child and the cut is refused.
  EXPECT_FALSE(Cut(group, own, {500, 0}, kCutBoth, 3));
}

TEST_F(IntersectionCutterTest, ACurveChildIsCutByItsCompositesOtherChildren) {
  // The composite's own posts cut its curve; the curve does not cut itself.
  const CutterBytes group =
      crossing::Composite(doc()->GetStore(), {crossing::Line({300, -100}, {300, 100}),
                                              crossing::Bezier({{0, 0}, {1000, 0}}),
                                              crossing::Line({700, -100}, {700, 100})});
  const int own = Add(group);
  // own leaves the whole composite out of the page's figures, and nothing else is on the page, so
  // the crossings come from the children beside the curve.
  ASSERT_TRUE(Cut(group, own, {500, 0}, kCutBoth, 1));
  EXPECT_EQ(CutListPoints(first), (CutterPairs{{300, 0}, {700, 0}}));
  // The two posts stay as children 0 and 3, with the outer pieces of the curve between them.
  ASSERT_EQ(RestCount(), 4);
  EXPECT_EQ(CutListPoints(RestChild(1)), (CutterPairs{{0, 0}, {300, 0}}));
  EXPECT_EQ(CutListPoints(RestChild(2)), (CutterPairs{{700, 0}, {1000, 0}}));
}

class CuttingFiguresTest : public IntersectionCutterTest {
 protected:
  std::vector<int> Find(const CutterBytes& record, bool reverse = false, int* count = nullptr) {
    // With -1 as the own index no figure of the page is left out.
    IntersectionCutter cutter(doc(), page, -1);
    std::vector<int> indices;
    const int n = cutter.FindCuttingFigures(record.data(), &indices, reverse);
    if (count) *count = n;
    EXPECT_EQ(n, static_cast<int>(indices.size()));
    return indices;
  }
  // Never appended to the page, so the expected indices start with the first figure a test adds.
  const CutterBytes line = crossing::Line({0, 0}, {1000, 0});
};

TEST_F(CuttingFiguresTest, FiguresOfSelectablePlanesWhoseBoundsMeetTheFigure) {
  Add(crossing::Line({100, -50}, {100, 50}, 0, 1));
  Add(crossing::Line({200, -50}, {200, 50}, 0, 2));
  Add(crossing::Line({300, -50}, {300, 50}, 0, 3));
  Add(crossing::Line({5000, -50}, {5000, 50}, 0, 1));
  Add(crossing::Line({400, -50}, {400, 50}, 0, 255));
  // Index 3 is left out because its bounds are far away at x = 5000, index 4 although it crosses
  // the line, because its plane is 255.
  EXPECT_EQ(Find(line), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Find(line, true), (std::vector<int>{2, 1, 0}));
  // Planes A and C selectable.
  doc()->GetActiveViewPane()->ApplyPagePlaneSettings(1, 0xFFFF, 0x0005, 255);
  // The mask 0x0005 has bits 0 and 2 set, which stand for planes 1 and 3, the planes of figures 0
  // and 2.
  EXPECT_EQ(Find(line), (std::vector<int>{0, 2}));
  // The figure's own index is left out.
  IntersectionCutter cutter(doc(), page, 2);
  std::vector<int> indices;
  EXPECT_EQ(cutter.FindCuttingFigures(line.data(), &indices, false), 1);
  EXPECT_EQ(indices, std::vector<int>{0});
}

TEST_F(CuttingFiguresTest, NoneWithoutAnActivePane) {
  Add(crossing::Line({100, -50}, {100, 50}));
  doc()->SetActiveView(nullptr);
  // Starts at -1 so that the 0 below must have come from the call.
  int count = -1;
  EXPECT_TRUE(Find(line, false, &count).empty());
  EXPECT_EQ(count, 0);
}

}  // namespace
