// The corner modes (types 59 chamfer, 60 round, 61 remove) installed by the
// document's input-mode switch and fed clicks: the corner the click finds,
// the size from the edit setup, the angle and edge checks, the drag handed
// to the corner tracker, and one undo step per corner.
#include <gtest/gtest.h>

#include <vector>

#include "UndoFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/CornerCurve.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "interaction/CornerMode.h"
#include "interaction/CornerTracker.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "win/Input.h"

namespace {

using seltest::Bytes;

constexpr UINT kLeft = MK_LBUTTON;
constexpr int kChamferType = 59;
constexpr int kRoundType = 60;
constexpr int kRemoveType = 61;
constexpr int32_t kFiveMillimetres = 200;

std::vector<FDMPOINT> PointsOf(const Bytes& record) {
  return cornercurve::ReadCurve(record.data()).points;
}

std::vector<std::pair<int32_t, int32_t>> XYs(const std::vector<FDMPOINT>& points) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const FDMPOINT& p : points) out.emplace_back(p.x, p.y);
  return out;
}

class CornerModeTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    setup_ = doc->GetEditSetup();
    ASSERT_NE(setup_, nullptr);
    savedWay_ = setup_->m_chamferWay;
    savedSize_ = setup_->m_chamferSize;
  }
  void TearDown() override {
    doc->SetInputMode(1);
    setup_->m_chamferWay = savedWay_;
    setup_->m_chamferSize = savedSize_;
    UndoViewTest::TearDown();
  }
  // The edit setup as the host sets it before a corner command.
  void UseSize(int16_t way, int32_t size) {
    setup_->m_chamferWay = way;
    setup_->m_chamferSize = size;
  }
  CMouseMode* Switch(int type) {
    EXPECT_EQ(doc->SetInputMode(type), 1);
    return doc->GetCurrentMode();
  }
  int Press(CMouseMode* mode, FDMPOINT at) {
    const int result = mode->OnLButtonDown(kLeft, page, at.x, at.y);
    mode->OnLButtonUp(0, page, at.x, at.y);
    return result;
  }
  Bytes Record(int figure) { return PageRecords(page)[static_cast<size_t>(figure)]; }

  CEditSetup* setup_ = nullptr;
  int16_t savedWay_ = 0;
  int32_t savedSize_ = 0;
};

// An open polyline whose inner vertex (2000, 0) is a right angle.
const std::vector<FDMPOINT> kRightAngle = {{0, 0}, {2000, 0}, {2000, 2000}};

TEST_F(CornerModeTest, ASetbackOf5MillimetresChamfersARightAngleAt200AsOneUndoStep) {
  const int figure = Append(seltest::Polyline(kRightAngle));
  const Bytes sharp = Record(figure);
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  CMouseMode* mode = Switch(kChamferType);
  ASSERT_NE(dynamic_cast<CCornerMode*>(mode), nullptr);
  EXPECT_EQ(Press(mode, {2000, 0}), 1);
  EXPECT_EQ(XYs(PointsOf(Record(figure))), XYs({{0, 0}, {1800, 0}, {2000, 200}, {2000, 2000}}));
  // The click is the document's last point.
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(XYs({last}), XYs({{2000, 0}}));
  // The mode stays for the next corner; undo takes the chamfer back whole.
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  Manager()->Undo(0);
  EXPECT_EQ(Record(figure), sharp);
}

TEST_F(CornerModeTest, AChamferTakesChamferSizeAsItsSetbackAlsoWhenTheWayIsTheRadius) {
  const int figure = Append(seltest::Polyline(kRightAngle));
  UseSize(CCornerMode::kWayRadius, kFiveMillimetres);
  EXPECT_EQ(Press(Switch(kChamferType), {2000, 0}), 1);
  EXPECT_EQ(XYs(PointsOf(Record(figure))), XYs({{0, 0}, {1800, 0}, {2000, 200}, {2000, 2000}}));
}

// The corner service for commands that go over a figure's vertices: the
// mode is built but not installed, and only the named figure is cut.
TEST_F(CornerModeTest, ChamferAtPointCutsTheCornerThereOfTheNamedFigureOnly) {
  const int figure = Append(seltest::Polyline(kRightAngle));
  const Bytes sharp = Record(figure);
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  CMouseMode* installed = doc->GetCurrentMode();
  CCornerMode chamfer(doc, CCornerMode::kChamfer);
  EXPECT_EQ(chamfer.ChamferAtPoint({2000, 0}, page, figure + 1), 0);
  EXPECT_EQ(Record(figure), sharp);
  EXPECT_EQ(chamfer.ChamferAtPoint({2000, 3000}, page, figure), 0) << "no corner there";
  EXPECT_EQ(chamfer.ChamferAtPoint({2000, 0}, page, figure), 1);
  EXPECT_EQ(XYs(PointsOf(Record(figure))), XYs({{0, 0}, {1800, 0}, {2000, 200}, {2000, 2000}}));
  EXPECT_EQ(doc->GetCurrentMode(), installed);
  Manager()->Undo(0);
  EXPECT_EQ(Record(figure), sharp);
}

// The arc a rounding left in the composite the polyline became.
Bytes RoundingArc(HFDM store, const Bytes& composite) {
  for (int i = 0; i < ContainerChildCount(composite.data()); ++i) {
    std::vector<uint8_t> child;
    if (CopyContainerChild(store, composite.data(), i, &child) &&
        figures::RecordKindOf(child.data()) == shared::FigureKind::Circle) {
      return child;
    }
  }
  return {};
}

// Without a drag to follow, a rounding asked for with the drag way takes
// ChamferSize as its radius.
TEST_F(CornerModeTest, ChamferAtPointRoundsWithChamferSizeAsTheRadiusWhenTheWayIsTheDrag) {
  const int figure = Append(seltest::Polyline({{0, 0}, {2000, 0}, {1000, 1732}}));
  UseSize(CCornerMode::kWayDrag, kFiveMillimetres);
  CCornerMode round(doc, CCornerMode::kRound);
  EXPECT_EQ(round.ChamferAtPoint({2000, 0}, page, figure), 1);
  const Bytes arc = RoundingArc(doc->GetStore(), Record(figure));
  ASSERT_FALSE(arc.empty());
  EXPECT_EQ(shared::ReadU16LE(arc.data() + 24), kFiveMillimetres);
}

TEST_F(CornerModeTest, RoundingTurnsTheSetbackIntoTheRadiusThatTouchesTheEdgesThere) {
  struct Case {
    const char* name;
    FDMPOINT far;
    int16_t way;
    int32_t radius;
  };
  // tan 45 x 200 = 200; tan 30 x 200 = 115.47; the radius way takes the size.
  const Case cases[] = {{"right angle", {2000, 2000}, CCornerMode::kWaySetback, 200},
                        {"60 degrees", {1000, 1732}, CCornerMode::kWaySetback, 115},
                        {"radius way", {1000, 1732}, CCornerMode::kWayRadius, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    const int figure = Append(seltest::Polyline({{0, 0}, {2000, 0}, c.far}));
    UseSize(c.way, kFiveMillimetres);
    EXPECT_EQ(Press(Switch(kRoundType), {2000, 0}), 1);
    const Bytes rounded = Record(figure);
    ASSERT_EQ(figures::RecordKindOf(rounded.data()), shared::FigureKind::Composite);
    const Bytes arc = RoundingArc(doc->GetStore(), rounded);
    ASSERT_FALSE(arc.empty());
    EXPECT_EQ(shared::ReadU16LE(arc.data() + 24), c.radius);
    EXPECT_EQ(shared::ReadU16LE(arc.data() + 26), c.radius);
  }
}

TEST_F(CornerModeTest,
       ASelectedVertexOutside30To150DegreesRaisesForChamferAndRoundAndBeepsForRemove) {
  struct Case {
    int type;
    uint32_t code;
    unsigned beeps;
  };
  const Case cases[] = {
      {kChamferType, 0x2021154, 0}, {kRoundType, 0x2020CB2, 0}, {kRemoveType, 0, 1}};
  // 20 degrees at (2000, 0).
  const int figure = Append(seltest::Polyline({{0, 0}, {2000, 0}, {121, 684}}));
  const Bytes sharp = Record(figure);
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CMouseMode* mode = Switch(c.type);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(seltest::RaisedCode([&] { Press(mode, {2000, 0}); }), c.code);
    EXPECT_EQ(BwMessageBeepCount(), beeps + c.beeps);
    EXPECT_EQ(Record(figure), sharp);
  }
}

TEST_F(CornerModeTest, CornersThatDoNotQualifyChangeNothing) {
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  struct Case {
    const char* name;
    std::vector<FDMPOINT> points;
    FDMPOINT click;
    unsigned beeps;
  };
  const Case cases[] = {
      // The ends of an open polyline, and its end segments, are no corners.
      {"first vertex", kRightAngle, {0, 0}, 1},
      {"last vertex", kRightAngle, {2000, 2000}, 1},
      {"first segment", {{0, 0}, {1800, 0}, {2000, 200}, {2000, 2000}}, {900, 0}, 1},
      {"last segment", {{0, 0}, {1800, 0}, {2000, 200}, {2000, 2000}}, {2000, 1000}, 1},
      // An edge under seven units each way cannot take a chamfer: no message.
      {"short edge", {{0, 0}, {2000, 0}, {2001, 1}}, {2000, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    const int figure = Append(seltest::Polyline(c.points));
    const Bytes before = Record(figure);
    CMouseMode* mode = Switch(kChamferType);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(seltest::RaisedCode([&] { Press(mode, c.click); }), 0u);
    EXPECT_EQ(BwMessageBeepCount(), beeps + c.beeps);
    EXPECT_EQ(Record(figure), before);
  }
}

// A special figure made of the right-angled polyline, of the special kind.
Bytes SpecialOfRightAngle(CDravDoc* doc, uint16_t kind) {
  const Bytes group = seltest::Composite(doc->GetStore(), figures::kSpecialFigure,
                                         {seltest::Polyline(kRightAngle)});
  CCompositeFigure special;
  special.SetDocument(doc);
  EXPECT_TRUE(special.SetRecord(group.data()));
  uint8_t parameters[16] = {};
  shared::PutU16LE(parameters, kind);
  EXPECT_NE(FdmSetFigureData(doc->GetStore(), special.GetRecord(), figures::kParametersKey,
                             parameters, sizeof parameters),
            0);
  const uint8_t* record = special.GetRecord();
  return Bytes(record, record + figures::RecordByteSize(doc->GetStore(), record));
}

// Special figures keep their corners unless their kind is one whose parts
// may be edited (1-4, 6, 7, 17-22, 30-43).
TEST_F(CornerModeTest, ASpecialFigureOfAKindThatKeepsItsShapeIsRefused) {
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  struct Case {
    uint16_t kind;  // 0: a plain composite
    bool cut;
  };
  for (const Case& c :
       {Case{5, false}, Case{8, false}, Case{0, true}, Case{1, true}, Case{17, true}}) {
    SCOPED_TRACE(c.kind);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    const int figure =
        Append(c.kind ? SpecialOfRightAngle(doc, c.kind)
                      : seltest::Composite(doc->GetStore(), 0, {seltest::Polyline(kRightAngle)}));
    const Bytes before = Record(figure);
    ASSERT_EQ(figures::IsSpecialFigureWithParameters(before.data()), c.kind != 0);
    CMouseMode* mode = Switch(kChamferType);
    const unsigned beeps = BwMessageBeepCount();
    Press(mode, {2000, 0});
    EXPECT_EQ(Record(figure) != before, c.cut);
    EXPECT_EQ(BwMessageBeepCount(), beeps + (c.cut ? 0 : 1));
  }
}

// The corner modes offer menu 323 where the menu key was pressed.
TEST_F(CornerModeTest, TheContextMenuIs323) {
  for (int type : {kChamferType, kRoundType, kRemoveType}) {
    SCOPED_TRACE(type);
    CMouseMode* mode = Switch(type);
    sink->Clear();
    EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 1);
    ASSERT_EQ(sink->CountOf(kEventShortcutMenuRequired), 1u);
    const RouteEvent& event = sink->events.back();
    ASSERT_EQ(event.args.size(), 4u);
    EXPECT_EQ((std::vector<LONG>{event.args[0].lVal, event.args[1].lVal, event.args[2].lVal,
                                 event.args[3].lVal}),
              (std::vector<LONG>{323, 40, 50, 1}));
  }
}

// A Bezier curve through the points with straight segments, the given one
// bent by a handle.
Bytes BezierThrough(const std::vector<FDMPOINT>& points, int bent) {
  cornercurve::Curve curve =
      cornercurve::AsBezier(cornercurve::ReadCurve(seltest::Polyline(points).data()));
  if (bent >= 0) curve.controls[static_cast<size_t>(bent)][0] = FDMPOINT{300, 300};
  return cornercurve::WriteCurve(curve);
}

TEST_F(CornerModeTest, ABezierVertexBetweenAStraightAndACurvedSegmentIsRefused) {
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  for (int bent : {-1, 1}) {
    SCOPED_TRACE(bent);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    const int figure = Append(BezierThrough(kRightAngle, bent));
    const Bytes before = Record(figure);
    CMouseMode* mode = Switch(kChamferType);
    const unsigned beeps = BwMessageBeepCount();
    Press(mode, {2000, 0});
    const std::vector<FDMPOINT> after = PointsOf(Record(figure));
    if (bent < 0) {
      EXPECT_EQ(XYs(after), XYs({{0, 0}, {1800, 0}, {2000, 200}, {2000, 2000}}));
    } else {
      EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
      EXPECT_EQ(Record(figure), before);
    }
  }
}

TEST_F(CornerModeTest, TheChamferSegmentAndTheRoundingArcAreFoundAgainAndRemoved) {
  const int figure = Append(seltest::Polyline(kRightAngle));
  const Bytes sharp = Record(figure);
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  // The chamfer's own segment, clicked with the remove type.
  Press(Switch(kChamferType), {2000, 0});
  ASSERT_EQ(PointsOf(Record(figure)).size(), 4u);
  EXPECT_EQ(Press(Switch(kRemoveType), {1900, 100}), 1);
  EXPECT_EQ(XYs(PointsOf(Record(figure))), XYs(kRightAngle));
  // A rounding makes a composite of two lines and the arc between them;
  // the arc clicked with the remove type passes both lines as its
  // neighbours and the sharp corner comes back.
  Press(Switch(kRoundType), {2000, 0});
  ASSERT_EQ(figures::RecordKindOf(Record(figure).data()), shared::FigureKind::Composite);
  // The middle of the arc about (1800, 200) of radius 200.
  EXPECT_EQ(Press(Switch(kRemoveType), {1941, 59}), 1);
  const Bytes back = Record(figure);
  ASSERT_EQ(figures::RecordKindOf(back.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(PointsOf(back)), XYs(kRightAngle));
}

TEST_F(CornerModeTest, OnACompositeOfTwoLinesJoinedByAnArcTheArcTakesBothLinesAsNeighbours) {
  // The arc a rounding of radius 200 leaves at the right angle (2000, 0).
  Append(seltest::Polyline(kRightAngle));
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  Press(Switch(kRoundType), {2000, 0});
  const Bytes arc = RoundingArc(doc->GetStore(), Record(0));
  ASSERT_FALSE(arc.empty());
  doc->DeleteFigure(page, 0);
  const int figure = Append(seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(0, 0, 1800, 0), arc, figtest::Line(2000, 200, 2000, 2000)}));
  const unsigned beeps = BwMessageBeepCount();
  // The middle of the arc about (1800, 200).
  EXPECT_EQ(Press(Switch(kRemoveType), {1941, 59}), 1);
  EXPECT_EQ(BwMessageBeepCount(), beeps);
  // The two lines and the arc's chord made one polyline, its corner sharp
  // again.
  const Bytes back = Record(figure);
  ASSERT_EQ(figures::RecordKindOf(back.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(PointsOf(back)), XYs(kRightAngle));
}

TEST_F(CornerModeTest, TheFirstVertexOfAClosedPolylineIsACorner) {
  const int figure =
      Append(seltest::Polyline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}}, 1));
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  EXPECT_EQ(Press(Switch(kChamferType), {0, 0}), 1);
  const std::vector<FDMPOINT> points = PointsOf(Record(figure));
  ASSERT_EQ(points.size(), 6u);
  // The corner (0, 0) gives way to points 200 along its two edges.
  bool alongFirst = false;
  bool alongLast = false;
  for (const FDMPOINT& p : points) {
    EXPECT_FALSE(p.x == 0 && p.y == 0);
    alongFirst = alongFirst || (p.x == 200 && p.y == 0);
    alongLast = alongLast || (p.x == 0 && p.y == 200);
  }
  EXPECT_TRUE(alongFirst);
  EXPECT_TRUE(alongLast);
}

TEST_F(CornerModeTest, ChamferWay1HandsThePressToTheCornerTrackerWhoseDragSetsTheSize) {
  const int figure = Append(seltest::Polyline(kRightAngle));
  UseSize(CCornerMode::kWayDrag, kFiveMillimetres);
  const LONG idleBusy = GetAutoBackupBusyCount();
  auto* mode = dynamic_cast<CCornerMode*>(Switch(kChamferType));
  ASSERT_NE(mode, nullptr);
  // The installed mode lets the automatic backup run until a drag starts.
  EXPECT_EQ(GetAutoBackupBusyCount(), idleBusy);
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, 2000, 0), 1);
  EXPECT_EQ(mode->GetTracker()->GetTrackState(), CCornerTracker::kDragging);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(GetAutoBackupBusyCount(), idleBusy + 1);
  // Dragged 300 units down the second edge: a chamfer of 300.
  mode->OnMouseMove(kLeft, page, 2000, 300);
  EXPECT_EQ(mode->OnLButtonUp(0, page, 2000, 300), 1);
  EXPECT_EQ(mode->GetTracker()->GetTrackState(), CCornerTracker::kReady);
  EXPECT_EQ(GetAutoBackupBusyCount(), idleBusy);
  EXPECT_EQ(XYs(PointsOf(Record(figure))), XYs({{0, 0}, {1700, 0}, {2000, 300}, {2000, 2000}}));
}

TEST_F(CornerModeTest, TheCursorShowsACornerUnderThePointerAndEndingFiresRepeatAfterAClick) {
  Append(seltest::Polyline(kRightAngle));
  UseSize(CCornerMode::kWaySetback, kFiveMillimetres);
  sink->Clear();
  CMouseMode* mode = Switch(kChamferType);
  constexpr DISPID kGuidanceEvent = 38;
  std::vector<LONG> guidance;
  for (const RouteEvent& event : sink->events) {
    if (event.id == kGuidanceEvent && !event.args.empty()) guidance.push_back(event.args[0].lVal);
  }
  ASSERT_FALSE(guidance.empty());
  EXPECT_EQ(guidance.back(), CCornerMode::kGuidance);
  mode->OnMouseMove(0, page, 2000, 1000);
  EXPECT_EQ(activePane->GetCursorShape(), CCornerMode::kCornerCursor);
  mode->OnMouseMove(0, page, 5000, 5000);
  EXPECT_EQ(activePane->GetCursorShape(), CCornerMode::kCursor);
  Press(mode, {2000, 0});
  sink->Clear();
  doc->SetInputMode(1);
  bool repeated = false;
  for (const RouteEvent& event : sink->events) repeated = repeated || event.id == kEventXbwRepeat;
  EXPECT_TRUE(repeated);
}

}  // namespace
