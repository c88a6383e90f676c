// The corner command as the corner modes run it: one corner of the
// selected polyline chamfered, rounded, resized or made sharp again, each
// run one undoable step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EditCommandFixture.h"
#include "RecordBuilders.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/CornerCommand.h"
#include "edit/CornerGeometry.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"

namespace {

using edittest::Bytes;

// These codes are compared with the value RunCorner and RunWhole return, where 0 means that no
// error was raised. kCommandFailed is the broadest of them: it answers an open end given as the
// corner, a special figure of kind 5, a composite without a selected child, and a figure that is
// no rectangle outside the general mode.
constexpr uint32_t kSizeTooLarge = 0x2020C2D;
constexpr uint32_t kPolylineFull = 0x2020BB0;
constexpr uint32_t kMoreThanOne = 0x2020B35;
constexpr uint32_t kCommandFailed = 0x2020BC2;

// The right angle of the examples: the vertex at the origin, its sides
// along the axes.
const std::vector<FDMPOINT> kRightAngle = {{1000, 0}, {0, 0}, {0, 1000}};

// Turns points into pairs of integers, which gtest can compare and print as whole lists without
// needing anything from FDMPOINT. Both sides of a comparison go through it, so the order of the
// points counts as well as their values.
std::vector<std::pair<int32_t, int32_t>> XYs(const std::vector<FDMPOINT>& points) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const FDMPOINT& p : points) out.emplace_back(p.x, p.y);
  return out;
}

// Fills the corner from the vertex and its two neighbours in the list, side1 from the one before
// and side2 from the one after. The indexes are not checked, so vertex must lie between 1 and size
// - 2; the first vertex of a closed polyline needs its sides set by hand. The fields for an
// existing corner keep their defaults.
CornerParameters VertexCorner(int16_t kind, const std::vector<FDMPOINT>& points, int vertex) {
  CornerParameters p;
  p.kind = kind;
  p.corner = points[static_cast<size_t>(vertex)];
  p.side1 = points[static_cast<size_t>(vertex - 1)];
  p.side2 = points[static_cast<size_t>(vertex + 1)];
  p.vertex = vertex;
  return p;
}

// Fixture for a page that holds one selected figure. DrawSelected sets the page up and remembers
// it, RunCorner changes it, and the tests compare the page with the remembered records after a
// refusal or an undo.
class CornerCommandTest : public edittest::EditCommandTest {
 protected:
  // Runs the command on the current selection as the corner mode does;
  // the error the run raised, 0 when none.
  uint32_t RunCorner(const CornerParameters& parameters, int32_t size) {
    // ExecuteCommand works on the current selection, so no target is set here; the tests that call
    // Run directly must call SetTarget first. The size is a by-value parameter, so a write through
    // the pointer would not reach the caller.
    return seltest::RaisedCode([&] {
      CCornerCommand command(doc);
      command.SetCorner(parameters);
      selection->ExecuteCommand(command, &size);
    });
  }
  // Draws the polyline, selects it and keeps the page as it was.
  void DrawSelected(const Bytes& record) {
    // Clearing first lets the loops call this once per case: the new figure has index 0 each time,
    // which SelectCurrent and RecordAt(0) rely on. The history counts checked later also need
    // drawing to leave no undo steps behind, so that a count of 1 is the corner run alone.
    ClearPage();
    Append(record);
    SelectCurrent({0});
    // Read back from the page and not copied from the argument, so that the later comparisons are
    // with the record as the document stores it.
    before = PageRecords(page);
  }
  // The page's records just before the command; a refused run and an undone run must both give
  // exactly these bytes.
  std::vector<Bytes> before;
};

// With size 100 each new point lies 100 from the vertex along its side: (100, 0) toward side1 and
// (0, 100) toward side2. The point on side1 must come first because side1 is the earlier
// neighbour; the other order would make the outline cross itself.
TEST_F(CornerCommandTest, AChamferOfARightAngleReplacesTheVertexByTwoPointsInOrder) {
  DrawSelected(seltest::Polyline(kRightAngle));
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1), 100), 0u);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(XYs(figtest::PointsOf(RecordAt(0).data())),
            XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}}));
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// The usable part of a side of 1000 runs from its seventh point (142) to
// its end: 858.
TEST_F(CornerCommandTest, SizesPastTheUsablePartOfASideAreRefused) {
  // The limit is inclusive: 1000 - 142 = 858 passes and 859 is the first size refused. For the
  // rounding the tangent distance is radius / tan 45 degrees, so 850 fits the same 858 and 900
  // does not.
  const struct {
    int16_t kind;
    int32_t size;
    uint32_t code;
  } cases[] = {
      {CornerParameters::kChamfer, 858, 0},
      {CornerParameters::kChamfer, 859, kSizeTooLarge},
      {CornerParameters::kChamfer, 900, kSizeTooLarge},
      // A right angle's tangent distance equals the radius.
      {CornerParameters::kRound, 850, 0},
      {CornerParameters::kRound, 900, kSizeTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.size);
    DrawSelected(seltest::Polyline(kRightAngle));
    EXPECT_EQ(RunCorner(VertexCorner(c.kind, kRightAngle, 1), c.size), c.code);
    // A refusal must leave the record byte for byte as it was, and an accepted size must really
    // change it; without the second check a command that silently did nothing would pass the cases
    // with code 0.
    if (c.code != 0) {
      EXPECT_EQ(PageRecords(page), before);
    } else {
      EXPECT_NE(PageRecords(page), before);
    }
  }
}

TEST_F(CornerCommandTest, AnExistingChamferIsResizedOrMadeSharpAgain) {
  // A chamfer already in the figure, with its two points at indexes 1 and 2. The corner itself is
  // no longer in the list, so the parameters have to supply the point where the sides would meet.
  const std::vector<FDMPOINT> chamfered = {{1000, 0}, {100, 0}, {0, 100}, {0, 1000}};
  // The new size is measured from the sharp corner and not from the present chamfer points: 200
  // gives (200, 0) and (0, 200), not points 200 beyond the old ones. Size 0 merges the two points
  // into the corner, so four points become three.
  const struct {
    int32_t size;
    std::vector<FDMPOINT> result;
  } cases[] = {
      {0, {{1000, 0}, {0, 0}, {0, 1000}}},
      {200, {{1000, 0}, {200, 0}, {0, 200}, {0, 1000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    DrawSelected(seltest::Polyline(chamfered));
    // Here corner is the meeting point (0, 0), and side1 and side2 are the far ends of the sides,
    // not the chamfer's own points. second is 2, the index of (0, 100) in the list.
    CornerParameters p;
    p.kind = CornerParameters::kChamfer;
    p.existing = 1;
    p.corner = {0, 0};
    p.side1 = {1000, 0};
    p.side2 = {0, 1000};
    p.second = 2;
    ASSERT_EQ(RunCorner(p, c.size), 0u);
    EXPECT_EQ(XYs(figtest::PointsOf(RecordAt(0).data())), XYs(c.result));
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(CornerCommandTest, AClosedPolylineChamferedAtItsFirstVertexStaysClosed) {
  // The closing point repeats the first one, so the corner at (0, 0) is in the list twice, at
  // indexes 0 and 4.
  const std::vector<FDMPOINT> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  DrawSelected(seltest::Polyline(square, 1));
  // Set by hand because the neighbour before vertex 0 is (0, 1000) at index 3, across the closure;
  // VertexCorner would read in front of the list.
  CornerParameters p;
  p.kind = CornerParameters::kChamfer;
  p.corner = {0, 0};
  p.side1 = {0, 1000};
  p.side2 = {1000, 0};
  p.vertex = 0;
  ASSERT_EQ(RunCorner(p, 100), 0u);
  // Both copies of the corner have to change. The first becomes (0, 100) and (100, 0), and the
  // last becomes (0, 100) again, so that the list still ends on its first point. Five points
  // become six, and the unchanged style word keeps the closure.
  const Bytes r = RecordAt(0);
  EXPECT_EQ(XYs(figtest::PointsOf(r.data())),
            XYs({{0, 100}, {100, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 100}}));
  EXPECT_EQ(figtest::U16(r, figures::kStyleAt), figtest::U16(before[0], figures::kStyleAt));
}

TEST_F(CornerCommandTest, APolylineOf250PointsCannotTakeTheChamfer) {
  // The filler points run on along the second side from (0, 1030), so the corner at index 1 and
  // its two sides of 1000 stay valid for size 100. Only the number of points can cause the
  // refusal.
  std::vector<FDMPOINT> points = kRightAngle;
  while (points.size() < 250)
    points.push_back({0, 1000 + 10 * static_cast<int32_t>(points.size())});
  DrawSelected(seltest::Polyline(points));
  EXPECT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, points, 1), 100), kPolylineFull);
  EXPECT_EQ(PageRecords(page), before);
  // A chamfer replaces one point by two. From 249 points it reaches 250, which is accepted, while
  // from 250 it would need 251.
  points.pop_back();
  DrawSelected(seltest::Polyline(points));
  EXPECT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, points, 1), 100), 0u);
}

// The tangent points lie 100 from the vertex, where the first piece ends and the second begins.
// The arc stands between the pieces in the composite, following the run of the outline.
TEST_F(CornerCommandTest, ARoundingMakesTwoPiecesAndAQuarterArcInOneComposite) {
  DrawSelected(seltest::Polyline(kRightAngle));
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kRound, kRightAngle, 1), 100), 0u);
  ASSERT_EQ(Count(), 1);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  ASSERT_EQ(figtest::U16(r, figures::kCompositeCountAt), 3);
  const uint8_t* first = CompositeChildAt(r.data(), 0);
  const uint8_t* arc = CompositeChildAt(r.data(), 1);
  const uint8_t* second = CompositeChildAt(r.data(), 2);
  ASSERT_EQ(figures::RecordKindOf(first), shared::FigureKind::Polyline);
  ASSERT_EQ(figures::RecordKindOf(arc), shared::FigureKind::Circle);
  ASSERT_EQ(figures::RecordKindOf(second), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(figtest::PointsOf(first)), XYs({{1000, 0}, {100, 0}}));
  EXPECT_EQ(XYs(figtest::PointsOf(second)), XYs({{0, 100}, {0, 1000}}));
  // The centre is at (100, 100), one radius from each side. The two values behind it are the
  // horizontal and the vertical radius, equal for a circular arc.
  EXPECT_EQ(shared::ReadI32LE(arc + 16), 100);
  EXPECT_EQ(shared::ReadI32LE(arc + 20), 100);
  EXPECT_EQ(shared::ReadI16LE(arc + 24), 100);
  EXPECT_EQ(shared::ReadI16LE(arc + 26), 100);
  const int start = shared::ReadU16LE(arc + figures::kArcStartAt);
  const int end = shared::ReadU16LE(arc + figures::kArcEndAt);
  // Angles count 64 to the degree here, so 90 degrees are 90 * 64 = 5760. The difference can be
  // taken directly because this arc's end is stored above its start.
  EXPECT_EQ(end - start, 5760) << "a quarter turn";
  // The new composite stands in for the polyline on the page, so it has to take over the
  // polyline's plane byte.
  EXPECT_EQ(r[figures::kPlaneAt], before[0][figures::kPlaneAt]);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// Cutting one corner out of a closed outline leaves a single open chain, so the composite has two
// children and not three. The chain starts behind the arc at (900, 1000), goes round through the
// old closing point and ends at (1000, 900).
TEST_F(CornerCommandTest, AClosedPolylineRoundedAtAVertexOpensIntoOnePieceAndTheArc) {
  const std::vector<FDMPOINT> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  DrawSelected(seltest::Polyline(square, 1));
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kRound, square, 2), 100), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  ASSERT_EQ(figtest::U16(r, figures::kCompositeCountAt), 2);
  const uint8_t* piece = CompositeChildAt(r.data(), 0);
  // The square's first and last entries are the same point (0, 0). Where the chain passes over the
  // old closure that point must appear once, or the piece would hold a segment of length zero.
  EXPECT_EQ(XYs(figtest::PointsOf(piece)),
            XYs({{900, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 900}}));
  // A closed polyline reads 0x0800 under this mask. If the bit stayed on the piece, it would be
  // drawn with a straight line across the gap that the arc fills.
  EXPECT_EQ(shared::ReadU16LE(piece + figures::kStyleAt) & 0x0C00, 0) << "opened";
  const uint8_t* arc = CompositeChildAt(r.data(), 1);
  EXPECT_EQ(shared::ReadI32LE(arc + 16), 900);
  EXPECT_EQ(shared::ReadI32LE(arc + 20), 900);
}

// The type bytes of a closed polyline opened for a rounding: a uniform
// decoration is spread into type bytes first; the two new ends keep
// decoration 1 and lose any other.
TEST_F(CornerCommandTest, AClosedPolylineOpenedForARoundingKeepsOnlyDecoration1AtItsNewEnds) {
  const std::vector<FDMPOINT> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  // The piece takes its types in the order of its points: the corner, then indexes 3, 0 and 1 of
  // the square, then the corner again. In the last case the types 2, 2, 1, 2, 0 give 1, 2, 2, 2,
  // 1; the middle 2 comes from the first point, not from the 0 of the repeated closing point. In
  // the second case the corner's 2 becomes 0 at both ends.
  const struct {
    const char* name;
    uint16_t styleBits;          // beside the closure
    std::vector<uint8_t> types;  // empty: none
    std::vector<uint8_t> pieceTypes;
  } cases[] = {
      {"a uniform decoration", 0x0200, {}, {0, 2, 2, 2, 0}},
      {"the corner's decoration 2", 0x8000, {0, 1, 2, 1, 0}, {0, 1, 0, 1, 0}},
      {"the corner's decoration 1", 0x8000, {2, 2, 1, 2, 0}, {1, 2, 2, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes polyline = seltest::Polyline(square, 1);
    // The bits are added to the style word so that the closure set by Polyline(square, 1)
    // survives.
    shared::PutU16LE(polyline.data() + figures::kStyleAt,
                     figtest::U16(polyline, figures::kStyleAt) | c.styleBits);
    // The type bytes follow the points at the end of the record. The extra zero brings the five of
    // them to an even number, and the length field must be rewritten because growing the vector
    // does not change it.
    if (!c.types.empty()) {
      polyline.insert(polyline.end(), c.types.begin(), c.types.end());
      polyline.push_back(0);
      shared::PutU16LE(polyline.data() + figures::kLengthAt,
                       static_cast<uint16_t>(polyline.size()));
    }
    DrawSelected(polyline);
    ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kRound, square, 2), 100), 0u);
    const Bytes r = RecordAt(0);
    ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
    const uint8_t* piece = CompositeChildAt(r.data(), 0);
    // Five points are required first, because the offset of the type bytes below is worked out
    // from that count: 8 bytes a point, so 40 bytes behind the start of the list.
    ASSERT_EQ(shared::ReadU16LE(piece + figures::kCountAt), 5);
    ASSERT_NE(shared::ReadU16LE(piece + figures::kStyleAt) & 0x8000, 0) << "type bytes";
    const uint8_t* types = piece + figures::kListPointsAt + 8 * 5;
    EXPECT_EQ(std::vector<uint8_t>(types, types + 5), c.pieceTypes);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(CornerCommandTest, MoreThanOneSelectedFigureIsRefused) {
  ClearPage();
  Append(seltest::Polyline(kRightAngle));
  Append(seltest::Polyline(kRightAngle));
  SelectCurrent({0, 1});
  before = PageRecords(page);
  EXPECT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1), 100), kMoreThanOne);
  EXPECT_EQ(PageRecords(page), before);
}

// The coordinates still describe the valid corner at index 1 and only the index names the last
// point, so the refusal comes from the check of the vertex. An open end has a single side, with
// nothing to cut toward.
TEST_F(CornerCommandTest, AnOpenEndIsNoCorner) {
  DrawSelected(seltest::Polyline(kRightAngle));
  CornerParameters p = VertexCorner(CornerParameters::kChamfer, kRightAngle, 1);
  p.vertex = 2;
  EXPECT_EQ(RunCorner(p, 100), kCommandFailed);
  EXPECT_EQ(PageRecords(page), before);
}

// TrackPoint turns the drag point's distance from the corner into a size, and the getter of the
// other kind stays at 0. The point (300, 400) is 500 away. (900, 900) is about 1272 away and is
// held to 858 - 1 = 857. A point exactly on a side, such as (300, 0), still counts as inside the
// angle.
TEST(CornerTrackPointTest, TheDragPointGivesTheSizeOfTheCommandsKind) {
  CornerParameters p = VertexCorner(CornerParameters::kChamfer, kRightAngle, 1);
  // The smallest radius applies only inside the angle: (6, 8) is 10 away and gives 20, but (-6,
  // -8) gives 0. In the last case the distance is 50000 and the usable side about 857000, so the
  // 25400 is a limit on the radius itself and not on the side.
  const struct {
    int16_t kind;
    FDMPOINT side1;
    FDMPOINT side2;
    FDMPOINT drag;
    int32_t chamfer;
    int32_t radius;
  } cases[] = {
      {CornerParameters::kChamfer, {1000, 0}, {0, 1000}, {300, 0}, 300, 0},
      {CornerParameters::kChamfer, {1000, 0}, {0, 1000}, {300, 400}, 500, 0},
      // Held to the usable side less 1.
      {CornerParameters::kChamfer, {1000, 0}, {0, 1000}, {900, 900}, 857, 0},
      // Outside the corner's angle.
      {CornerParameters::kChamfer, {1000, 0}, {0, 1000}, {-100, 50}, 0, 0},
      {CornerParameters::kChamfer, {1000, 0}, {0, 1000}, {300, -1}, 0, 0},
      // A right angle: the radius is the distance, at least 20.
      {CornerParameters::kRound, {1000, 0}, {0, 1000}, {300, 400}, 0, 500},
      {CornerParameters::kRound, {1000, 0}, {0, 1000}, {6, 8}, 0, 20},
      {CornerParameters::kRound, {1000, 0}, {0, 1000}, {-6, -8}, 0, 0},
      {CornerParameters::kRound, {1000000, 0}, {0, 1000000}, {30000, 40000}, 0, 25400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.drag.x << "," << c.drag.y);
    // Tracking needs no document, only the corner, so null is enough here. A new command for each
    // case keeps the size of one drag from showing up in the next.
    CCornerCommand command(nullptr);
    p.kind = c.kind;
    p.side1 = c.side1;
    p.side2 = c.side2;
    command.SetCorner(p);
    command.TrackPoint(c.drag.x, c.drag.y);
    EXPECT_EQ(command.GetChamferLength(), c.chamfer);
    EXPECT_EQ(command.GetRadius(), c.radius);
  }
}

// A drag outside the angle yields size 0, and on a corner that has not been treated yet a run with
// 0 is neither an error nor a change. The corner mode can therefore end such a drag without a
// special case.
TEST_F(CornerCommandTest, ADragOutsideTheAngleRunsWithSize0AndChangesNothing) {
  DrawSelected(seltest::Polyline(kRightAngle));
  CCornerCommand command(doc);
  command.SetCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1));
  // Run is called directly here, without ExecuteCommand, so the command has to be given the
  // current selection as its target.
  command.SetTarget(selection->GetSelection(CSelectionManager::kCurrentSlot));
  command.TrackPoint(-200, -200);
  int32_t size = command.GetSize();
  EXPECT_EQ(size, 0);
  EXPECT_EQ(seltest::RaisedCode([&] { command.Run(&size, 1); }), 0u);
  EXPECT_EQ(PageRecords(page), before);
}

// The preview edits a copy of the figure and lets sizes past the side
// limit through; a rounding shows its arc by points along it.
TEST_F(CornerCommandTest, ThePreviewOnACopyLetsSizesPastTheSideLimitPass) {
  // Nothing is drawn on the page: the figure objects are built straight from the record, and
  // ApplyToFigure changes them without a target having been set.
  const Bytes record = seltest::Polyline(kRightAngle);
  auto copy = CreateFigureObjectFromRecord(doc, record.data());
  ASSERT_NE(copy, nullptr);
  CCornerCommand big(doc);
  // TrackPoint holds the size below the limit; the preview of a larger
  // size comes from a corner whose sides are longer than the figure's.
  CornerParameters wide = VertexCorner(CornerParameters::kChamfer, kRightAngle, 1);
  // Sides of 10000 have a usable part of 10000 - 1428 = 8572, so tracking lets 900 through. The
  // copy's own sides are only 1000 long, where a run would refuse anything above 858; the preview
  // must still show the points at 900.
  wide.side1 = {10000, 0};
  wide.side2 = {0, 10000};
  big.SetCorner(wide);
  big.TrackPoint(900, 0);
  ASSERT_EQ(big.GetChamferLength(), 900);
  ASSERT_EQ(big.ApplyToFigure(copy.get()), 1);
  EXPECT_EQ(XYs(figtest::PointsOf(copy->GetRecord())),
            XYs({{1000, 0}, {900, 0}, {0, 900}, {0, 1000}}));

  auto rounded = CreateFigureObjectFromRecord(doc, record.data());
  CCornerCommand round(doc);
  round.SetCorner(VertexCorner(CornerParameters::kRound, kRightAngle, 1));
  round.TrackPoint(100, 0);
  ASSERT_EQ(round.ApplyToFigure(rounded.get()), 1);
  // The preview keeps a single list of points where the run would build a composite. Behind the
  // far end of the first side comes the tangent point (100, 0), then points along the arc, and the
  // last but one is the tangent point (0, 100).
  const std::vector<FDMPOINT> shown = figtest::PointsOf(rounded->GetRecord());
  // More than four points means at least one lies between the two tangent points; otherwise the
  // loop below would check nothing.
  ASSERT_GT(shown.size(), 4u);
  EXPECT_EQ(XYs({shown[1]}), XYs({{100, 0}}));
  EXPECT_EQ(XYs({shown[shown.size() - 2]}), XYs({{0, 100}}));
  // Visits only the points strictly between the tangent points. Each should be 100 from the centre
  // (100, 100); the tolerance of 1.5 covers the rounding to whole coordinates.
  for (size_t i = 2; i + 2 < shown.size(); ++i) {
    const double d = std::hypot(shown[i].x - 100.0, shown[i].y - 100.0);
    EXPECT_NEAR(d, 100, 1.5) << i;
  }
}

// The factor is the handle length as a part of the radius, 4/3 * tan(angle / 4): about 0.5523 for
// a quarter turn and 0.3573 for 60 degrees. The second angle catches a factor that is right only
// for right angles.
TEST(CornerGeometryTest, TheArcControlFactorOfAQuarterTurnIsTheKnownOne) {
  EXPECT_NEAR(corner::ArcControlFactor(M_PI / 2), 4.0 / 3 * std::tan(M_PI / 8), 1e-12);
  EXPECT_NEAR(corner::ArcControlFactor(M_PI / 3), 4.0 / 3 * std::tan(M_PI / 12), 1e-12);
}

}  // namespace

namespace {

// A Bezier curve of straight segments through the anchors (every handle
// on its anchor).
Bytes StraightBezier(const std::vector<FDMPOINT>& anchors, uint16_t style = 0) {
  const size_t n = anchors.size();
  // An anchor takes 8 bytes and each of the n - 1 segments 16 bytes for its two handles, together
  // 24n - 16. The remaining 18 bytes are for what stands in front of the list; three anchors give
  // 74.
  Bytes r = figtest::Raw(9, static_cast<uint16_t>(24 * n + 2));
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  // Only the anchors are written. Handles are offsets from their anchors, so zeros mean straight
  // segments, and the bytes behind the anchors are left as Raw made them.
  for (size_t i = 0; i < n; ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * i, anchors[i]);
  }
  return r;
}

// The handles of segment s of a Bezier record of n anchors (offsets).
std::vector<std::pair<int32_t, int32_t>> HandlesOf(const uint8_t* bezier, int s) {
  // The handle pairs follow the complete anchor list, 16 bytes a segment: with four anchors,
  // segment 1 begins 32 + 16 = 48 bytes behind the list's start. The first offset belongs to the
  // segment's start anchor, the second to its end anchor. s must be below n - 1.
  const int n = shared::ReadU16LE(bezier + figures::kCountAt);
  const uint8_t* at = bezier + figures::kListPointsAt + 8 * n + 16 * s;
  return XYs({figures::ReadRecordPoint(at), figures::ReadRecordPoint(at + 8)});
}

TEST_F(CornerCommandTest, ABezierAnchorIsChamferedRoundedAndMadeSharpAgain) {
  DrawSelected(StraightBezier(kRightAngle));
  // The chamfer adds one anchor and with it one segment. All three segments must have zero
  // handles, so the cut is straight and the old sides have not been bent.
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1), 100), 0u);
  Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
  EXPECT_EQ(XYs(figtest::PointsOf(r.data())), XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}}));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(HandlesOf(r.data(), s), XYs({{0, 0}, {0, 0}})) << s;
  Manager()->Undo(0);
  // Must hold before going on, since the rounding below starts from the sharp curve and the last
  // comparison uses the same records.
  ASSERT_EQ(PageRecords(page), before);

  // The rounding's segment gets handles of (8 cos 45 - 4) / 3 = 0.5523 of
  // the radius along the sides toward the corner.
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kRound, kRightAngle, 1), 100), 0u);
  r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
  EXPECT_EQ(XYs(figtest::PointsOf(r.data())), XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}}));
  EXPECT_EQ(HandlesOf(r.data(), 0), XYs({{0, 0}, {0, 0}}));
  EXPECT_EQ(HandlesOf(r.data(), 1), XYs({{-55, 0}, {0, -55}}));
  EXPECT_EQ(HandlesOf(r.data(), 2), XYs({{0, 0}, {0, 0}}));

  // Radius 0 on the rounding gives the sharp anchor back.
  CornerParameters p;
  // The rounding is described like an existing chamfer: the missing corner, the far ends of the
  // sides, and 2 as the index of its second anchor.
  p.kind = CornerParameters::kRound;
  p.existing = 1;
  p.corner = {0, 0};
  p.side1 = {1000, 0};
  p.side2 = {0, 1000};
  p.second = 2;
  ASSERT_EQ(RunCorner(p, 0), 0u);
  r = RecordAt(0);
  EXPECT_EQ(XYs(figtest::PointsOf(r.data())), XYs({{1000, 0}, {0, 0}, {0, 1000}}));
  EXPECT_EQ(HandlesOf(r.data(), 0), XYs({{0, 0}, {0, 0}}));
  EXPECT_EQ(HandlesOf(r.data(), 1), XYs({{0, 0}, {0, 0}}));
  // The chamfer was undone before the rounding ran, so it no longer counts. The two steps are the
  // rounding and its removal, and two undos lead back to the first curve.
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);
  Manager()->Undo(0);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(CornerCommandTest, ARoundedFillOutlineBecomesOneBezierOutline) {
  const std::vector<FDMPOINT> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  DrawSelected(figtest::FillOf(seltest::Polyline(square, 1)));
  CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  // Selects the fill's outline 0 as the child to work on; the vertex in the corner parameters then
  // counts within that outline.
  item->AddChild(0, 0);
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kRound, square, 2), 100), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Fill);
  ASSERT_EQ(figtest::U16(r, 6), 1) << "one outline";
  auto fill = CreateFigureObjectFromRecord(doc, r.data());
  auto* fillFigure = dynamic_cast<CFillFigure*>(fill.get());
  ASSERT_NE(fillFigure, nullptr);
  // CopyOutline is given no size, so the buffer has to be large enough for the outline before the
  // call.
  Bytes outline(6500);
  ASSERT_TRUE(fillFigure->CopyOutline(0, outline.data()));
  ASSERT_EQ(figures::RecordKindOf(outline.data()), shared::FigureKind::Bezier);
  EXPECT_NE(figtest::U16(outline, figures::kStyleAt) & figures::kBezierClosed, 0);
  // The outline has to stay a single closed figure, so the arc becomes a Bezier segment instead of
  // a separate circle. The list still begins at (0, 0), whereas a closed polyline on its own is
  // opened at the corner. Segment 2 runs from (1000, 900) to (900, 1000), and its handles (0, 55)
  // and (55, 0) point toward (1000, 1000).
  EXPECT_EQ(XYs(figtest::PointsOf(outline.data())),
            XYs({{0, 0}, {1000, 0}, {1000, 900}, {900, 1000}, {0, 1000}, {0, 0}}));
  EXPECT_EQ(HandlesOf(outline.data(), 2), XYs({{0, 55}, {55, 0}}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace

namespace {

// In a composite the arc is appended behind all children, while a rounded polyline standing alone
// gets it between its pieces. Code that looks for the arc by index has to tell the two layouts
// apart.
TEST_F(CornerCommandTest, TheSelectedChildOfACompositeTakesTheCornerInItsPlace) {
  const Bytes line = figtest::Line(2000, 0, 3000, 0);
  const Bytes group =
      seltest::Composite(doc->GetStore(), 0, {line, seltest::Polyline(kRightAngle)});
  const struct {
    int16_t kind;
    std::vector<shared::FigureKind> children;
  } cases[] = {
      {CornerParameters::kChamfer, {shared::FigureKind::Line, shared::FigureKind::Polyline}},
      // The rounded polyline's pieces take its place, the arc goes last.
      {CornerParameters::kRound,
       {shared::FigureKind::Line, shared::FigureKind::Polyline, shared::FigureKind::Polyline,
        shared::FigureKind::Circle}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Bytes whole = group;
    // Cuts the buffer to the length in the record's own header, so that only the record itself
    // goes to the page.
    whole.resize(figtest::U16(group, figures::kLengthAt));
    DrawSelected(whole);
    // Child 1 is the polyline; the line at index 0 is there to show that a neighbour keeps its
    // place and kind.
    selection->GetFirstItem(CSelectionManager::kCurrentSlot)->AddChild(1, 0);
    ASSERT_EQ(RunCorner(VertexCorner(c.kind, kRightAngle, 1), 100), 0u);
    const Bytes r = RecordAt(0);
    ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
    ASSERT_EQ(figtest::U16(r, figures::kCompositeCountAt), c.children.size());
    for (size_t i = 0; i < c.children.size(); ++i) {
      EXPECT_EQ(figures::RecordKindOf(CompositeChildAt(r.data(), static_cast<int>(i))),
                c.children[i])
          << i;
    }
    // Index 1 holds the whole chamfered polyline in the first case and only the piece before the
    // arc in the second, so the expected points depend on the kind.
    EXPECT_EQ(XYs(figtest::PointsOf(CompositeChildAt(r.data(), 1))),
              c.kind == CornerParameters::kChamfer ? XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}})
                                                   : XYs({{1000, 0}, {100, 0}}));
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// The preview of a corner inside a composite gathers its corner from the
// selection as the run does: the selected child shows the chamfer, and
// the figure on the page stays as it was.
TEST_F(CornerCommandTest, ThePreviewOfACompositeCornerShowsItOnTheSelectedChild) {
  const Bytes group = seltest::Composite(
      doc->GetStore(), 0, {figtest::Line(2000, 0, 3000, 0), seltest::Polyline(kRightAngle)});
  Bytes whole = group;
  whole.resize(figtest::U16(group, figures::kLengthAt));
  DrawSelected(whole);
  selection->GetFirstItem(CSelectionManager::kCurrentSlot)->AddChild(1, 0);
  CCornerCommand command(doc);
  command.SetCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1));
  // The target is needed even for a preview here, because the selection is what says which child
  // has the corner; the copy passed to ApplyToFigure does not carry that.
  command.SetTarget(selection->GetSelection(CSelectionManager::kCurrentSlot));
  command.TrackPoint(100, 0);
  ASSERT_EQ(command.GetChamferLength(), 100);
  auto copy = CreateFigureObjectFromRecord(doc, whole.data());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(command.ApplyToFigure(copy.get()), 1);
  const uint8_t* shown = copy->GetRecord();
  ASSERT_EQ(figures::RecordKindOf(shown), shared::FigureKind::Composite);
  EXPECT_EQ(XYs(figtest::PointsOf(CompositeChildAt(shown, 1))),
            XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}}));
  // The command knows both the selection and the copy, so this makes sure that it wrote only to
  // the copy.
  EXPECT_EQ(PageRecords(page), before);
}

// A special figure of a kind that allows it loses its parameters first:
// its lone polyline takes its place and gets the corner. Other special
// figures keep theirs and are refused.
TEST_F(CornerCommandTest, ASpecialFigureLosesItsParametersFirst) {
  // Kinds 7 and 30 may be broken up into their polyline; kind 5 stands for those that may not. The
  // kind is the first 16-bit value of the parameter block, the rest of which stays zero here.
  const struct {
    uint16_t kind;
    uint32_t code;
  } cases[] = {{7, 0}, {30, 0}, {5, kCommandFailed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CCompositeFigure special;
    special.SetDocument(doc);
    const Bytes group = seltest::Composite(doc->GetStore(), figures::kSpecialFigure,
                                           {seltest::Polyline(kRightAngle)});
    ASSERT_TRUE(special.SetRecord(group.data()));
    uint8_t parameters[16] = {};
    shared::PutU16LE(parameters, c.kind);
    // Attaching the block changes the record held by the figure object, so the length and the
    // bytes are taken from the object afterwards and not from group.
    ASSERT_NE(FdmSetFigureData(doc->GetStore(), special.GetRecord(), figures::kParametersKey,
                               parameters, sizeof parameters),
              0);
    ASSERT_TRUE(special.IsSpecialFigure());
    const uint16_t length = shared::ReadU16LE(special.GetRecord() + figures::kLengthAt);
    DrawSelected(Bytes(special.GetRecord(), special.GetRecord() + length));
    ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1), 100), c.code);
    if (c.code != 0) {
      EXPECT_EQ(PageRecords(page), before);
      // A refused figure leaves no step to undo, and the preview is checked only for the kinds
      // that accept the corner.
      continue;
    }
    const Bytes r = RecordAt(0);
    ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Polyline);
    EXPECT_EQ(XYs(figtest::PointsOf(r.data())), XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}}));
    // The undo must bring back the composite with its parameter block, not just the polyline;
    // comparing whole records covers both.
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    // The drag preview on a copy shows the same.
    CCornerCommand preview(doc);
    // The copy is made from the special figure's record, so the preview has to drop the parameters
    // on the copy by itself. Reading the result as a plain list of points works only if the
    // polyline has replaced the composite.
    preview.SetCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1));
    preview.SetTarget(selection->GetSelection(CSelectionManager::kCurrentSlot));
    preview.TrackPoint(100, 0);
    auto copy = CreateFigureObjectFromRecord(doc, special.GetRecord());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(preview.ApplyToFigure(copy.get()), 1);
    EXPECT_EQ(XYs(figtest::PointsOf(copy->GetRecord())),
              XYs({{1000, 0}, {100, 0}, {0, 100}, {0, 1000}}));
  }
}

// A rounding arc between two children of a composite, picked with the
// ends of the children that meet it, is removed, resized or made a
// chamfer on the polyline the children and the arc's chord make.
TEST_F(CornerCommandTest, ARoundingBetweenTwoChildrenIsRemovedResizedOrChamfered) {
  // The starting figure is made by the command itself: child 0 is the first piece, child 1 the arc
  // and child 2 the second piece. Its record is kept because each case draws it anew.
  DrawSelected(seltest::Polyline(kRightAngle));
  ASSERT_EQ(RunCorner(VertexCorner(CornerParameters::kRound, kRightAngle, 1), 100), 0u);
  const Bytes rounded = RecordAt(0);
  ASSERT_EQ(figtest::U16(rounded, figures::kCompositeCountAt), 3);
  const struct {
    const char* name;
    int16_t kind;
    int32_t size;
    shared::FigureKind result;
    std::vector<FDMPOINT> points;  // of the polyline, or of the first piece
    int32_t radius;                // of the new arc, 0 for none
  } cases[] = {
      {"removed",
       CornerParameters::kRound,
       0,
       shared::FigureKind::Polyline,
       {{1000, 0}, {0, 0}, {0, 1000}},
       0},
      // The centre lies trunc(200 / sin 45 degrees) = 282 from the corner,
      // at (199.4, 199.4).
      {"resized",
       CornerParameters::kRound,
       200,
       shared::FigureKind::Composite,
       {{1000, 0}, {199, 0}},
       200},
      {"made a chamfer",
       CornerParameters::kChamfer,
       150,
       shared::FigureKind::Polyline,
       {{1000, 0}, {150, 0}, {0, 150}, {0, 1000}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawSelected(rounded);
    CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    // Picks the two ends that meet the arc: point 1 of child 0 is (100, 0) and point 0 of child 2
    // is (0, 100). The arc between them is selected as a whole, without a point.
    item->AddChild(0, 0)->TogglePoint(1);
    item->AddChild(1, 0);
    item->AddChild(2, 0)->TogglePoint(0);
    CornerParameters p = VertexCorner(c.kind, kRightAngle, 1);
    // The corner lies between separate figures, so there is no index for it: vertex is -1 and the
    // selected ends say where it is. corner and the sides still come from the sharp angle.
    p.existing = 1;
    p.twoChildren = 1;
    p.vertex = -1;
    ASSERT_EQ(RunCorner(p, c.size), 0u);
    const Bytes r = RecordAt(0);
    ASSERT_EQ(figures::RecordKindOf(r.data()), c.result);
    if (c.result == shared::FigureKind::Polyline) {
      EXPECT_EQ(XYs(figtest::PointsOf(r.data())), XYs(c.points));
    } else {
      ASSERT_EQ(figtest::U16(r, figures::kCompositeCountAt), 3);
      EXPECT_EQ(XYs(figtest::PointsOf(CompositeChildAt(r.data(), 0))), XYs(c.points));
      // The rebuilt composite has its arc last, at index 2, while the first rounding had put it at
      // index 1. The radius stays exactly 200 although the centre's rounding moved the tangent
      // point to 199.
      const uint8_t* arc = CompositeChildAt(r.data(), 2);
      ASSERT_EQ(figures::RecordKindOf(arc), shared::FigureKind::Circle);
      EXPECT_EQ(shared::ReadI16LE(arc + 24), c.radius);
    }
    // Drawing emptied the history, so the rounding that made the starting figure is not counted.
    // Joining the children and treating the corner must be one step together.
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(CornerCommandTest, ACompositeWithoutOneSelectedChildIsRefused) {
  // Both children have the same corner, and none is selected with AddChild, so the command cannot
  // tell which one is meant. It refuses instead of taking the first.
  const Bytes group = seltest::Composite(
      doc->GetStore(), 0, {seltest::Polyline(kRightAngle), seltest::Polyline(kRightAngle)});
  Bytes whole(group.begin(), group.begin() + figtest::U16(group, figures::kLengthAt));
  DrawSelected(whole);
  EXPECT_EQ(RunCorner(VertexCorner(CornerParameters::kChamfer, kRightAngle, 1), 100),
            kCommandFailed);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace

namespace {

// The macro commands' whole-figure form, as 618 and 688 build it.
struct WholeFigure {
  // The tests fill this struct by position, so the order of the fields must stay mode, vertex,
  // general, rounding, size.
  int16_t mode = CCornerCommand::kSetCorner;
  // Counted from 1, with 0 for every corner: 2 means the middle point of the right angle, which is
  // index 1 in the list.
  int16_t vertex = 0;
  // With 0 the figure has to be a rectangle; with 1 other polylines are taken too.
  int16_t general = 0;
  // 0 cuts the corners with chamfers, 1 rounds them with arcs.
  int16_t rounding = 0;
  int32_t size = 0;  // DocumentUnit
};

// Adds the second way into the command, in which the figure as a whole is described by numbers and
// no corner point is picked.
class WholeFigureCornerTest : public CornerCommandTest {
 protected:
  uint32_t RunWhole(const WholeFigure& w) {
    return seltest::RaisedCode([&] {
      CCornerCommand command(doc);
      // The second argument tells the command whether a single vertex was given, and is derived
      // from vertex so that the two cannot disagree. The size goes in here as well, which is why
      // ExecuteCommand gets a null pointer below.
      command.SetParameters(w.mode, w.vertex != 0 ? 1 : 0, w.general, w.rounding, w.size, w.vertex);
      selection->ExecuteCommand(command, nullptr);
    });
  }
};

const std::vector<FDMPOINT> kRectangle = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}};

TEST_F(WholeFigureCornerTest, EveryCornerOfARectangleIsRoundedAndTakenBackAgain) {
  DrawSelected(seltest::Polyline(kRectangle, 1));
  // 50 tenths of a millimetre: a radius of 200.
  ASSERT_EQ(RunWhole({CCornerCommand::kSetCorner, 0, 0, 1, 200}), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  // Four sides and four arcs, the sides first. Each side loses 200 at both ends, so the one from 0
  // to 4000 runs from 200 to 3800. The sides are plain lines here, not polylines of two points.
  ASSERT_EQ(figtest::U16(r, figures::kCompositeCountAt), 8);
  EXPECT_EQ(r[figures::kCompositeSubtypeAt], 0) << "the rectangle form";
  const std::vector<std::vector<FDMPOINT>> lines = {{{200, 0}, {3800, 0}},
                                                    {{4000, 200}, {4000, 2800}},
                                                    {{3800, 3000}, {200, 3000}},
                                                    {{0, 2800}, {0, 200}}};
  for (int i = 0; i < 4; ++i) {
    const uint8_t* line = CompositeChildAt(r.data(), i);
    ASSERT_EQ(figures::RecordKindOf(line), shared::FigureKind::Line) << i;
    EXPECT_EQ(XYs({figures::ReadRecordPoint(line + 16), figures::ReadRecordPoint(line + 24)}),
              XYs(lines[static_cast<size_t>(i)]))
        << i;
  }
  for (int i = 4; i < 8; ++i) {
    const uint8_t* arc = CompositeChildAt(r.data(), i);
    ASSERT_EQ(figures::RecordKindOf(arc), shared::FigureKind::Circle) << i;
    EXPECT_EQ(shared::ReadI16LE(arc + 24), 200) << i;
    EXPECT_EQ(
        shared::ReadU16LE(arc + figures::kArcEndAt) - shared::ReadU16LE(arc + figures::kArcStartAt),
        5760)
        << i;
  }
  const std::vector<Bytes> rounded = PageRecords(page);

  // 688 takes the arcs back: one closed polyline with the sharp corners.
  ASSERT_EQ(RunWhole({CCornerCommand::kRemoveCorner, 0, 0, 1, 0}), 0u);
  const Bytes sharp = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(sharp.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(figtest::PointsOf(sharp.data())), XYs(kRectangle));
  EXPECT_EQ(figtest::U16(sharp, figures::kStyleAt) & 0x0C00, 0x0800) << "closed";
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);
  // The two runs are undone one at a time: the first undo must return the rounded composite, the
  // second the rectangle that was drawn.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), rounded);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(WholeFigureCornerTest, AGivenVertexIsChamferedInTheGeneralMode) {
  DrawSelected(seltest::Polyline(kRightAngle));
  // Vertex 2 with the general flag set treats only the middle point, so (0, 0) becomes (200, 0)
  // and (0, 200) and the ends stay.
  ASSERT_EQ(RunWhole({CCornerCommand::kSetCorner, 2, 1, 0, 200}), 0u);
  EXPECT_EQ(XYs(figtest::PointsOf(RecordAt(0).data())),
            XYs({{1000, 0}, {200, 0}, {0, 200}, {0, 1000}}));
  // A rounding: the chain is cut by the arc into a composite.
  DrawSelected(seltest::Polyline(kRightAngle));
  ASSERT_EQ(RunWhole({CCornerCommand::kSetCorner, 2, 1, 1, 200}), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  EXPECT_EQ(figtest::U16(r, figures::kCompositeCountAt), 3);
  // The subtype byte records how the composite came about: 2 here, against 0 for the rectangle
  // above.
  EXPECT_EQ(r[figures::kCompositeSubtypeAt], 2) << "made in the general mode";
}

TEST_F(WholeFigureCornerTest, RefusedTreatmentsRaiseTheirErrors) {
  // 23 points make 22 segments, each about 1414 long, so a size of 40 fits easily and the number
  // of segments is what gets refused.
  std::vector<FDMPOINT> zigzag;
  for (int i = 0; i < 23; ++i) zigzag.push_back({1000 * i, (i % 2) * 1000});
  // Each case breaks one condition. The point (940, 342) lies about 20 degrees off the first side
  // at a distance of about 1000, so that side is long enough and only the angle is too sharp.
  // Vertex 4 is one past the three points, and 900 exceeds the usable 858.
  const struct {
    const char* name;
    Bytes figure;
    WholeFigure whole;
    uint32_t code;
  } cases[] = {
      {"a corner of 20 degrees",
       seltest::Polyline({{1000, 0}, {0, 0}, {940, 342}}),
       {CCornerCommand::kSetCorner, 2, 1, 1, 40},
       0x2020CB2},
      {"a vertex past the last",
       seltest::Polyline(kRightAngle),
       {CCornerCommand::kSetCorner, 4, 1, 0, 40},
       0x2020BE9},
      {"22 segments",
       seltest::Polyline(zigzag),
       {CCornerCommand::kSetCorner, 0, 1, 0, 40},
       0x2020E92},
      {"a size past the sides",
       seltest::Polyline(kRightAngle),
       {CCornerCommand::kSetCorner, 2, 1, 0, 900},
       kSizeTooLarge},
      {"no rectangle outside the general mode",
       seltest::Polyline(kRightAngle),
       {CCornerCommand::kSetCorner, 2, 0, 0, 40},
       kCommandFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawSelected(c.figure);
    EXPECT_EQ(RunWhole(c.whole), c.code);
    EXPECT_EQ(PageRecords(page), before);
  }
}

}  // namespace

namespace {

TEST_F(WholeFigureCornerTest, ACompositeKeepsItsTextBlocks) {
  // The rectangle comes as four separate lines in a composite, so the command has to recognise it
  // from the children. The five points of kRectangle give four sides, the last one ending on the
  // repeated first point.
  std::vector<Bytes> sides;
  for (size_t i = 0; i + 1 < kRectangle.size(); ++i) {
    sides.push_back(
        figtest::Line(kRectangle[i].x, kRectangle[i].y, kRectangle[i + 1].x, kRectangle[i + 1].y));
  }
  Bytes group = seltest::Composite(doc->GetStore(), 0, sides);
  const std::vector<uint8_t> name = {'f', 'r', 'a', 'm', 'e'};
  ASSERT_TRUE(
      figures::SetAttachedBlock(doc->GetStore(), group.data(), figures::kGroupNameKey, name));
  // Trimmed only after the name has been attached, so that the length in the header already
  // includes the block.
  group.resize(figtest::U16(group, figures::kLengthAt));
  DrawSelected(group);
  ASSERT_EQ(RunWhole({CCornerCommand::kSetCorner, 0, 0, 1, 200}), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  EXPECT_EQ(figtest::U16(r, figures::kCompositeCountAt), 8);
  // The block has to be found again in the rebuilt record, since all the children were replaced.
  // Its data begins 4 bytes in, behind the key, so the five letters are bytes 4 to 8.
  const uint8_t* block = FindAttachedBlock(r.data(), figures::kGroupNameKey);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(shared::ReadU16LE(block), figures::kGroupNameKey);
  EXPECT_EQ(std::vector<uint8_t>(block + 4, block + 9), name);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace

// The dragging corner mode asks the command for both kinds of preview; the
// base command answers 0 to each.
TEST_F(CornerCommandTest, TheCommandAnswersBothPreviewQueries) {
  // Neither a corner nor a target has been set, so the answers belong to the type of command and
  // can be asked for before a drag begins.
  CCornerCommand command(doc);
  EXPECT_EQ(command.UsesFigurePreview(), 1);
  EXPECT_EQ(command.UsesDetailedPreview(), 1);
}
