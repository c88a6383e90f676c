// The measure line input mode installed by the document's input-mode
// switch and fed clicks: points taken freely or from the figures clicked,
// the limits that beep or are ignored, the serial kinds, the finished
// measure line added as one undoable step, and the value text the host
// gives while the mode asks for it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DrawingModeFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/MeasureLineInputMode.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "win/Input.h"

namespace {

using drawtest::Bytes;
using drawtest::kCtrl;
using Mode = CMeasureLineInputMode;

constexpr int kMeasureLineType = 62;
constexpr uint8_t kPickWhole = Mode::kPickWhole;
constexpr uint8_t kPickEnds = Mode::kPickEnds;
constexpr uint8_t kFree = Mode::kFreePoints;

FDMPOINT PointOf(const figures::MeasureLineData& d, int i) { return FDMPOINT{d.x[i], d.y[i]}; }
bool IsAt(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

// The end of a segment from `from` whose direction (FdmVectorAngle) is
// exactly `angle`, about 2000 units long.
FDMPOINT EndAtAngle(FDMPOINT from, int angle) {
  // Coordinates are whole numbers, so a rounded end seldom has exactly the angle wanted. Each
  // length from 2000 to 2399 is tried with the 25 lattice points around its computed end until one
  // measures as asked.
  for (int32_t r = 2000; r < 2400; ++r) {
    // Angles count 64 units to a degree, so 11520 is 180 degrees and 2880 is 45.
    const double a = angle * 3.14159265358979323846 / 11520.0;
    for (int32_t dx = -2; dx <= 2; ++dx) {
      for (int32_t dy = -2; dy <= 2; ++dy) {
        // The cast cuts toward zero, and the offsets of up to 2 either way make up for what it
        // loses.
        const FDMPOINT to{from.x + static_cast<int32_t>(r * std::cos(a)) + dx,
                          from.y + static_cast<int32_t>(r * std::sin(a)) + dy};
        // The library's own angle function decides, so a case such as 2880 against 2881 does not
        // hang on the rounding of cos and sin here.
        if (FdmVectorAngle(&from, &to) == angle) return to;
      }
    }
  }
  // This failure does not stop the test: the caller goes on with an end equal to its start, a
  // segment without length.
  ADD_FAILURE() << "no lattice point at angle " << angle;
  return from;
}

class MeasureLineInputModeTest : public drawtest::DrawingModeTest {
 protected:
  // Keeps the settings that the tests, or the host they play, overwrite, so that TearDown can put
  // them back. The order within saved_ is the order TearDown reads it in.
  void SetUp() override {
    DrawingModeTest::SetUp();
    setup = doc->GetMLineSetup();
    ASSERT_NE(setup, nullptr);
    saved_ = {setup->m_measureLineType, setup->m_style, setup->m_autoValue,
              setup->m_builtMeasureLineType};
    savedText_ = setup->m_autoValueChar;
    savedText2_ = setup->m_autoValueChar2;
    savedSnapAngle_ = doc->GetApp()->GetSnapAngle();
  }
  void TearDown() override {
    // The host value test installs a handler that refers to its own local variables. If an
    // assertion leaves that test early the handler is still set, so it has to go before ending the
    // mode can fire another event.
    sink->onEvent = nullptr;
    // The mode is ended first, while the settings it was started with are still in place.
    doc->SetInputMode(1);
    setup->m_measureLineType = saved_[0];
    setup->m_style = saved_[1];
    setup->m_autoValue = saved_[2];
    setup->m_builtMeasureLineType = saved_[3];
    setup->m_autoValueChar = savedText_;
    setup->m_autoValueChar2 = savedText2_;
    doc->GetApp()->SetSnapAngle(savedSnapAngle_);
    // Drops the notices still waiting, so that none is left over when the base class tears down.
    TakeNotices();
    DrawingModeTest::TearDown();
  }

  // Kind and style reach the mode through the document's setup, not as arguments, so both are
  // written before the mode is started.
  Mode* StartKind(uint8_t kind, uint8_t style) {
    setup->m_measureLineType = kind;
    setup->m_style = style;
    return Start<Mode>(kMeasureLineType);
  }
  // Refers to the data of the figure being drawn and does not copy it; read it before a click or
  // Esc that may end that figure.
  const figures::MeasureLineData& Data(Mode* mode) const { return mode->GetFigure()->Data(); }

  CMLineSetup* setup = nullptr;

 private:
  std::array<uint8_t, 4> saved_{};
  std::array<uint8_t, 26> savedText_{};
  std::array<uint8_t, 26> savedText2_{};
  int16_t savedSnapAngle_ = 0;
};

// Follows one line through its four clicks: two take the points, the third raises the click count
// from 1 to 2, and the fourth stores the figure and lets go of the busy token and the capture.
TEST_F(MeasureLineInputModeTest, FreeHorizontalLineIsAddedAsOneUndoableMeasureLine) {
  Mode* mode = StartKind(figures::kMeasureHorizontal, kFree);
  ASSERT_NE(mode, nullptr);
  const int before = Count();
  Click(mode, {1000, 3000});
  EXPECT_EQ(mode->GetInputState(), Mode::kFirstTaken);
  EXPECT_TRUE(mode->HoldsBusyToken());
  EXPECT_NE(doc->GetMouseCapture(), nullptr);
  Click(mode, {5000, 3000});
  EXPECT_EQ(mode->GetInputState(), Mode::kPreview);
  EXPECT_EQ(mode->GetClickCount(), 1);
  Click(mode, {3000, 2000});
  EXPECT_EQ(mode->GetClickCount(), 2);
  // Up to the finishing click the page is unchanged; the preview lives in the mode alone.
  EXPECT_EQ(Count(), before);
  Click(mode, {3000, 2000});

  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(mode->GetInputState(), Mode::kIdle);
  EXPECT_FALSE(mode->HoldsBusyToken());
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
  const Bytes added = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(added.data()), shared::FigureKind::Composite);
  EXPECT_EQ(added[figures::kCompositeSubtypeAt], 10);
  // Both bits of the mask must be clear in the kind word of the stored record.
  EXPECT_EQ(shared::ReadU16LE(added.data() + figures::kKindWordAt) & 0x0300, 0);
  // The two clicked points are the measure line's first two points.
  const uint8_t* first = CompositeChildAt(added.data(), 0);
  const uint8_t* second = CompositeChildAt(added.data(), 1);
  EXPECT_TRUE(IsAt(figures::ReadRecordPoint(first + figures::kPointXAt), {1000, 3000}));
  EXPECT_TRUE(IsAt(figures::ReadRecordPoint(second + figures::kPointXAt), {5000, 3000}));
  CUndoRecord* head = Manager()->GetMainList()->GetUndoHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), CDravDoc::kUndoInsert);
  // A single undo has to take out the whole composite, children included.
  Manager()->Undo(0);
  EXPECT_EQ(Count(), before);
  doc->SetInputMode(1);
  EXPECT_EQ(Fired(kEventXbwRepeat), 1) << "the mode repeats after it added a figure";
}

// Takes each limit at its last value on one side and its first on the other. A second point must
// be more than 40 away, or the click is dropped in silence; one past the upper limit of its kind
// beeps. Either way the first point stays taken.
TEST_F(MeasureLineInputModeTest, FreeSecondPointsThatAreTooNearAreIgnoredAndTooFarBeep) {
  struct Case {
    const char* what;
    uint8_t kind;
    int32_t distance;  // of the second click to the right of the first
    int16_t state;
    unsigned beeps;
  } cases[] = {
      {"a horizontal line of 40", figures::kMeasureHorizontal, 40, Mode::kFirstTaken, 0},
      {"a horizontal line of 41", figures::kMeasureHorizontal, 41, Mode::kPreview, 0},
      {"a guide post of 50800", figures::kMeasureArc, 50800, Mode::kPreview, 0},
      {"a guide post of 50801", figures::kMeasureArc, 50801, Mode::kFirstTaken, 1},
      {"a radius of 40", figures::kMeasureRadius, 40, Mode::kFirstTaken, 0},
      {"a radius of 41", figures::kMeasureRadius, 41, Mode::kPreview, 0},
      {"a diameter of 25400", figures::kMeasureDiameter, 25400, Mode::kPreview, 0},
      {"a diameter of 25401", figures::kMeasureDiameter, 25401, Mode::kFirstTaken, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mode* mode = StartKind(c.kind, kFree);
    ASSERT_NE(mode, nullptr);
    Click(mode, {-20000, 0});
    const unsigned beeps = BwMessageBeepCount();
    Click(mode, {-20000 + c.distance, 0});
    EXPECT_EQ(mode->GetInputState(), c.state);
    // The beep counter runs on through the whole program, so only its growth over the second click
    // is compared.
    EXPECT_EQ(BwMessageBeepCount() - beeps, c.beeps);
    if (c.state == Mode::kPreview && (c.kind == figures::kMeasureRadius ||
                                      c.kind == figures::kMeasureDiameter)) {
      // For these two kinds point 1 holds a pair of radii and not a position: a click 41 away
      // gives {41, 41}.
      EXPECT_TRUE(IsAt(PointOf(Data(mode), 1), {c.distance, c.distance}))
          << "both radii are the distance";
    }
    // Drops the unfinished figure, so that the next case begins without a first point.
    mode->OnEscapeKey(0, page, 0, 0);
  }
}

TEST_F(MeasureLineInputModeTest, FreeAngleClicksABCGiveLineAFromBToCAndLineBFromAToC) {
  Mode* mode = StartKind(figures::kMeasureAngle, kFree);
  ASSERT_NE(mode, nullptr);
  const FDMPOINT a{1000, 1000}, b{5000, 1000}, c{3000, 4000};
  Click(mode, a);
  Click(mode, b);
  EXPECT_EQ(mode->GetInputState(), Mode::kFirstTaken);
  EXPECT_EQ(Data(mode).segmentAngle[0], 1) << "the second line is started";
  Click(mode, c);
  ASSERT_EQ(mode->GetInputState(), Mode::kPreview);
  // Points 0 and 1 are the start and end of line A, points 2 and 3 those of line B. The two starts
  // are held a second time, in points 6 and 7.
  const figures::MeasureLineData& d = Data(mode);
  EXPECT_TRUE(IsAt(PointOf(d, 0), b));
  EXPECT_TRUE(IsAt(PointOf(d, 1), c));
  EXPECT_TRUE(IsAt(PointOf(d, 6), b));
  EXPECT_TRUE(IsAt(PointOf(d, 2), a));
  EXPECT_TRUE(IsAt(PointOf(d, 3), c));
  EXPECT_TRUE(IsAt(PointOf(d, 7), a));
}

// The first line runs to the right at angle 0, so the angle of the second is the difference
// itself. At 64 units to a degree, 2880 is 45 degrees and 8640 is 135. A line pointing the other
// way is parallel too, so 8640 to 11520 is accepted like 0 to 2880, and what lies between is
// refused with a beep.
TEST_F(MeasureLineInputModeTest, PickedDistanceLinesMustLieWithinFortyFiveDegreesOfParallel) {
  struct Case {
    int difference;
    bool accepted;
  } cases[] = {{0, true},     {2880, true},  {2881, false}, {5760, false},
               {8639, false}, {8640, true},  {11520, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difference);
    const FDMPOINT firstStart{1000, 1000};
    const FDMPOINT firstEnd{5000, 1000};
    const FDMPOINT secondStart{3000, 4000};
    const FDMPOINT secondEnd = EndAtAngle(secondStart, c.difference);
    const int16_t first = static_cast<int16_t>(
        Append(figtest::Line(firstStart.x, firstStart.y, firstEnd.x, firstEnd.y)));
    const int16_t second = static_cast<int16_t>(
        Append(figtest::Line(secondStart.x, secondStart.y, secondEnd.x, secondEnd.y)));
    Mode* mode = StartKind(figures::kMeasureDistance, kPickEnds);
    ASSERT_NE(mode, nullptr);
    // Both lines are clicked at their middle, well away from either end.
    Click(mode, {(firstStart.x + firstEnd.x) / 2, firstStart.y});
    ASSERT_EQ(mode->GetInputState(), Mode::kFirstTaken);
    const unsigned beeps = BwMessageBeepCount();
    Click(mode, {(secondStart.x + secondEnd.x) / 2, (secondStart.y + secondEnd.y) / 2});
    EXPECT_EQ(mode->GetInputState(), c.accepted ? Mode::kPreview : Mode::kFirstTaken);
    EXPECT_EQ(BwMessageBeepCount() - beeps, c.accepted ? 0u : 1u);
    mode->OnEscapeKey(0, page, 0, 0);
    // The mode is ended before the figures it picked are deleted.
    doc->SetInputMode(1);
    // The figure added last is deleted first, so the index of the other one holds even if a
    // deletion moves later figures down.
    ASSERT_TRUE(doc->DeleteFigure(page, second));
    ASSERT_TRUE(doc->DeleteFigure(page, first));
  }
}

// Checks the limit of ten points on a serial line, then the angle of a segment at 270 degrees,
// which is 270 * 64 = 17280 or three quarters of a full turn of 23040.
TEST_F(MeasureLineInputModeTest, SerialLinesHoldTenPointsAndStraightUpIsThreeQuarters) {
  Mode* mode = StartKind(figures::kMeasureSerialHorizontal, kFree);
  ASSERT_NE(mode, nullptr);
  Click(mode, {0, 0});
  Click(mode, {1000, 0});
  Click(mode, {500, -1000});
  Click(mode, {500, -1000});
  EXPECT_EQ(mode->GetClickCount(), 3);
  // Two points are taken already and this loop adds eight, at 2000 to 9000, which fills the ten.
  // Each new point sets the click count back to 2, and the click above it belongs to the same
  // round.
  for (int32_t x = 2000; x <= 9000; x += 1000) {
    Click(mode, {x, 0});
    EXPECT_EQ(mode->GetClickCount(), 2);
    Click(mode, {x, -1000});
  }
  EXPECT_EQ(Data(mode).pointCount, 10);
  const unsigned beeps = BwMessageBeepCount();
  // The eleventh point is refused with one beep and the ten before it stay.
  Click(mode, {10000, 0});
  EXPECT_EQ(Data(mode).pointCount, 10);
  EXPECT_EQ(BwMessageBeepCount() - beeps, 1u);
  mode->OnEscapeKey(0, page, 0, 0);

  // From the first point straight down: the segment's angle is 17280.
  mode = StartKind(figures::kMeasureParallelOblique, kFree);
  ASSERT_NE(mode, nullptr);
  Click(mode, {0, 0});
  Click(mode, {2000, 0});
  Click(mode, {1000, -1000});
  Click(mode, {1000, -1000});
  Click(mode, {0, 3000});
  EXPECT_EQ(Data(mode).pointCount, 3);
  EXPECT_EQ(Data(mode).segmentAngle[1], 17280);
  EXPECT_EQ(mode->GetClickCount(), 1) << "fewer than four points from the first";
}

// Here a Ctrl click is ignored and not refused: the mode stays idle and there is no beep.
TEST_F(MeasureLineInputModeTest, CtrlClicksThatPickEndsAreIgnored) {
  struct Case {
    uint8_t kind;
    uint8_t style;
  } cases[] = {{figures::kMeasureHorizontal, kPickEnds}, {figures::kMeasureVertical, kPickEnds},
               {figures::kMeasureOblique, kPickEnds},    {figures::kMeasureAngle, kPickWhole},
               {figures::kMeasureSerialOblique, kPickWhole}, {figures::kMeasureDistance, kPickWhole}};
  // One line serves every case, since no case goes further than its first point and the page stays
  // as it is.
  Append(figtest::Line(1000, 1000, 5000, 1000));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Mode* mode = StartKind(c.kind, c.style);
    ASSERT_NE(mode, nullptr);
    const unsigned beeps = BwMessageBeepCount();
    Click(mode, {3000, 1000}, kCtrl);
    EXPECT_EQ(mode->GetInputState(), Mode::kIdle);
    EXPECT_EQ(BwMessageBeepCount(), beeps);
    // The same click without Ctrl shows that the line was within reach, so it was Ctrl that made
    // the difference.
    Click(mode, {3000, 1000});
    EXPECT_EQ(mode->GetInputState(), Mode::kFirstTaken) << "without Ctrl the end is taken";
  }
}

// Enter after a single point returns 0 and leaves that point taken. With no figure begun, the
// right button posts one notice and the context menu call asks the host for menu 308.
TEST_F(MeasureLineInputModeTest, FinishingClicksEnterAndTheRightButtonWhileIdle) {
  Mode* mode = StartKind(figures::kMeasureHorizontal, kFree);
  ASSERT_NE(mode, nullptr);
  Click(mode, {1000, 1000});
  EXPECT_EQ(mode->OnEnterKey(0, page, 1000, 1000), 0) << "no point count to finish yet";
  EXPECT_EQ(mode->GetInputState(), Mode::kFirstTaken);
  mode->OnEscapeKey(0, page, 0, 0);
  // Esc may have posted notices of its own; they are taken here so that the next check sees the
  // right button's alone.
  TakeNotices();

  sink->Clear();
  mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(mode->OnContextMenu(page, 10, 20), 1);
  EXPECT_EQ(Args(kEventShortcutMenuRequired), std::vector<LONG>{308});

  // A leader finishes with the first click after its point, a horizontal
  // line with the second after its two points.
  struct Case {
    uint8_t kind;
    // The number of clicks that stores the figure, the finishing one included. An angle needs 5:
    // three for its points and two more, as with the horizontal line.
    int clicks;
  } cases[] = {{figures::kMeasureLeader, 2}, {figures::kMeasureChamfer, 2},
               {figures::kMeasureHorizontal, 4}, {figures::kMeasureRadius, 4},
               {figures::kMeasureAngle, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    mode = StartKind(c.kind, kFree);
    ASSERT_NE(mode, nullptr);
    const int before = Count();
    // Each kind uses as many of these points as it has clicks, from the front, so a leader sees
    // just the first two.
    const FDMPOINT points[] = {{0, 0}, {4000, 0}, {2000, 3000}, {2500, -1500}, {2500, -1500}};
    for (int i = 0; i < c.clicks; ++i) {
      // Looking before each click as well as after the last proves that the figure is stored at
      // exactly that click, not sooner.
      EXPECT_EQ(Count(), before) << "not yet at click " << i;
      Click(mode, points[i]);
    }
    EXPECT_EQ(Count(), before + 1);
  }
}

// The field has 26 bytes and needs no closing zero when full. With 24 letters and a two-byte
// character all 26 are kept; with 25 letters and a lead byte the half character is dropped and 25
// remain.
TEST_F(MeasureLineInputModeTest, HostValueIsAskedWithTheCaptureReleasedAndCutToItsField) {
  struct Case {
    const char* what;
    std::string field;  // the bytes of AutoValueChar, at most 26
    std::string label;
  } cases[] = {
      {"a short text", "12.5", "12.5"},
      {"the whole field without an end", std::string(24, 'A') + "\x82\xA0",
       std::string(24, 'A') + "\x82\xA0"},
      {"a lead byte whose trail is past the field", std::string(25, 'A') + "\x82",
       std::string(25, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Turns on asking the host, which happens during the second click, when both points are known.
    setup->m_autoValue = 1;
    Mode* mode = StartKind(figures::kMeasureHorizontal, kFree);
    ASSERT_NE(mode, nullptr);
    bool released = false;
    // Runs inside Click, in the middle of the mode's own work, so it sees the capture as the host
    // would at that moment.
    sink->onEvent = [&](DISPID id) {
      if (id != kEventMeasureLineRequestValue) return;
      released = doc->GetMouseCapture() == nullptr;
      // What the host writes: the text, and the next field in full.
      setup->m_autoValueChar.fill(0);
      // Copies the bytes without a closing zero. A short text ends at the zeros filled in just
      // before, a full field has no end of its own.
      std::memcpy(setup->m_autoValueChar.data(), c.field.data(), c.field.size());
      // Were the field read past its 26 bytes, these letters would turn up in the label and the
      // comparison would fail.
      setup->m_autoValueChar2.fill('B');
    };
    Click(mode, {1000, 1000});
    Click(mode, {5000, 1000});
    ASSERT_EQ(mode->GetInputState(), Mode::kPreview);
    EXPECT_EQ(Fired(kEventMeasureLineRequestValue), 1);
    EXPECT_TRUE(released);
    EXPECT_NE(doc->GetMouseCapture(), nullptr) << "the capture is taken again";
    const figures::MeasureLineData& d = Data(mode);
    EXPECT_EQ(std::string(d.labelText[0].data()), c.label);
    EXPECT_EQ(d.labelText[1][0], 0) << "nothing is written past the label";
    // The handler refers to variables of this round, so it is removed before they go out of scope
    // and before Esc can fire events.
    sink->onEvent = nullptr;
    mode->OnEscapeKey(0, page, 0, 0);
  }
}

}  // namespace
