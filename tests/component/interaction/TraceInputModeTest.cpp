// The trace mode: points by mouse movement, the point limit, closing with
// Ctrl, the trace marking, the fitted curve and its fill, the auto-scroll
// switch and the host notice of Esc.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "geometry/TraceSmoother.h"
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

class TraceInputModeTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    CInputSetup* setup = doc->GetInputSetup();
    saved_ = {setup->m_traceDrawingData,       setup->m_traceDrawingPrecise,
              setup->m_traceDrawingSmooth,     setup->m_traceDrawingLength,
              doc->GetEditSetup()->m_joinMode, doc->GetEditSetup()->m_joinArea};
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
  std::vector<FDMPOINT> Square() {
    const FDMPOINT o = At(0, 0);
    return {o, Pixels(o, 40, 0), Pixels(o, 40, 40), Pixels(o, 0, 40), Pixels(o, 0, 80)};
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

TEST_F(TraceInputModeTest, DataTwoFitsACurveWithTheSettingsAndTheFillSwitchFillsIt) {
  CInputSetup* setup = doc->GetInputSetup();
  setup->m_traceDrawingData = 2;
  setup->m_traceDrawingPrecise = 2;
  setup->m_traceDrawingSmooth = 4;
  setup->m_traceDrawingLength = 3;
  doc->GetEditSetup()->m_joinMode = 2;
  doc->GetEditSetup()->m_joinArea = 3;
  doc->SetTraceSettings(TraceSettingsRecord{});
  for (int16_t interior : {0, 1}) {
    SCOPED_TRACE(interior);
    doc->GetInterior()->m_interiorType = interior;
    auto* mode = Start<CTraceInputMode>(kTraceType);
    const int before = Count();
    Trace(mode, Square());
    ASSERT_EQ(Count(), before + 1);
    const Bytes record = LastRecord();
    if (interior == 0) {
      EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Bezier);
      EXPECT_GE(shared::ReadU16LE(record.data() + 16), 2);
    } else {
      ASSERT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Fill);
    }
    TraceSettingsRecord fitting;
    ASSERT_TRUE(doc->GetTraceSettings(&fitting));
    EXPECT_EQ(fitting.unitMode, 1);
    EXPECT_EQ(fitting.secondMode, 2);
    EXPECT_EQ(fitting.precision, 1);
    EXPECT_EQ(fitting.smoothness, 3);
    EXPECT_EQ(fitting.length, 2);
  }
}

TEST_F(TraceInputModeTest, TheCurvedRoadReadsTheRoadSettingsAndBuildsARoad) {
  CInputSetup* setup = doc->GetInputSetup();
  const int16_t savedRoadData = setup->m_traceRoadData;
  // The plain setting asks for a curve, the road's for the traced line.
  setup->m_traceDrawingData = 2;
  setup->m_traceRoadData = 1;
  auto* mode = Start<CTraceInputMode>(kRoadTraceType);
  EXPECT_EQ(mode->GetStyle(), 57);
  Trace(mode, Square());
  setup->m_traceRoadData = savedRoadData;
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  ASSERT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Composite)
      << "the road built along the trace";
  EXPECT_EQ(record[8], 0x14);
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

}  // namespace
