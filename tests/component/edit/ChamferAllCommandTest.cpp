// Chamfering every vertex of the selected figure, as the edit setup's
// method runs the command: each vertex through the corner command, a
// vertex it refuses reported as an error event while the others are cut,
// in one step that undo takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/ChamferAllCommand.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionRecords.h"
#include "shell/DravEvents.h"

namespace chamferall {

using edittest::Bytes;
using Points = std::vector<std::pair<int32_t, int32_t>>;

Points XYs(const uint8_t* record) {
  Points out;
  for (const FDMPOINT& p : figtest::PointsOf(record)) out.emplace_back(p.x, p.y);
  return out;
}

class ChamferAllCommandTest : public edittest::EditCommandTest {
 protected:
  // Chamfers figure 0 by the length: the run-time error, 0 when none.
  uint32_t ChamferAll(int32_t length, int16_t type = CornerOperation::kCut,
                      int16_t way = CornerOperation::kSetbackWay) {
    SelectCurrent({0});
    CChamferAllCommand command(doc, CornerOperation{type, way, length});
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  // The component error numbers of the XbwError events heard so far.
  std::vector<LONG> ReportedErrors() const {
    std::vector<LONG> codes;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwError) codes.push_back(event.args.at(1).lVal);
    }
    return codes;
  }
};

TEST_F(ChamferAllCommandTest, AVertexTheCornerRefusesIsReportedAndTheOthersAreCut) {
  // The vertices beside the 100-unit side cannot take 200 units; the first
  // vertex, between sides of 1000 and 300, can.
  Append(seltest::Polyline({{0, 0}, {1000, 0}, {1000, 300}, {1100, 300}, {1100, 1300}}));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(ChamferAll(200), 0u);
  EXPECT_EQ(XYs(RecordAt(0).data()),
            (Points{{0, 0}, {800, 0}, {1000, 200}, {1000, 300}, {1100, 300}, {1100, 1300}}));
  EXPECT_EQ(ReportedErrors(), (std::vector<LONG>{0x2020C2D, 0x2020C2D}));
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(ChamferAllCommandTest, EveryInnerVertexOfAPolylineIsChamfered) {
  Append(seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
  ASSERT_EQ(ChamferAll(100), 0u);
  EXPECT_EQ(XYs(RecordAt(0).data()),
            (Points{{0, 0}, {900, 0}, {1000, 100}, {1000, 900}, {900, 1000}, {0, 1000}}));
  EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ChamferAllCommandTest, EveryInnerAnchorOfABezierCurveIsChamfered) {
  // Straight segments: every handle on its anchor.
  const std::vector<FDMPOINT> anchors{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  Bytes curve = figtest::Raw(9, static_cast<uint16_t>(24 * anchors.size() + 2));
  shared::PutU16LE(curve.data() + figures::kCountAt, static_cast<uint16_t>(anchors.size()));
  for (size_t i = 0; i < anchors.size(); ++i) {
    figures::PutRecordPoint(curve.data() + figures::kListPointsAt + 8 * i, anchors[i]);
  }
  Append(curve);
  ASSERT_EQ(ChamferAll(100), 0u);
  ASSERT_EQ(figures::RecordKindOf(RecordAt(0).data()), shared::FigureKind::Bezier);
  EXPECT_EQ(XYs(RecordAt(0).data()),
            (Points{{0, 0}, {900, 0}, {1000, 100}, {1000, 900}, {900, 1000}, {0, 1000}}));
}

TEST_F(ChamferAllCommandTest, AFigureWithoutVerticesFailsAndStays) {
  Append(figtest::Line(0, 0, 1000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(ChamferAll(100), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
}

// The command treats one picked figure: with two selected it fails and
// neither changes.
TEST_F(ChamferAllCommandTest, TwoSelectedFiguresFailAndBothStay) {
  Append(seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}}));
  Append(seltest::Polyline({{0, 2000}, {1000, 2000}, {1000, 3000}}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  CChamferAllCommand command(doc, CornerOperation{CornerOperation::kCut,
                                                  CornerOperation::kSetbackWay, 100});
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }),
            0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// A Bezier curve of straight segments through the anchors.
Bytes StraightBezier(const std::vector<FDMPOINT>& anchors) {
  Bytes curve = figtest::Raw(9, static_cast<uint16_t>(24 * anchors.size() + 2));
  shared::PutU16LE(curve.data() + figures::kCountAt, static_cast<uint16_t>(anchors.size()));
  for (size_t i = 0; i < anchors.size(); ++i) {
    figures::PutRecordPoint(curve.data() + figures::kListPointsAt + 8 * i, anchors[i]);
  }
  return curve;
}

// Rounding with the size as the radius cuts each corner of a polyline at
// its tangent points: the polyline becomes a composite of its straight
// pieces and one arc per corner, each later corner found again in the
// piece the earlier rounding left.
TEST_F(ChamferAllCommandTest, RoundingEveryCornerOfAPolylineLeavesItsPiecesAndOneArcEach) {
  Append(seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(ChamferAll(100, CornerOperation::kRound, 3), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  std::vector<Points> pieces;
  int arcs = 0;
  for (int i = 0; i < ContainerChildCount(r.data()); ++i) {
    std::vector<uint8_t> part;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), r.data(), i, &part));
    if (figures::RecordKindOf(part.data()) == shared::FigureKind::Circle) {
      ++arcs;
    } else {
      pieces.push_back(XYs(part.data()));
    }
  }
  EXPECT_EQ(arcs, 2);
  EXPECT_EQ(pieces, (std::vector<Points>{
                        {{0, 0}, {900, 0}}, {{1000, 100}, {1000, 900}}, {{900, 1000}, {0, 1000}}}));
  EXPECT_TRUE(ReportedErrors().empty());
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// A setback (way 2) rounds by the radius whose arc touches the sides that
// far from the corner; a radius (way 3) is the size itself. At a
// 60-degree anchor of a Bezier curve a setback of 200 gives the radius 115
// (tan 30 degrees x 200, truncated), touching about 199 from the corner;
// a radius of 200 touches 346 from it.
TEST_F(ChamferAllCommandTest, ASetbackRoundsByTheRadiusThatTouchesTheSidesThatFarFromTheCorner) {
  const struct {
    int16_t way;
    int32_t touch;
  } cases[] = {{CornerOperation::kSetbackWay, 199}, {3, 346}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ClearPage();
    Append(StraightBezier({{0, 0}, {1000, 0}, {500, 866}}));
    ASSERT_EQ(ChamferAll(200, CornerOperation::kRound, c.way), 0u);
    const Bytes r = RecordAt(0);
    ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
    const Points anchors = XYs(r.data());
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_NEAR(1000 - anchors[1].first, c.touch, 1);
    EXPECT_EQ(anchors[1].second, 0);
  }
}

// A corner outside 30-150 degrees is refused: chamfering and rounding
// report why, taking corners back passes over it in silence; the figure
// stays as it was.
TEST_F(ChamferAllCommandTest, ACornerOfTwentyDegreesIsRefusedByEachType) {
  // The sides leave (1000, 0) at 180 and at 160 degrees.
  const std::vector<FDMPOINT> path{{0, 0}, {1000, 0}, {60, 342}};
  const struct {
    int16_t type;
    std::vector<LONG> reported;
  } cases[] = {
      {CornerOperation::kCut, {0x2021154}},
      {CornerOperation::kRound, {0x2020CB2}},
      {CornerOperation::kRemove, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ClearPage();
    sink->events.clear();
    Append(seltest::Polyline(path));
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(ChamferAll(100, c.type), 0u);
    EXPECT_EQ(ReportedErrors(), c.reported);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// A Bezier anchor counts as a corner only between two straight segments:
// the anchor after a curved segment stays whole, the next one is cut.
TEST_F(ChamferAllCommandTest, ABezierAnchorBesideACurvedSegmentStaysWhole) {
  Bytes curve = StraightBezier({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  // Segment 0's leaving handle: the 16-byte handle entries follow the anchors.
  const size_t handles = figures::kListPointsAt + 8 * 4;
  figures::PutRecordPoint(curve.data() + handles, FDMPOINT{300, -200});
  Append(curve);
  ASSERT_EQ(ChamferAll(100), 0u);
  EXPECT_EQ(XYs(RecordAt(0).data()),
            (Points{{0, 0}, {1000, 0}, {1000, 900}, {900, 1000}, {0, 1000}}));
}

// Taking corners back finds no chamfer or rounding at a vertex: a polyline
// of sharp corners stays as it is and the run succeeds.
TEST_F(ChamferAllCommandTest, TakingCornersBackLeavesSharpVerticesAsTheyAre) {
  Append(seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(ChamferAll(0, CornerOperation::kRemove), 0u);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_TRUE(ReportedErrors().empty());
}

// Each child of a composite and the outline of a fill get their inner
// vertices chamfered.
TEST_F(ChamferAllCommandTest, EveryChildOfACompositeAndTheOutlineOfAFillAreChamfered) {
  const Bytes angle = seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}});
  const Bytes other = seltest::Polyline({{0, 2000}, {1000, 2000}, {1000, 3000}});
  const Points cutAngle{{0, 0}, {900, 0}, {1000, 100}, {1000, 1000}};
  const Points cutOther{{0, 2000}, {900, 2000}, {1000, 2100}, {1000, 3000}};
  const struct {
    const char* name;
    Bytes figure;
    std::vector<Points> parts;
  } cases[] = {
      {"composite", seltest::Composite(doc->GetStore(), 0, {angle, other}), {cutAngle, cutOther}},
      {"fill", figtest::FillOf(angle), {cutAngle}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(c.figure);
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_EQ(ChamferAll(100), 0u);
    const Bytes r = RecordAt(0);
    ASSERT_EQ(ContainerChildCount(r.data()), static_cast<int>(c.parts.size()));
    for (size_t i = 0; i < c.parts.size(); ++i) {
      std::vector<uint8_t> part;
      ASSERT_TRUE(CopyContainerChild(doc->GetStore(), r.data(), static_cast<int>(i), &part));
      EXPECT_EQ(XYs(part.data()), c.parts[i]) << i;
    }
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// A closed square (its first point kept again as its last) is chamfered
// at all four corners, the closing one included.
TEST_F(ChamferAllCommandTest, AClosedPolylinesClosingVertexIsChamferedToo) {
  Append(seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 1));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(ChamferAll(100), 0u);
  const Bytes r = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Polyline);
  Points points = XYs(r.data());
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), points.back()) << "still closed";
  EXPECT_EQ(points.size(), 9u) << "eight chamfer points and the closing repeat";
  EXPECT_EQ(std::count(points.begin(), points.end(), std::make_pair(0, 0)), 0)
      << "the closing corner is cut";
  EXPECT_TRUE(ReportedErrors().empty());
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace chamferall
