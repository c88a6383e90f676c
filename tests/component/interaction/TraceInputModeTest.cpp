// The trace mode: points by mouse movement, the point limit, closing with
// Ctrl, the trace marking, the fitted curve and its fill, the settings the
// plain trace and the road kinds read, a fit that fails, the auto-scroll
// switch and the host notice of Esc.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "figures/FillFigure.h"
#include "geometry/TraceSmoother.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/TraceInputMode.h"
#include "objectmodel/EditSetup.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::PointAt;
using drawtest::operator==;

constexpr int kTraceType = 17;
constexpr int kRoadTraceType = 25;
constexpr int kRailwayTraceType = 32;
constexpr int kPrivateRailwayTraceType = 39;

class TraceInputModeTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    CInputSetup* setup = doc->GetInputSetup();
    saved_ = {setup->m_traceDrawingData,       setup->m_traceDrawingPrecise,
              setup->m_traceDrawingSmooth,     setup->m_traceDrawingLength,
              doc->GetEditSetup()->m_joinMode, doc->GetEditSetup()->m_joinArea,
              setup->m_traceRoadData,          setup->m_traceRoadPrecise,
              setup->m_traceRoadSmooth,        setup->m_traceRoadLength};
    doc->GetTraceSettings(&savedFitting_);
    setup->m_traceDrawingData = 1;
  }
  void TearDown() override {
    CInputSetup* setup = doc->GetInputSetup();
    setup->m_traceDrawingData = saved_[0];
    setup->m_traceDrawingPrecise = saved_[1];
    setup->m_traceDrawingSmooth = saved_[2];
    setup->m_traceDrawingLength = saved_[3];
    doc->GetEditSetup()->m_joinMode = saved_[4];
    doc->GetEditSetup()->m_joinArea = saved_[5];
    setup->m_traceRoadData = saved_[6];
    setup->m_traceRoadPrecise = saved_[7];
    setup->m_traceRoadSmooth = saved_[8];
    setup->m_traceRoadLength = saved_[9];
    doc->SetTraceSettings(savedFitting_);
    DrawingModeTest::TearDown();
  }
  // The document point dx, dy pixels away from p.
  FDMPOINT Pixels(FDMPOINT p, int dx, int dy) {
    return At(activePane->ClientToDocX(activePane->DocToClientX(p.x) + dx),
              activePane->ClientToDocY(activePane->DocToClientY(p.y) + dy));
  }
  void Move(CMouseMode* mode, FDMPOINT p, UINT keys = MK_LBUTTON) {
    mode->OnMouseMove(keys, page, p.x, p.y);
  }
  // Press at the first point, move through the others, release at the last.
  void Trace(CMouseMode* mode, const std::vector<FDMPOINT>& points) {
    mode->OnLButtonDown(MK_LBUTTON, page, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) Move(mode, points[i]);
    mode->OnLButtonUp(kNoKeys, page, points.back().x, points.back().y);
  }
  // A trace of four steps of side pixels from o.
  std::vector<FDMPOINT> Square(FDMPOINT o = At(0, 0), int side = 40) {
    return {o, Pixels(o, side, 0), Pixels(o, side, side), Pixels(o, 0, side),
            Pixels(o, 0, 2 * side)};
  }
  int16_t AutoScroll() { return doc->GetApp()->Settings().autoScroll; }

 private:
  std::vector<int16_t> saved_;
  TraceSettingsRecord savedFitting_;
};

TEST_F(TraceInputModeTest, MovesUnderThreePixelsAddNoPoint) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(1000, 1000);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  Move(mode, Pixels(start, 2, 2));
  EXPECT_EQ(mode->GetPointCount(), 1) << "2.8 pixels";
  Move(mode, Pixels(start, 3, 0));
  EXPECT_EQ(mode->GetPointCount(), 2) << "3 pixels";
  Move(mode, Pixels(start, 3, 2));
  EXPECT_EQ(mode->GetPointCount(), 2) << "2 pixels from the last point";
  Move(mode, Pixels(start, 30, 0));
  EXPECT_EQ(mode->GetPointCount(), 3) << "one point per accepted move, not per pixel";
  mode->OnLButtonUp(kNoKeys, page, 0, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 3);
  EXPECT_TRUE(PointAt(record, 18) == start);
  EXPECT_TRUE(PointAt(record, 34) == Pixels(start, 30, 0));
}

TEST_F(TraceInputModeTest, TheRecordIsAPolylineMarkedAsATrace) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  doc->GetBorder(0)->m_lineStyle = 1;
  const std::vector<FDMPOINT> points = Square();
  Trace(mode, points);
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 2) & 0x300, 0);
  const uint16_t word6 = shared::ReadU16LE(record.data() + 6);
  EXPECT_EQ(word6 & 0x100, 0);
  EXPECT_EQ(word6 & 0xE00, 0xE00);
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), points.size());
  EXPECT_EQ(record.size(), 18 + 8 * points.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(PointAt(record, 18 + 8 * i) == points[i]);
  EXPECT_TRUE(doc->GetLastInputCompanion().x == points.back().x &&
              doc->GetLastInputCompanion().y == points.back().y);
  EXPECT_TRUE(mode->IsIdle());
}

TEST_F(TraceInputModeTest, AClickWithoutMovementRecordsUntilTheNextClick) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(500, 500);
  Click(mode, start);
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(mode->IsIdle());
  Move(mode, Pixels(start, 20, 0), kNoKeys);
  Move(mode, Pixels(start, 20, 20), kNoKeys);
  Click(mode, Pixels(start, 20, 20));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 3);
}

TEST_F(TraceInputModeTest, The701stPointBeepsAndIsDropped) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(0, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  for (int i = 1; i < 700; ++i) Move(mode, Pixels(start, (i % 2) * 5, i * 4));
  ASSERT_EQ(mode->GetPointCount(), 700);
  const unsigned beeps = BwMessageBeepCount();
  Move(mode, Pixels(start, 100, 0));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetPointCount(), 700);
  EXPECT_FALSE(mode->IsIdle()) << "tracing goes on";
  mode->OnLButtonUp(kNoKeys, page, 0, 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 700);
}

TEST_F(TraceInputModeTest, CtrlAfterTheThirdPointClosesOntoTheStartAndMovesTheCursor) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(2000, 2000);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  Move(mode, Pixels(start, 40, 0), MK_LBUTTON | kCtrl);
  Move(mode, Pixels(start, 40, 40), MK_LBUTTON | kCtrl);
  EXPECT_EQ(mode->GetPointCount(), 3) << "Ctrl before the third point changes nothing";
  const FDMPOINT far = Pixels(start, 0, 60);
  Move(mode, far, MK_LBUTTON | kCtrl);
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT expected{activePane->DocToClientX(start.x), activePane->DocToClientY(start.y)};
  ClientToScreen(activePane->m_hWnd, &expected);
  EXPECT_EQ(cursor.x, expected.x);
  EXPECT_EQ(cursor.y, expected.y);
  mode->OnLButtonUp(kNoKeys, page, start.x, start.y);
  const Bytes record = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 4);
  EXPECT_TRUE(PointAt(record, 18 + 24) == start);
}

// With data 2 the trace is fitted with the document's fitting record, which
// the mode fills from the edit settings' join mode and area and the trace
// settings (each less 1); with the fill switch on the same curve is the
// outline of a fill.
TEST_F(TraceInputModeTest, DataTwoFitsACurveWithTheSettingsAndTheFillSwitchFillsIt) {
  struct Case {
    int16_t joinMode, joinArea, precise, smooth, length;
  };
  const Case cases[] = {{3, 2, 5, 1, 4}, {1, 5, 2, 4, 3}};
  CInputSetup* setup = doc->GetInputSetup();
  setup->m_traceDrawingData = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.precise);
    doc->GetEditSetup()->m_joinMode = c.joinMode;
    doc->GetEditSetup()->m_joinArea = c.joinArea;
    setup->m_traceDrawingPrecise = c.precise;
    setup->m_traceDrawingSmooth = c.smooth;
    setup->m_traceDrawingLength = c.length;
    doc->SetTraceSettings(TraceSettingsRecord{});
    doc->GetInterior()->m_interiorType = 0;
    auto* mode = Start<CTraceInputMode>(kTraceType);
    const int before = Count();
    Trace(mode, Square());
    ASSERT_EQ(Count(), before + 1);
    const Bytes curve = LastRecord();
    EXPECT_EQ(figures::RecordKindOf(curve.data()), shared::FigureKind::Bezier);
    EXPECT_GE(shared::ReadU16LE(curve.data() + 16), 2);
    TraceSettingsRecord fitting;
    ASSERT_TRUE(doc->GetTraceSettings(&fitting));
    EXPECT_EQ(fitting.unitMode, c.joinMode - 1);
    EXPECT_EQ(fitting.secondMode, c.joinArea - 1);
    EXPECT_EQ(fitting.precision, c.precise - 1);
    EXPECT_EQ(fitting.smoothness, c.smooth - 1);
    EXPECT_EQ(fitting.length, c.length - 1);

    doc->GetInterior()->m_interiorType = 1;
    Trace(mode, Square());
    ASSERT_EQ(Count(), before + 2);
    const Bytes fillRecord = LastRecord();
    ASSERT_EQ(figures::RecordKindOf(fillRecord.data()), shared::FigureKind::Fill);
    CFillFigure fill;
    fill.SetDocument(doc);
    ASSERT_TRUE(fill.SetRecord(fillRecord.data()));
    ASSERT_EQ(fill.GetOutlineCount(), 1);
    const uint8_t* outline = fill.GetOutline(0);
    ASSERT_NE(outline, nullptr);
    // Byte 0, the plane, is the page figure's own.
    EXPECT_EQ(Bytes(outline + 1, outline + shared::ReadU16LE(outline + 4)),
              Bytes(curve.begin() + 1, curve.end()))
        << "the fill's outline is the fitted curve";
  }
}

// The fitting record governs the fit: the precision setting decides how
// closely the curve follows a wavy trace.
TEST_F(TraceInputModeTest, ThePrecisionSettingReachesTheFit) {
  CInputSetup* setup = doc->GetInputSetup();
  setup->m_traceDrawingData = 2;
  setup->m_traceDrawingSmooth = 1;
  std::vector<FDMPOINT> wave;
  const FDMPOINT origin = At(0, 0);
  for (int i = 0; i < 30; ++i) wave.push_back(Pixels(origin, i * 12, (i % 2) * 6));
  auto anchors = [&](int16_t precise) {
    setup->m_traceDrawingPrecise = precise;
    auto* mode = Start<CTraceInputMode>(kTraceType);
    Trace(mode, wave);
    const Bytes record = LastRecord();
    EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Bezier);
    return static_cast<int>(shared::ReadU16LE(record.data() + 16));
  };
  const int loose = anchors(1);
  const int precise = anchors(5);
  EXPECT_GT(precise, loose);
}

// The plain trace reads the drawing settings; the curved road and the two
// railways read the road settings, for the data setting (the fitting
// record is filled only when a curve is fitted) and for the fit alike.
TEST_F(TraceInputModeTest, TheRoadKindsReadTheRoadSettingsAndThePlainTraceTheDrawingSettings) {
  CInputSetup* setup = doc->GetInputSetup();
  doc->GetEditSetup()->m_joinMode = 3;
  doc->GetEditSetup()->m_joinArea = 2;
  setup->m_traceDrawingPrecise = 2;
  setup->m_traceDrawingSmooth = 4;
  setup->m_traceDrawingLength = 3;
  setup->m_traceRoadPrecise = 5;
  setup->m_traceRoadSmooth = 1;
  setup->m_traceRoadLength = 4;
  const TraceSettingsRecord untouched{9, 9, 9, 9, 9};
  const TraceSettingsRecord drawingFit{2, 1, 1, 3, 2};
  const TraceSettingsRecord roadFit{2, 1, 4, 0, 3};
  struct Case {
    int type;
    int32_t style;
    int16_t drawingData, roadData;
    TraceSettingsRecord fitting;
  };
  const Case cases[] = {
      {kTraceType, 0, 2, 1, drawingFit},      {kTraceType, 0, 1, 2, untouched},
      {kRoadTraceType, 57, 1, 2, roadFit},    {kRoadTraceType, 57, 2, 1, untouched},
      {kRailwayTraceType, 27, 1, 2, roadFit}, {kPrivateRailwayTraceType, 58, 1, 2, roadFit}};
  int shift = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", drawing data " << c.drawingData
                                    << ", road data " << c.roadData);
    // Each trace apart from the others: a road ending on another joins it.
    shift += 30;
    setup->m_traceDrawingData = c.drawingData;
    setup->m_traceRoadData = c.roadData;
    doc->SetTraceSettings(untouched);
    auto* mode = Start<CTraceInputMode>(c.type);
    EXPECT_EQ(mode->GetStyle(), c.style);
    // The private railway's ticks are as long as the line is wide and as
    // far apart: a wide line keeps their number within a composite's.
    doc->GetBorder(0)->m_weight = 2.0;
    const int before = Count();
    Trace(mode, Square(Pixels(At(0, 0), shift, 0), 10));
    ASSERT_EQ(Count(), before + 1);
    TraceSettingsRecord fitting;
    ASSERT_TRUE(doc->GetTraceSettings(&fitting));
    EXPECT_EQ(fitting.unitMode, c.fitting.unitMode);
    EXPECT_EQ(fitting.secondMode, c.fitting.secondMode);
    EXPECT_EQ(fitting.precision, c.fitting.precision);
    EXPECT_EQ(fitting.smoothness, c.fitting.smoothness);
    EXPECT_EQ(fitting.length, c.fitting.length);
    const Bytes record = LastRecord();
    if (c.type == kTraceType) {
      EXPECT_EQ(figures::RecordKindOf(record.data()),
                c.drawingData == 2 ? shared::FigureKind::Bezier : shared::FigureKind::Polyline);
    } else {
      EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Composite)
          << "the road or railway built along the trace";
      EXPECT_EQ(record[8], 0x14);
    }
  }
}

// A trace the fit cannot turn into a curve (more corners than a curve may
// have anchors) ends as a finished trace does, without a figure.
TEST_F(TraceInputModeTest, AFailedFitEndsTheTraceWithoutAFigure) {
  CInputSetup* setup = doc->GetInputSetup();
  setup->m_traceDrawingData = 2;
  setup->m_traceDrawingPrecise = 5;
  setup->m_traceDrawingSmooth = 1;
  auto* mode = Start<CTraceInputMode>(kTraceType);
  // A first trace, selected when it is added, so that the selection
  // overlay shows between the traces.
  Trace(mode, Square());
  ASSERT_EQ(Count(), 1);
  CModeOverlay* selectionOverlay = selection->GetSelectionOverlay();
  ASSERT_NE(selectionOverlay, nullptr);
  const bool overlayShown = selectionOverlay->IsShown();
  sink->Clear();
  doc->SetInputMode(1);
  ASSERT_EQ(Fired(kEventXbwRepeat), 1) << "the mode fires Repeat after a figure";

  mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(0, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  for (int i = 1; i < 400; ++i) Move(mode, Pixels(start, (i % 2) * 8, i * 4));
  EXPECT_FALSE(selectionOverlay->IsShown());
  sink->Clear();
  TakeNotices();
  EXPECT_EQ(mode->OnLButtonUp(kNoKeys, page, 0, 0), 0);
  EXPECT_EQ(Count(), 1) << "nothing added";
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(mode->GetPointCount(), 0);
  EXPECT_FALSE(mode->HoldsBusyToken());
  EXPECT_EQ(mode->GetCreated(), 0);
  EXPECT_EQ(selectionOverlay->IsShown(), overlayShown);
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{8});
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{20});
  EXPECT_TRUE(TakeNotices().empty());
  sink->Clear();
  doc->SetInputMode(1);
  EXPECT_EQ(Fired(kEventXbwRepeat), 0) << "no figure, no Repeat";
}

TEST_F(TraceInputModeTest, AutoScrollIsOffWhileTheModeExists) {
  const int16_t before = AutoScroll();
  doc->GetApp()->MutableSettings().autoScroll = 1;
  Start<CTraceInputMode>(kTraceType);
  EXPECT_EQ(AutoScroll(), 0);
  doc->SetInputMode(1);
  EXPECT_EQ(AutoScroll(), 1);
  doc->GetApp()->MutableSettings().autoScroll = before;
}

TEST_F(TraceInputModeTest, EscAndTheRightButtonCancelAndEscIdleStillNotifies) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 0, 0), 0);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  Move(mode, Pixels(At(0, 0), 30, 0));
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle()) << "the whole trace goes";
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(mode->HoldsBusyToken());
}

// Enter and Space start a trace at the cursor, and while tracing add the
// cursor as the last point and finish.
TEST_F(TraceInputModeTest, EnterAndSpaceStartAndFinishAtTheCursor) {
  for (bool space : {false, true}) {
    SCOPED_TRACE(space ? "Space" : "Enter");
    auto* mode = Start<CTraceInputMode>(kTraceType);
    const int before = Count();
    auto key = [&](FDMPOINT p) {
      return space ? mode->OnSpaceKey(kNoKeys, page, p.x, p.y)
                   : mode->OnEnterKey(kNoKeys, page, p.x, p.y);
    };
    const FDMPOINT a = At(1000, 1000);
    const FDMPOINT b = Pixels(a, 40, 0);
    const FDMPOINT c = Pixels(a, 40, 40);
    EXPECT_EQ(key(a), 1);
    EXPECT_FALSE(mode->IsIdle());
    Move(mode, b, kNoKeys);
    EXPECT_NE(key(c), 0);
    EXPECT_TRUE(mode->IsIdle());
    ASSERT_EQ(Count(), before + 1);
    const Bytes record = LastRecord();
    ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 3);
    EXPECT_TRUE(PointAt(record, 18) == a);
    EXPECT_TRUE(PointAt(record, 18 + 8) == b);
    EXPECT_TRUE(PointAt(record, 18 + 16) == c);
  }
}

// Backspace cancels the whole trace as Esc does; idle it answers 0 and
// still tells the host.
TEST_F(TraceInputModeTest, BackspaceCancelsAndIdleStillNotifies) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  Move(mode, Pixels(At(0, 0), 30, 0));
  TakeNotices();
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 0, 0), 0);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

// While tracing the snap reference is the last recorded point and only
// the plain point snap (finder flags 1) applies; idle every snap does.
TEST_F(TraceInputModeTest, TheSnapReferenceIsTheLastPointAndOnlyPlainSnapsApply) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  POINT reference{};
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  EXPECT_EQ(mode->WantsPointSnap(2), 1);
  const FDMPOINT start = At(500, 500);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  const FDMPOINT next = Pixels(start, 0, 50);
  Move(mode, next);
  Move(mode, Pixels(next, 1, 1));
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, next.x) << "a move under 3 pixels records nothing";
  EXPECT_EQ(reference.y, next.y);
  EXPECT_EQ(mode->WantsPointSnap(1), 1);
  EXPECT_EQ(mode->WantsPointSnap(2), 0);
  EXPECT_EQ(mode->WantsPointSnap(3), 0);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// A press with Ctrl starts the trace at the last input point (the end of
// the previous trace) and puts the cursor there.
TEST_F(TraceInputModeTest, CtrlStartsAtTheLastInputPointAndMovesTheCursor) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const std::vector<FDMPOINT> first = Square();
  Trace(mode, first);
  ASSERT_EQ(Count(), 1);
  const FDMPOINT press = At(6000, 6000);
  mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, press.x, press.y);
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT expected{activePane->DocToClientX(first.back().x),
                 activePane->DocToClientY(first.back().y)};
  ClientToScreen(activePane->m_hWnd, &expected);
  EXPECT_EQ(cursor.x, expected.x);
  EXPECT_EQ(cursor.y, expected.y);
  const FDMPOINT next = Pixels(first.back(), 40, 0);
  Move(mode, next);
  mode->OnLButtonUp(kNoKeys, page, next.x, next.y);
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(PointAt(LastRecord(), 18) == first.back());
}

// A release near the press (the movement under 3 pixels recorded nothing)
// still ends the trace with the release point as its second point.
TEST_F(TraceInputModeTest, AReleaseNearThePressAddsTheReleasePoint) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(1000, 1000);
  const FDMPOINT release = Pixels(start, 1, 1);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  Move(mode, release);
  EXPECT_EQ(mode->GetPointCount(), 1);
  mode->OnLButtonUp(kNoKeys, page, release.x, release.y);
  EXPECT_TRUE(mode->IsIdle());
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 2);
  EXPECT_TRUE(PointAt(record, 18) == start);
  EXPECT_TRUE(PointAt(record, 26) == release);
}

// With the fill switch on the plain trace becomes a fill whose outline is
// the traced polyline; the road kinds build their road and no fill.
TEST_F(TraceInputModeTest, TheFillSwitchFillsThePlainTraceOnly) {
  doc->GetInterior()->m_interiorType = 1;
  doc->GetInputSetup()->m_traceRoadData = 1;
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const std::vector<FDMPOINT> points = Square();
  Trace(mode, points);
  ASSERT_EQ(Count(), 1);
  const Bytes fillRecord = LastRecord();
  ASSERT_EQ(figures::RecordKindOf(fillRecord.data()), shared::FigureKind::Fill);
  CFillFigure fill;
  fill.SetDocument(doc);
  ASSERT_TRUE(fill.SetRecord(fillRecord.data()));
  ASSERT_EQ(fill.GetOutlineCount(), 1);
  const uint8_t* outline = fill.GetOutline(0);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(figures::RecordKindOf(outline), shared::FigureKind::Polyline);
  ASSERT_EQ(shared::ReadU16LE(outline + 16), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(figures::ReadRecordPoint(outline + 18 + 8 * i) == points[i]) << i;
  }
  EXPECT_EQ(shared::ReadU16LE(outline + 6) & 0xE00, 0xE00) << "still marked as a trace";

  mode = Start<CTraceInputMode>(kRoadTraceType);
  Trace(mode, Square(Pixels(At(0, 0), 200, 0)));
  ASSERT_EQ(Count(), 2);
  const Bytes road = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(road.data()), shared::FigureKind::Composite);
  EXPECT_EQ(road[8], 0x14);
}

// The trace takes no keys of its own: Shift and Ctrl pressed while tracing
// add no point (Ctrl closes the trace only with a movement).
TEST_F(TraceInputModeTest, ShiftAndCtrlAloneAddNoPoint) {
  auto* mode = Start<CTraceInputMode>(kTraceType);
  const FDMPOINT start = At(1000, 1000);
  mode->OnLButtonDown(MK_LBUTTON, page, start.x, start.y);
  for (int i = 1; i <= 3; ++i) Move(mode, Pixels(start, 20 * i, 0));
  ASSERT_EQ(mode->GetPointCount(), 4);
  const FDMPOINT cursor = Pixels(start, 60, 60);
  for (UINT key : {UINT{VK_SHIFT}, UINT{VK_CONTROL}}) {
    EXPECT_EQ(mode->OnKeyDown(key, 1, 0, page, cursor.x, cursor.y), 0);
    EXPECT_EQ(mode->OnKeyUp(key, 1, 0, page, cursor.x, cursor.y), 0);
  }
  EXPECT_EQ(mode->GetPointCount(), 4);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

}  // namespace
