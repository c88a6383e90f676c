// What the drawing modes of traces, regular polygons, points, free and
// Bezier curves and special figures share: the update code, capture and
// accelerators from the press to the end, the user line pattern their
// records carry, the slots they answer alike, the snap angle, the
// coordinate window, and the host notices of Esc and the base's cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CoordinateWindowShown.h"
#include "DrawingModeFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "interaction/FigureInputMode.h"
#include "interaction/SelectionManager.h"
#include "shared/FigureKind.h"
#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "win/Window.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kNoKeys;
using drawtest::kShift;
using drawtest::PointAt;
using drawtest::operator==;

// The settings the tests change (the special-figure kind and start, the
// star style, the trace data, the side count, the snap angle) go back
// after each.
class DrawingModesCommonTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    CInputSetup* setup = doc->GetInputSetup();
    savedKind_ = setup->m_specialFigureKind;
    savedStarType_ = setup->m_starType;
    savedStart_ = doc->GetSpecialFigureStart();
    savedTraceData_ = setup->m_traceDrawingData;
    savedSides_ = setup->m_polygonSide;
    savedSnapAngle_ = doc->GetApp()->GetSnapAngle();
    savedSnapDegrees_ = doc->GetApp()->GetSnapAngleDegree();
    // The free star stays a special figure.
    setup->m_starType = 3;
  }
  void TearDown() override {
    CInputSetup* setup = doc->GetInputSetup();
    setup->m_specialFigureKind = savedKind_;
    setup->m_starType = savedStarType_;
    doc->SetSpecialFigureStart(savedStart_);
    setup->m_traceDrawingData = savedTraceData_;
    setup->m_polygonSide = savedSides_;
    doc->GetApp()->SetSnapAngle(savedSnapAngle_);
    doc->GetApp()->SetSnapAngleDegree(savedSnapDegrees_);
    DrawingModeTest::TearDown();
  }

 private:
  int16_t savedKind_ = 1;
  int32_t savedStarType_ = 1;
  POINT savedStart_{};
  int16_t savedTraceData_ = 1;
  int16_t savedSides_ = 5;
  int16_t savedSnapAngle_ = 0;
  int32_t savedSnapDegrees_ = 15;
};

// The polygon, free curve, Bezier and special-figure modes withdraw the
// drawing update code at the press and post it again when the figure is
// made or the gesture cancelled, whatever its state before; the trace and
// the point set leave it as it was. Every gesture captures the mouse and
// loads the tracking accelerators at the press and gives both back at the
// end.
TEST_F(DrawingModesCommonTest, TheUpdateCodeCaptureAndAcceleratorsFromThePressToTheEnd) {
  constexpr uint32_t kCode = CFigureInputMode::kDrawingUpdateCode;
  CInputSetup* setup = doc->GetInputSetup();
  using Gesture = std::function<void(CMouseMode*)>;
  const Gesture press = [&](CMouseMode* mode) {
    mode->OnMouseMove(kNoKeys, page, 1000, 1000);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
  };
  const Gesture dragOut = [&](CMouseMode* mode) {
    mode->OnMouseMove(MK_LBUTTON, page, 6000, 5000);
    mode->OnLButtonUp(kNoKeys, page, 6000, 5000);
  };
  struct Case {
    const char* name;
    int type;
    int16_t specialKind;
    Gesture finish;  // from the press to the figure made
    bool postsCode;
  };
  const Case cases[] = {
      {"regular polygon", 22, 0, dragOut, true},
      {"free curve", 18, 0,
       [&](CMouseMode* mode) {
         mode->OnLButtonUp(kNoKeys, page, 1000, 1000);
         mode->OnEnterKey(kNoKeys, page, 6000, 1000);
       },
       true},
      {"Bezier curve", 19, 0,
       [&](CMouseMode* mode) {
         mode->OnLButtonUp(kNoKeys, page, 1000, 1000);
         Click(mode, At(6000, 1000));
         mode->OnEnterKey(kNoKeys, page, 6000, 1000);
       },
       true},
      {"one-drag special figure", 51, 7, dragOut, true},
      {"two-stage special figure", 51, 12,
       [&](CMouseMode* mode) {
         dragOut(mode);
         mode->OnMouseMove(kNoKeys, page, 7000, 7000);
         mode->OnLButtonUp(kNoKeys, page, 7000, 7000);
       },
       true},
      {"trace", 17, 0, dragOut, false},
      {"point set", 21, 0,
       [&](CMouseMode* mode) {
         mode->OnLButtonUp(kNoKeys, page, 1000, 1000);
         Click(mode, At(6000, 1000));
         mode->OnLButtonDblClk(kNoKeys, page, 6000, 1000);
       },
       false},
  };
  for (const Case& c : cases) {
    for (bool finish : {true, false}) {
      for (bool postedBefore : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (finish ? ", finished" : ", cancelled") +
                     (postedBefore ? ", code posted before" : ", code withdrawn before"));
        setup->m_specialFigureKind = c.specialKind;
        doc->SetInputMode(1);
        auto* mode = Start<CFigureInputMode>(c.type);
        ASSERT_NE(mode, nullptr);
        if (postedBefore) {
          doc->PostUpdateCode(kCode);
        } else {
          doc->CancelUpdateCode(kCode);
        }
        ASSERT_EQ(view->IsCommandProhibited(kCode), postedBefore ? 1 : 0);
        const int before = Count();
        press(mode);
        ASSERT_FALSE(mode->IsIdle());
        EXPECT_EQ(view->IsCommandProhibited(kCode), c.postsCode ? 0 : (postedBefore ? 1 : 0))
            << "at the press";
        EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kTrackingAccelerators);
        EXPECT_EQ(GetCapture(), activePane->m_hWnd);
        if (finish) {
          c.finish(mode);
          EXPECT_EQ(Count(), before + 1);
        } else {
          EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 1000, 1000), 1);
          EXPECT_EQ(Count(), before);
        }
        EXPECT_TRUE(mode->IsIdle());
        EXPECT_EQ(view->IsCommandProhibited(kCode), c.postsCode ? 1 : (postedBefore ? 1 : 0))
            << "at the end";
        EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(mode->HoldsBusyToken());
      }
    }
  }
}

// A user line pattern on the current line adds its six bytes after the
// geometry (and the type bytes) of every drawn path: the plain trace, the
// fitted trace, the polygon and both curves, with and without type bytes.
TEST_F(DrawingModesCommonTest, AUserLinePatternFollowsTheRecordsGeometry) {
  CInputSetup* setup = doc->GetInputSetup();
  CBorder* border = doc->GetBorder(0);
  border->m_lineStyle = CBorder::kUserLineStyle;
  const uint8_t dashes[] = {2, 0, 10, 5, 10, 5};
  std::copy(std::begin(dashes), std::end(dashes), border->m_userLineStyle);
  using Gesture = std::function<void(CMouseMode*)>;
  const Gesture trace = [&](CMouseMode* mode) {
    mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
    for (int i = 1; i <= 4; ++i) mode->OnMouseMove(MK_LBUTTON, page, i * 1500, (i % 2) * 1500);
    mode->OnLButtonUp(kNoKeys, page, 6000, 0);
  };
  const Gesture polygon = [&](CMouseMode* mode) {
    mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
    mode->OnMouseMove(MK_LBUTTON, page, 4000, 3000);
    mode->OnLButtonUp(kNoKeys, page, 4000, 3000);
  };
  // Three clicked anchors, the middle one with Shift (a corner: type
  // bytes), and Enter on the last.
  auto clicked = [&](UINT middleKeys) {
    return [&, middleKeys](CMouseMode* mode) {
      Click(mode, At(0, 0));
      Click(mode, At(3000, 1000), middleKeys);
      Click(mode, At(6000, 0));
      mode->OnEnterKey(kNoKeys, page, 6000, 0);
    };
  };
  struct Case {
    const char* name;
    int type;
    int16_t traceData;
    Gesture draw;
    bool typeBytes;
  };
  const Case cases[] = {{"trace", 17, 1, trace, false},
                        {"fitted trace", 17, 2, trace, false},
                        {"regular polygon", 22, 1, polygon, false},
                        {"free curve", 18, 1, clicked(kNoKeys), false},
                        {"free curve with a corner", 18, 1, clicked(kShift), true},
                        {"Bezier curve", 19, 1, clicked(kNoKeys), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup->m_traceDrawingData = c.traceData;
    auto* mode = Start<CFigureInputMode>(c.type);
    ASSERT_NE(mode, nullptr);
    const int before = Count();
    c.draw(mode);
    ASSERT_EQ(Count(), before + 1);
    const Bytes record = LastRecord();
    const uint16_t style = shared::ReadU16LE(record.data() + figures::kStyleAt);
    ASSERT_NE(style & figures::kStyleUserLine, 0);
    if (c.typeBytes) {
      EXPECT_NE(style & 0x8000, 0) << "type bytes before the pattern";
    }
    const uint16_t at = figures::UserLineStyleOffset(record.data());
    EXPECT_EQ(record.size(), at + 6u) << "the pattern ends the record";
    EXPECT_EQ(shared::ReadU16LE(record.data() + 4), record.size());
    ASSERT_LE(at + 6u, record.size());
    EXPECT_EQ(Bytes(record.begin() + at, record.begin() + at + 6), Bytes(dashes, dashes + 6));
  }
}

// The slots the modes answer alike: they start with the selection's
// feedback on whole figures; idle they allow a page change and are
// idle to the view, a press makes them track (the point mode makes its dot
// at once and stays idle); the right button's release does nothing; a
// double click does nothing (the trace, polygon and point modes answer 1,
// the curves and special figures 0); the trace and the special figures
// take snapped points only. Choosing another mode during a gesture ends it
// without a figure, a host notice or Repeat; all but the trace and the
// polygon clear the guidance first.
TEST_F(DrawingModesCommonTest, TheSlotsTheModesAnswerAlike) {
  CInputSetup* setup = doc->GetInputSetup();
  struct Case {
    const char* name;
    int type;
    int16_t specialKind;
    int idleDoubleClick;
    int rawPoint;
    bool pressTracks;
    bool endClearsGuidance;
  };
  const Case cases[] = {{"trace", 17, 0, 1, 0, true, false},
                        {"regular polygon", 22, 0, 1, 1, true, false},
                        {"point", 20, 0, 1, 1, false, true},
                        {"point set", 21, 0, -1, 1, true, true},
                        {"free curve", 18, 0, 0, 1, true, true},
                        {"Bezier curve", 19, 0, 0, 1, true, true},
                        {"one-drag special figure", 51, 7, 0, 0, true, true},
                        {"two-stage special figure", 51, 12, 0, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup->m_specialFigureKind = c.specialKind;
    // From the point-editing selection the mode returns the selection's
    // feedback to whole figures.
    ASSERT_EQ(doc->SetInputMode(3), 1);
    ASSERT_EQ(selection->GetFeedbackState(), CSelectionManager::kPointEditingState);
    auto* mode = Start<CFigureInputMode>(c.type);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(selection->GetFeedbackState(), CSelectionManager::kWholeFigureState);
    const int before = Count();
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
    EXPECT_EQ(mode->AllowsPageChange(), 1);
    EXPECT_EQ(mode->ReportsRawPoint(), c.rawPoint);
    EXPECT_EQ(mode->OnRButtonUp(kNoKeys, page, 1000, 1000), 0);
    // The point set's double click finishes or starts a set: its own tests.
    if (c.idleDoubleClick >= 0) {
      EXPECT_EQ(mode->OnLButtonDblClk(kNoKeys, page, 1000, 1000), c.idleDoubleClick);
      EXPECT_TRUE(mode->IsIdle());
    }
    EXPECT_EQ(Count(), before);
    mode->OnMouseMove(kNoKeys, page, 1000, 1000);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
    if (!c.pressTracks) {
      EXPECT_TRUE(mode->IsIdle());
      EXPECT_EQ(Count(), before + 1);
      continue;
    }
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
    EXPECT_EQ(mode->AllowsPageChange(), 0);
    EXPECT_EQ(mode->OnRButtonUp(kNoKeys, page, 1000, 1000), 0);
    EXPECT_FALSE(mode->IsIdle());
    TakeNotices();
    sink->Clear();
    ASSERT_EQ(doc->SetInputMode(1), 1);
    EXPECT_EQ(Count(), before);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(Fired(kEventXbwRepeat), 0);
    const std::vector<LONG> guidance = Args(kEventGuidance);
    ASSERT_FALSE(guidance.empty());
    EXPECT_EQ(guidance.front() == 0, c.endClearsGuidance);
  }
}

// With the snap angle on, the polygon's drag, the curves' next anchor and
// the pointer of a special figure that snaps (the parallel lines) turn to
// the nearest step around the point they start from: a pointer at (3000,
// 2400) from the origin lands on (3000, 3000) with steps of 45 degrees.
TEST_F(DrawingModesCommonTest, TheSnapAngleTurnsThePointerToItsSteps) {
  CInputSetup* setup = doc->GetInputSetup();
  doc->GetApp()->SetSnapAngleDegree(45);
  setup->m_polygonSide = 6;
  setup->m_boxMode = 1;
  const FDMPOINT pointer = At(3000, 2400);
  const FDMPOINT snapped = At(3000, 3000);
  using Draw = std::function<void(CMouseMode*)>;
  const Draw drag = [&](CMouseMode* mode) { Drag(mode, At(0, 0), pointer); };
  // Two clicked anchors; a second press on the last click finishes.
  const Draw clicks = [&](CMouseMode* mode) {
    Click(mode, At(0, 0));
    Click(mode, pointer);
    mode->OnLButtonDown(MK_LBUTTON, page, pointer.x, pointer.y);
  };
  auto near = [](FDMPOINT a, FDMPOINT b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
  };
  // Where the snapped pointer shows in the record.
  using Check = std::function<bool(const Bytes&, FDMPOINT)>;
  const Check hexagonVertex = [&](const Bytes& r, FDMPOINT p) {
    for (int i = 0; i < 6; ++i) {
      if (near(PointAt(r, 18 + 8 * i), p)) return true;
    }
    return false;
  };
  const Check secondAnchor = [](const Bytes& r, FDMPOINT p) { return PointAt(r, 26) == p; };
  const Check boxAlong = [&](const Bytes& r, FDMPOINT p) {
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    FdmGetFigureBounds(doc->GetStore(), r.data(), bounds, 0);
    const int32_t width =
        shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT) - shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
    const int32_t height =
        shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM) - shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
    // The lines' box (their spacing added) is square exactly when they run
    // along the diagonal.
    return (std::abs(width - height) <= 2) == (p.x == p.y);
  };
  struct Case {
    const char* name;
    int type;
    int16_t specialKind;
    Draw draw;
    Check lands;
  };
  const Case cases[] = {{"regular polygon", 22, 0, drag, hexagonVertex},
                        {"free curve", 18, 0, clicks, secondAnchor},
                        {"Bezier curve", 19, 0, clicks, secondAnchor},
                        {"parallel lines", 51, 26, drag, boxAlong}};
  for (const Case& c : cases) {
    for (bool snap : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (snap ? ", snap angle on" : ", snap angle off"));
      doc->GetApp()->SetSnapAngle(snap ? 1 : 0);
      setup->m_specialFigureKind = c.specialKind;
      doc->SetInputMode(1);
      auto* mode = Start<CFigureInputMode>(c.type);
      ASSERT_NE(mode, nullptr);
      const int before = Count();
      c.draw(mode);
      ASSERT_EQ(Count(), before + 1);
      EXPECT_TRUE(mode->IsIdle());
      const Bytes record = LastRecord();
      EXPECT_TRUE(c.lands(record, snap ? snapped : pointer));
      EXPECT_FALSE(c.lands(record, snap ? pointer : snapped));
    }
  }
}

// While the coordinate window is shown it measures the record being drawn
// (the free curve's with the cursor as its next anchor, a special figure's
// reshaped to the pointer) and stops measuring when the figure is made.
TEST_F(DrawingModesCommonTest, TheCoordinateWindowMeasuresTheFigureBeingDrawn) {
  const modetest::CoordinateWindowShown coordinates(*doc->GetApp());
  CCoordinateWindow* window = coordinates.Get();
  ASSERT_NE(window, nullptr);
  CInputSetup* setup = doc->GetInputSetup();
  using Gesture = std::function<void(CMouseMode*)>;
  using Check = std::function<void(const Bytes&)>;
  struct Case {
    const char* name;
    int type;
    int16_t specialKind;
    Gesture draw;  // up to a movement
    Gesture finish;
    Check measured;
  };
  const Case cases[] = {
      {"free curve", 18, 0,
       [&](CMouseMode* mode) {
         Click(mode, At(0, 0));
         Click(mode, At(1000, 0));
         mode->OnMouseMove(kNoKeys, page, 2000, 500);
       },
       [&](CMouseMode* mode) { mode->OnEnterKey(kNoKeys, page, 2000, 500); },
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
         ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
         EXPECT_TRUE(PointAt(r, 26) == At(1000, 0)) << "the last anchor";
         EXPECT_TRUE(PointAt(r, 34) == At(2000, 500)) << "the cursor";
       }},
      {"one-drag special figure", 51, 7,
       [&](CMouseMode* mode) {
         mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
         mode->OnMouseMove(MK_LBUTTON, page, 2000, 1500);
       },
       [&](CMouseMode* mode) { mode->OnLButtonUp(kNoKeys, page, 2000, 1500); },
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
       }},
      {"two-stage special figure, second stage", 51, 12,
       [&](CMouseMode* mode) {
         Drag(mode, At(0, 0), At(2000, 1500));
         mode->OnMouseMove(kNoKeys, page, 2500, 2500);
       },
       [&](CMouseMode* mode) { mode->OnLButtonUp(kNoKeys, page, 2500, 2500); },
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup->m_specialFigureKind = c.specialKind;
    doc->SetInputMode(1);
    auto* mode = Start<CFigureInputMode>(c.type);
    ASSERT_NE(mode, nullptr);
    const int before = Count();
    c.draw(mode);
    ASSERT_FALSE(mode->IsIdle());
    EXPECT_TRUE(window->IsMeasuring());
    c.measured(window->GetLastRecord());
    c.finish(mode);
    EXPECT_TRUE(mode->IsIdle());
    EXPECT_EQ(Count(), before + 1);
    EXPECT_FALSE(window->IsMeasuring());
  }
}

// Esc when idle tells the host in the trace, polygon and Bezier modes
// only; a gesture the base cancels (its Cancel) ends without a notice,
// except in the point set, whose Esc always tells the host, and in the
// one-drag special figure, whose cancel always sends the failure notice.
TEST_F(DrawingModesCommonTest, EscIdleAndTheBasesCancelTellTheHostAsEachModeDoes) {
  CInputSetup* setup = doc->GetInputSetup();
  struct Case {
    const char* name;
    int type;
    int16_t specialKind;
    std::vector<LPARAM> idleEsc;
    std::vector<LPARAM> cancelled;
  };
  const std::vector<LPARAM> none;
  const std::vector<LPARAM> one{1};
  const Case cases[] = {{"trace", 17, 0, one, none},
                        {"regular polygon", 22, 0, one, none},
                        {"free curve", 18, 0, none, none},
                        {"Bezier curve", 19, 0, one, none},
                        {"point set", 21, 0, none, one},
                        {"one-drag special figure", 51, 7, none, one},
                        {"two-stage special figure", 51, 12, none, none}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup->m_specialFigureKind = c.specialKind;
    doc->SetInputMode(1);
    auto* mode = Start<CFigureInputMode>(c.type);
    ASSERT_NE(mode, nullptr);
    TakeNotices();
    EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 1000, 1000), 0);
    EXPECT_EQ(TakeNotices(), c.idleEsc) << "Esc when idle";
    mode->OnMouseMove(kNoKeys, page, 1000, 1000);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
    mode->OnMouseMove(MK_LBUTTON, page, 3000, 2000);
    ASSERT_FALSE(mode->IsIdle());
    TakeNotices();
    EXPECT_EQ(mode->Cancel(), 1);
    EXPECT_TRUE(mode->IsIdle());
    EXPECT_FALSE(mode->HoldsBusyToken());
    EXPECT_EQ(TakeNotices(), c.cancelled) << "the base's cancel";
    EXPECT_EQ(Count(), 0);
  }
}

}  // namespace
