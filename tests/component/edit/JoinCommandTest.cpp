// The join command on a document's selection: what it joins in each mode,
// the checks before it changes anything, a lone composite target, its undo
// record, the engine entry without undo, and the join of a drawn figure
// with the picked targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/DravEvents.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FillRecord.h"
#include "edit/JoinCommand.h"
#include "edit/JoinUndo.h"
#include "edit/JoinWithFigureCommand.h"
#include "figures/PolylineFigure.h"
#include "geometry/TraceSmoother.h"
#include "UndoFixture.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using figtest::Line;
using figtest::PointsOf;
using undotest::Bytes;

constexpr uint32_t kTooManyTargets = 0x2020D15;

std::vector<std::pair<int32_t, int32_t>> XYs(const std::vector<FDMPOINT>& points) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const FDMPOINT& p : points) out.emplace_back(p.x, p.y);
  return out;
}

shared::FigureKind KindOf(const Bytes& record) { return figures::RecordKindOf(record.data()); }

// A circular arc of radius r about a centre from one store angle to another.
Bytes JoinArc(FDMPOINT centre, int16_t r, uint16_t start, uint16_t end) {
  Bytes arc = figtest::Ellipse(centre.x, centre.y, r, r);
  shared::PutU16LE(arc.data() + 28, start);
  shared::PutU16LE(arc.data() + 30, end);
  return arc;
}

// Quarter-turn store angles: 0 points right, 5760 up, 17280 down.
constexpr uint16_t kRight = 0;
constexpr uint16_t kDown = 17280;

bool IsClosedPolyline(const Bytes& record) {
  return KindOf(record) == shared::FigureKind::Polyline &&
         (shared::ReadU16LE(record.data() + figures::kStyleAt) >> 10 & 3) == 1;
}

class JoinCommandTest : public undotest::UndoViewTest {
 protected:
  // Runs the join on the current selection as the component's join method
  // does: through the selection manager with the settings.
  int Join(const JoinSettings& settings) {
    CJoinCommand command(doc, settings);
    return selection->ExecuteCommand(command, nullptr);
  }
  Bytes Record(int n) const { return PageRecords(page)[static_cast<size_t>(n)]; }
  void SelectAll(const std::vector<int>& figures) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(page, figure), 1);
    selection->CommitWorkingSelection(1, 0);
  }
  void ClearPage() {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
  }
  Bytes BezierOfLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const Bytes line = Line(x1, y1, x2, y2);
    auto figure = CreateFigureObjectFromRecord(doc, line.data());
    Bytes curve(6500);
    int error = 0;
    EXPECT_TRUE(figure->ToBezierInto(curve.data(), &error));
    curve.resize(shared::ReadU16LE(curve.data() + figures::kLengthAt));
    return curve;
  }
};

TEST_F(JoinCommandTest, LinesJoinWhenTheirEndsMeetWithinTheArea) {
  struct Case {
    const char* name;
    std::vector<Bytes> figures;
    uint16_t area;
    size_t figuresAfter;
  };
  const std::vector<Case> cases{
      // JoinArea 1 is area 0: ends match within 4 units on each axis.
      {"4 apart", {Line(0, 0, 1000, 0), Line(1004, 4, 2000, 500)}, 0, 1},
      {"5 apart", {Line(0, 0, 1000, 0), Line(1005, 0, 2000, 500)}, 0, 2},
      {"5 apart, area 1", {Line(0, 0, 1000, 0), Line(1005, 0, 2000, 500)}, 1, 1},
      // A line whose ends lie within the tolerance of each other.
      {"own ends", {Line(0, 0, 3, 0)}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    std::vector<int> all;
    for (const Bytes& figure : c.figures) all.push_back(Append(figure));
    const std::vector<Bytes> before = PageRecords(page);
    SelectAll(all);
    ASSERT_EQ(Join(JoinSettings{0, c.area, 0, 0, 0}), 1);
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_EQ(after.size(), c.figuresAfter);
    if (c.figuresAfter == before.size()) {
      EXPECT_EQ(after, before);
      continue;
    }
    ASSERT_EQ(KindOf(after[0]), shared::FigureKind::Polyline);
    EXPECT_EQ(XYs(PointsOf(after[0].data())).size(), 3u);
    EXPECT_EQ(PointsOf(after[0].data()).front().x, 0);
    EXPECT_EQ(Current(), std::vector<int>{0});
  }
}

// Lines on one plane keep it; lines on different planes join into a curve
// on the active pane's input plane.
TEST_F(JoinCommandTest, LinesOnDifferentPlanesJoinOnTheInputPlane) {
  constexpr uint16_t kPlaneFiveMask = 1u << 4;
  activePane->SetInputPlaneMask(kPlaneFiveMask);
  struct Case {
    uint8_t first;
    uint8_t second;
    uint8_t joined;
  };
  for (const Case c : {Case{3, 3, 3}, Case{3, 4, 5}}) {
    SCOPED_TRACE(c.second);
    ClearPage();
    Bytes first = Line(0, 0, 1000, 0);
    Bytes second = Line(1000, 0, 2000, 500);
    first[figures::kPlaneAt] = c.first;
    second[figures::kPlaneAt] = c.second;
    Append(first);
    Append(second);
    SelectCurrent({0, 1});
    ASSERT_EQ(Join(JoinSettings{}), 1);
    ASSERT_EQ(PageRecords(page).size(), 1u);
    EXPECT_EQ(Record(0)[figures::kPlaneAt], c.joined);
  }
}

// The edit setup's defaults (1, 3, 3, 3, 3) and its JoinArea 1: each value
// less 1, so that JoinArea 1 joins within 4 units.
TEST_F(JoinCommandTest, TheEditSetupsJoinValuesAreTakenLessOne) {
  CEditSetup setup;
  JoinSettings s = CJoinCommand::SettingsFromEditSetup(setup);
  EXPECT_EQ((std::vector<int>{s.mode, s.area, s.precision, s.smoothing, s.length}),
            (std::vector<int>{0, 2, 2, 2, 2}));
  setup.m_joinArea = 1;
  EXPECT_EQ(CJoinCommand::SettingsFromEditSetup(setup).area, 0);
}

TEST_F(JoinCommandTest, AChainWhoseEndsMeetWithinTheCloseToleranceIsClosed) {
  // area 1: ends link within 24 and the chain closes within 23.
  for (const int32_t gap : {23, 24}) {
    SCOPED_TRACE(gap);
    ClearPage();
    Append(Line(0, 0, 1000, 0));
    Append(Line(1000, 0, 1000, 1000));
    Append(Line(1000, 1000, 0, gap));
    SelectCurrent({0, 1, 2});
    ASSERT_EQ(Join(JoinSettings{0, 1, 0, 0, 0}), 1);
    ASSERT_EQ(PageRecords(page).size(), 1u);
    EXPECT_EQ(IsClosedPolyline(Record(0)), gap == 23);
  }
}

TEST_F(JoinCommandTest, TheModeDecidesWhatASingleBezierCurveBecomes) {
  const Bytes curve = BezierOfLine(0, 0, 1000, 500);
  struct Case {
    uint16_t mode;
    shared::FigureKind kind;
  };
  for (const Case c : {Case{0, shared::FigureKind::Bezier}, Case{1, shared::FigureKind::Polyline},
                       Case{2, shared::FigureKind::Bezier}}) {
    SCOPED_TRACE(c.mode);
    ClearPage();
    Append(curve);
    SelectCurrent({0});
    ASSERT_EQ(Join(JoinSettings{c.mode, 0, 0, 0, 0}), 1);
    const Bytes after = Record(0);
    EXPECT_EQ(KindOf(after), c.kind);
    if (c.mode != 1) {
      EXPECT_EQ(after, curve);
    }
  }
}

TEST_F(JoinCommandTest, ModeTwoMakesOneBezierCurveStartingAtTheLowerNumberedEnd) {
  Append(Line(-5000, -5000, -4000, -4000));            // 0: not selected
  Append(JoinArc({1000, 1000}, 1000, kDown, kRight));  // 1: (1000, 0) round to (2000, 1000)
  Append(seltest::Polyline({{2000, 1000}, {2000, 2000}, {3000, 2000}}));  // 2
  Append(Line(0, 0, 1000, 0));                                            // 3
  const Bytes untouched = Record(0);
  SelectCurrent({1, 2, 3});
  ASSERT_EQ(Join(JoinSettings{2, 0, 0, 0, 0}), 1);
  const std::vector<Bytes> after = PageRecords(page);
  // The chain's end figures are the polyline and the line: it starts at the
  // polyline's free end and takes its place; the arc and the line are
  // deleted.
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], untouched);
  ASSERT_EQ(KindOf(after[1]), shared::FigureKind::Bezier);
  const std::vector<FDMPOINT> anchors = PointsOf(after[1].data());
  ASSERT_FALSE(anchors.empty());
  EXPECT_EQ(XYs({anchors.front()}), XYs({FDMPOINT{3000, 2000}}));
  EXPECT_EQ(XYs({anchors.back()}), XYs({FDMPOINT{0, 0}}));
  EXPECT_EQ(Current(), std::vector<int>{1});
}

// A fill of one outline has its outline converted for the mode and keeps
// its place; it joins nothing.
TEST_F(JoinCommandTest, AFillsSingleOutlineIsConvertedForTheMode) {
  const Bytes square = seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 1);
  struct Case {
    uint16_t mode;
    shared::FigureKind outline;
  };
  for (const Case c : {Case{0, shared::FigureKind::Polyline}, Case{1, shared::FigureKind::Polyline},
                       Case{2, shared::FigureKind::Bezier}}) {
    SCOPED_TRACE(c.mode);
    ClearPage();
    Append(figtest::FillOf(square));
    const Bytes before = Record(0);
    SelectCurrent({0});
    ASSERT_EQ(Join(JoinSettings{c.mode, 0, 0, 0, 0}), 1);
    const Bytes after = Record(0);
    ASSERT_EQ(KindOf(after), shared::FigureKind::Fill);
    EXPECT_EQ(figures::RecordKindOf(FillOutlineAt(after.data(), 0)), c.outline);
    if (c.mode != 2) {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(JoinCommandTest, ChecksRaiseBeforeAnythingChanges) {
  for (int i = 0; i < 101; ++i) Append(Line(0, 10 * i, 100, 10 * i));
  std::vector<Bytes> before = PageRecords(page);
  std::vector<int> all(101);
  std::iota(all.begin(), all.end(), 0);
  SelectAll(all);
  EXPECT_EQ(seltest::RaisedCode([&] { Join(JoinSettings{}); }), kTooManyTargets);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);

  ClearPage();
  Append(figtest::Point(0, 0));
  Append(seltest::TextFrame(0, 0, 100, 100));
  before = PageRecords(page);
  SelectCurrent({0, 1});
  EXPECT_EQ(seltest::RaisedCode([&] { Join(JoinSettings{}); }),
            static_cast<uint32_t>(edit_error::kCommandFailed));
  EXPECT_EQ(PageRecords(page), before);
}

// A polyline of more points than a Bezier curve can be made of: mode 2
// raises the conversion's own code and changes nothing.
TEST_F(JoinCommandTest, AConversionsErrorIsRaisedAsItIs) {
  std::vector<FDMPOINT> points;
  for (int i = 0; i <= CPolylineFigure::kMaxEditedPoints; ++i) points.push_back({10 * i, i % 2});
  Append(figtest::Polyline(points));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  EXPECT_EQ(seltest::RaisedCode([&] {
              Join(JoinSettings{2, 0, 0, 0, 0});
            }),
            static_cast<uint32_t>(CPolylineFigure::kTooManyPointsForBezier));
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(JoinCommandTest, ALoneCompositeWhoseChildrenBecomeOneIsReplacedByThatChild) {
  Append(Line(-5000, 0, -4000, 0));
  Append(seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                            {Line(0, 0, 1000, 0), Line(1000, 0, 2000, 500)}));
  Append(
      seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                         {Line(0, 0, 1000, 0), Line(1000, 0, 2000, 500), Line(0, 900, 10, 900)}));
  SelectCurrent({1});
  ASSERT_EQ(Join(JoinSettings{}), 1);
  ASSERT_EQ(KindOf(Record(1)), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(PointsOf(Record(1).data())), XYs({{0, 0}, {1000, 0}, {2000, 500}}));
  EXPECT_EQ(Current(), std::vector<int>{1});

  // Two children left: the composite stays, holding them.
  SelectCurrent({2});
  ASSERT_EQ(Join(JoinSettings{}), 1);
  const Bytes group = Record(2);
  ASSERT_EQ(KindOf(group), shared::FigureKind::Composite);
  CCompositeFigure composite;
  composite.SetDocument(doc);
  ASSERT_TRUE(composite.SetRecord(group.data()));
  EXPECT_EQ(composite.ChildCount(), 2);
}

// A lone unit group is not joined: the command fails and nothing changes.
TEST_F(JoinCommandTest, ALoneUnitGroupIsNotJoined) {
  Append(seltest::Composite(doc->GetStore(), figures::kUnitGroup,
                            {Line(0, 0, 1000, 0), Line(1000, 0, 2000, 500)}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  EXPECT_EQ(seltest::RaisedCode([&] { Join(JoinSettings{}); }),
            static_cast<uint32_t>(edit_error::kCommandFailed));
  EXPECT_EQ(PageRecords(page), before);
}

// A lone special figure first becomes a plain composite; its children then
// join into one figure, which takes its place.
TEST_F(JoinCommandTest, ALoneSpecialFigureIsJoinedAsAPlainComposite) {
  CCompositeFigure special;
  special.SetDocument(doc);
  const Bytes group = seltest::Composite(doc->GetStore(), figures::kSpecialFigure,
                                         {Line(0, 0, 1000, 0), Line(1000, 0, 2000, 500)});
  ASSERT_TRUE(special.SetRecord(group.data()));
  const uint8_t parameters[16] = {1};
  ASSERT_NE(FdmSetFigureData(doc->GetStore(), special.GetRecord(), figures::kParametersKey,
                             parameters, sizeof parameters),
            0);
  ASSERT_TRUE(special.IsSpecialFigure());
  const uint16_t length = shared::ReadU16LE(special.GetRecord() + figures::kLengthAt);
  Append(Bytes(special.GetRecord(), special.GetRecord() + length));
  SelectCurrent({0});
  ASSERT_EQ(Join(JoinSettings{}), 1);
  ASSERT_EQ(PageRecords(page).size(), 1u);
  ASSERT_EQ(KindOf(Record(0)), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(PointsOf(Record(0).data())), XYs({{0, 0}, {1000, 0}, {2000, 500}}));
}

TEST_F(JoinCommandTest, TheEngineEntryJoinsACompositeWithoutUndoAndAnswersZeroOnFailure) {
  CCompositeFigure composite;
  composite.SetDocument(doc);
  const Bytes arcs =
      seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                         {JoinArc({1000, 1000}, 1000, kDown, kRight),
                          JoinArc({3000, 1000}, 1000, 11520, kDown), Line(0, 0, 1000, 0)});
  ASSERT_TRUE(composite.SetRecord(arcs.data()));
  CJoinCommand command(doc);
  ASSERT_EQ(command.JoinCompositeDefault(&composite), 1);
  EXPECT_EQ(composite.ChildCount(), 1);
  EXPECT_EQ(figures::RecordKindOf(composite.GetChild(0)), shared::FigureKind::Bezier);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  // The default settings (0, 4, 4, 0, 4) went to the document's record.
  TraceSettingsRecord written;
  ASSERT_TRUE(doc->GetTraceSettings(&written));
  EXPECT_EQ((std::vector<int>{written.unitMode, written.secondMode, written.precision,
                              written.smoothness, written.length}),
            (std::vector<int>{0, 4, 4, 0, 4}));

  // 400 and 400 points make a polyline past its limit.
  std::vector<FDMPOINT> first, second;
  for (int i = 0; i < 400; ++i) first.push_back({i, 0});
  for (int i = 0; i < 400; ++i) second.push_back({399 + i, 1});
  const Bytes long_ = seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                                         {figtest::Polyline(first), figtest::Polyline(second)});
  ASSERT_TRUE(composite.SetRecord(long_.data()));
  EXPECT_EQ(seltest::RaisedCode([&] { EXPECT_EQ(command.JoinCompositeDefault(&composite), 0); }),
            0u);
  EXPECT_EQ(composite.ChildCount(), 2);
}

TEST_F(JoinCommandTest, TheUndoRecordPacksTheSettingsIntoOneWord) {
  const JoinSettings settings{2, 4, 3, 5, 1};
  const uint32_t packed = CJoinUndo::Pack(settings);
  EXPECT_EQ(packed, 2u | 4u << 2 | 3u << 5 | 5u << 8 | 1u << 11);
  const JoinSettings back = CJoinUndo::Unpack(packed);
  EXPECT_EQ((std::vector<int>{back.mode, back.area, back.precision, back.smoothing, back.length}),
            (std::vector<int>{2, 4, 3, 5, 1}));
}

TEST_F(JoinCommandTest, UndoGivesTheFiguresBackSelectedAndRedoJoinsThemAgain) {
  Append(Line(-5000, 0, -4000, 0));
  Append(Line(1010, 10, 2000, 500));
  Append(Line(0, 0, 1000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({1, 2});
  // The ends are 10 apart: only area 1 joins them, so the redo must take
  // the stored area and not the document's settings record.
  ASSERT_EQ(Join(JoinSettings{1, 1, 0, 0, 0}), 1);
  ASSERT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), CJoinUndo::kCategory);
  const std::vector<Bytes> joined = PageRecords(page);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(Current(), std::vector<int>{1});

  // Another join writes its settings into the document's record meanwhile.
  const CJoinCommand other(doc, JoinSettings{});
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), (std::vector<int>{1, 2}));
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), joined);
  EXPECT_EQ(Current(), std::vector<int>{1});
}

class JoinWithFigureTest : public JoinCommandTest {
 protected:
  // Runs the command over the working selection as the document's step
  // for drawn figures does: inside a group it closes or aborts.
  int JoinDrawn(const Bytes& drawn) {
    Bytes record = drawn;
    CJoinWithFigureCommand command(doc, CJoinWithFigureCommand::kDrawnFigureSettings);
    command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
    Manager()->BeginGroup(CEditCommand::kGenericUndoCategory, nullptr);
    const int result = command.Run(record.data(), 1);
    if (result == 1) {
      Manager()->EndGroup();
    } else {
      Manager()->AbortGroup();
    }
    return result;
  }
};

TEST_F(JoinWithFigureTest, ADrawnLineThatMeetsATargetJoinsIntoItsPlace) {
  Append(Line(-5000, 0, -4000, 0));
  Append(Line(0, 0, 1000, 0));
  Append(Line(-3000, 0, -2000, 0));
  const uint32_t blocks = MiscBlockCount();
  SelectWorking({1});
  ASSERT_EQ(JoinDrawn(Line(1003, 2, 2000, 500)), 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 3u);
  ASSERT_EQ(KindOf(after[1]), shared::FigureKind::Polyline);
  EXPECT_EQ(XYs(PointsOf(after[1].data())), XYs({{0, 0}, {1000, 0}, {2000, 500}}));
  EXPECT_EQ(Working(), std::vector<int>{1});
  EXPECT_EQ(MiscBlockCount(), blocks) << "the scratch page set is freed";
}

// The first target picked is not the lowest: the joined figure goes where
// it was once the targets below it are gone.
TEST_F(JoinWithFigureTest, TheJoinedFigureTakesTheFirstPickedTargetsPlace) {
  Append(Line(0, 0, 1000, 0));
  const Bytes other = Line(-5000, 0, -4000, 0);
  Append(other);
  Append(Line(1500, 600, 2000, 600));
  // Each figure added to the working selection goes to its head.
  SelectWorking({0, 2});
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kWorkingSlot)->GetNthFigureNumber(1), 2);
  ASSERT_EQ(JoinDrawn(Line(1000, 0, 1500, 600)), 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], other);
  ASSERT_EQ(KindOf(after[1]), shared::FigureKind::Polyline);
  // On the scratch page the first target is figure 0: the chain starts at
  // its free end.
  EXPECT_EQ(XYs(PointsOf(after[1].data())), XYs({{2000, 600}, {1500, 600}, {1000, 0}, {0, 0}}));
  EXPECT_EQ(Working(), std::vector<int>{1});
}

// A target after the first that is a composite carrying more than
// special-figure parameters (here a group name) is asked about once; the
// container's default answer lets the join go on with its first child.
TEST_F(JoinWithFigureTest, AComposedTargetAfterTheFirstIsAskedAboutOnce) {
  Append(Line(0, 0, 1000, 0));
  for (int i = 0; i < 2; ++i) {
    CCompositeFigure group;
    group.SetDocument(doc);
    const Bytes plain = seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                                           {Line(1500 + 500 * i, 600, 2000 + 500 * i, 600)});
    ASSERT_TRUE(group.SetRecord(plain.data()));
    const uint8_t name[figures::kGroupNameBytes] = {'g'};
    ASSERT_NE(FdmSetFigureData(doc->GetStore(), group.GetRecord(), figures::kGroupNameKey, name,
                               sizeof name),
              0);
    const uint16_t length = shared::ReadU16LE(group.GetRecord() + figures::kLengthAt);
    Append(Bytes(group.GetRecord(), group.GetRecord() + length));
  }
  SelectWorking({2, 1, 0});
  sink->Clear();
  ASSERT_EQ(JoinDrawn(Line(1000, 0, 1500, 600)), 1);
  ASSERT_EQ(PageRecords(page).size(), 1u);
  EXPECT_EQ(XYs(PointsOf(Record(0).data())),
            XYs({{0, 0}, {1000, 0}, {1500, 600}, {2000, 600}, {2500, 600}}));
  ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
  const RouteEvent& inquiry =
      *std::find_if(sink->events.begin(), sink->events.end(),
                    [](const RouteEvent& event) { return event.id == kEventXbwInquire; });
  ASSERT_EQ(inquiry.args.size(), 3u);
  EXPECT_EQ(inquiry.args[0].lVal, 0x202127A);
  EXPECT_EQ(inquiry.args[1].lVal, 1);
}

TEST_F(JoinWithFigureTest, ADrawnLineThatMeetsNoTargetChangesNothing) {
  Append(Line(0, 0, 1000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  const int history = Manager()->GetHistoryCount();
  const uint32_t blocks = MiscBlockCount();
  SelectWorking({0});
  EXPECT_EQ(JoinDrawn(Line(1100, 0, 2000, 500)), 0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), history);
  EXPECT_EQ(MiscBlockCount(), blocks) << "the scratch page set is freed";
}

TEST_F(JoinWithFigureTest, TheDocumentJoinsADrawnRoadLineWithThePickedTarget) {
  Append(Line(0, 0, 1000, 0));
  SelectWorking({0});
  selection->SwapSlots(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  const Bytes drawn = Line(1000, 0, 1500, 600);
  auto figure = CreateFigureObjectFromRecord(doc, drawn.data());
  ASSERT_EQ(doc->AddDrawnFigure(page, figure.get(), 57), 1);
  ASSERT_EQ(PageRecords(page).size(), 1u);
  // The joined path is laid out again as a road line, the path its child.
  const Bytes joined = Record(0);
  ASSERT_EQ(GetCompositeFigureType(joined.data()), 57);
  auto road = CreateFigureObjectFromRecord(doc, joined.data());
  auto* composite = dynamic_cast<CCompositeFigure*>(road.get());
  ASSERT_NE(composite, nullptr);
  ASSERT_EQ(composite->ChildCount(), 1);
  EXPECT_EQ(XYs(PointsOf(composite->GetChild(0))), XYs({{0, 0}, {1000, 0}, {1500, 600}}));
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(),
            CEditCommand::kGenericUndoCategory);
}

}  // namespace
